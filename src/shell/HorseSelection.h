#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// The vehicle picker: shows one vehicle variant of `GOList` at a time, steps through them
// (wrapping both ways) and keeps the shown one in the stored "SelectedHorse".
class HorseSelection : public Behaviour {
public:
    ClipRef buttonSound;
    std::vector<Ref<GameObject>> GOList;
    int _currentID = 0;

    void ShowNext();
    void ShowPrevious();
    // Past the last variant is the first, below the first the last. An empty list shows nothing.
    void ShowID(int ID);
    void ButtonNexLevel();
    void ButtonBack();

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void click();
};

} // namespace sc
