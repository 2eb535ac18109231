/*
 * Keeps at most one slide active by switching all of them off before turning on the chosen one.
 * The GUI pass adds up the time and wraps round at the end: three slides go 0, 1, 2, 0.
 */
#include "ads/SlideShow.h"

#include "platform/core/GameObject.h"

namespace sc {

void SlideShow::showOnly(int slide) {
    for (auto& s : miniAd)
        if (GameObject* o = s.get()) o->setActive(false);
    // The range test also covers an empty list, where slide 0 does not exist.
    if (slide >= 0 && slide < static_cast<int>(miniAd.size()))
        if (GameObject* o = miniAd[static_cast<size_t>(slide)].get()) o->setActive(true);
}

void SlideShow::onStart() {
    // A slide number the scene got wrong starts at the first slide.
    if (currentSlide < 0 || currentSlide >= static_cast<int>(miniAd.size())) currentSlide = 0;
    showOnly(currentSlide);
}

void SlideShow::onGui() {
    if (timeSinceLastSlide > changeTime) {
        timeSinceLastSlide = 0;
        currentSlide = currentSlide + 1 >= static_cast<int>(miniAd.size()) ? 0 : currentSlide + 1;
        showOnly(currentSlide);
    }
    timeSinceLastSlide += deltaTime();
}

void SlideShow::HideMiniAd() {
    if (GameObject* panel = MiniAdPanel.get()) panel->setActive(false);
}

} // namespace sc
