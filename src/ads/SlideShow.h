#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

// A panel of promotion pictures shown one after another, each for at most `changeTime`
// seconds, moved on from the GUI pass (so, with several GUI events a frame, a slide lasts less
// than that); its close button hides the panel.
class SlideShow : public Behaviour {
public:
    std::vector<Ref<GameObject>> miniAd; // the slides
    float changeTime = 3;
    int currentSlide = 0;
    float timeSinceLastSlide = 0;
    Ref<GameObject> MiniAdPanel;

    void HideMiniAd();

    void onStart() override;
    void onGui() override;
    unsigned needs() const override { return NeedsGui; }

private:
    void showOnly(int slide);
};

} // namespace sc
