#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class AdsSdk;
class GameObject;

// The mission selection screen: four mission buttons, of which the first "MissionOpen" are
// open. A mission button sets the current mission index (the shared
// MissionOneSelection_GGegone.SelectedPlayer) and goes on to "LevelSelection".
class MissionOneSelection_GGegone : public Behaviour {
public:
    Ref<GameObject> loading;
    ClipRef buttonSound;
    // The mission buttons in order; child 0 of each is its lock icon.
    std::vector<Ref<GameObject>> levelsContent;

    void OnBtnLevel1() { pick(1, true); }
    // The second mission's button makes no click.
    void OnBtnLevel2() { pick(2, false); }
    void OnBtnLevel3() { pick(3, true); }
    void OnBtnLevel4() { pick(4, true); }
    void OnBtnBack();
    void OnLoading();

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void click();
    void pick(int button, bool clicks);
};

} // namespace sc
