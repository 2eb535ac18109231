#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// The main menu (build index 1): Play, share, feedback (the game's store page), more apps,
// privacy policy, and the exit dialog, which Exit and the Escape (Back) key open.
class MainMenu_ggegone : public Behaviour {
public:
    Ref<GameObject> dialogexit;
    Ref<GameObject> play, moreapps, feedback, exitbt, privacypolicy, share;
    Ref<GameObject> miniadicon;
    ClipRef buttonSound;

    void Play();
    void shareText();
    void FeedBack();
    void MoreApps();
    void PrivacyPolicy();
    void Exit();
    void ButtonYes();
    void ButtonNo();
    // The rewarded video is the video button's own (SHow_Rvdo).
    void WatchVideo_getaReward() {}

    // The text that shareText offers: the game's store page, for `bundleIdentifier`.
    static std::string shareMessage(const std::string& storePagePrefix, const std::string& bundleIdentifier);

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void click();
    void openExitDialog();
    void readBundleIdentifier();
};

} // namespace sc
