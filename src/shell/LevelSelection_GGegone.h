#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// The level selection screen ("LevelSelection"): level buttons open up to the stored
// "level_number"; a level button stores its level and loads "GamePlay", at once or, when the
// ad configuration asks for it, after a 10-second loading panel with the big banner.
class LevelSelection_GGegone : public Behaviour {
public:
    ClipRef buttonSound;
    Ref<GameObject> loading;
    // The level buttons, level 0 first; child 1 of each is its lock icon.
    std::vector<Ref<GameObject>> levelsContent;
    int levelOpen = 0;

    void LevelSelect(int num);
    void ChangeScene(const std::string& sceneName);
    void OnBtnBack();
    void OnLoading();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

    Routine delay10seconds();

private:
    void click();
    // The banners and interstitial of a choice, the click and the loading panel.
    void chosen();
    bool delayed() const;
    Routine loadAfterDelay(std::string scene);
};

} // namespace sc
