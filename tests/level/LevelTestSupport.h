/*
 * Gives the level tests a running game: a fixture builds an engine on the source asset folder,
 * loads the gameplay scene for a chosen level and steps it frame by frame. A recording backend
 * stands in for the advertising SDK and appends each call to a list the fixture owns, so a test
 * can count calls by their exact text. Process-wide fields are put back both when the fixture is
 * built and when it goes. A test calls loadLevel first, because startMission and the component
 * accessors need the objects of that scene.
 */
#pragma once
// The packaged gameplay scene in a test engine, with the advertising SDK recorded.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/MiniADdIcon2_script.h"
#include "ads/MiniADdIcon3_script.h"
#include "ads/MiniADdIcon4_script.h"
#include "ads/MiniADdIcon5_script.h"
#include "ads/MiniADdIcon_script.h"
#include "game/GameTypes.h"
#include "level/PanelsHandler_GGegone.h"
#include "level/TimeManager_GGegone.h"
#include "level/missionstart_GGegone.h"
#include "platform/app/PlatformTypes.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/audio/SoundSystem.h"
#include "platform/render/ProceduralAssets.h"
#include "shell/AdIDs.h"
#include "shell/AdPlacements.h"
#include "shell/SharedFields.h"

namespace sc::test {

// Writes every SDK call as one word and its unit ("show-banner big"), "-" for no unit.
class RecordingAds : public AdsBackend {
public:
    // Keeps only a reference, so the caller's list must outlive this object.
    explicit RecordingAds(std::vector<std::string>& calls) : calls_(calls) {}
    void initialise(const AdsConfig& c, std::function<void()> ready) override {
        note("initialise", c.adUnitId);
        // Answers inside the call, so code waiting for the SDK goes on at once with no frame in
        // between. An empty callback is skipped.
        if (ready) ready();
    }
    void registerBanners(const std::vector<std::string>&) override { note("register-banners", ""); }
    void registerInterstitials(const std::vector<std::string>&) override { note("register-interstitials", ""); }
    void registerRewarded(const std::vector<std::string>&) override { note("register-rewarded", ""); }
    void requestBanner(const std::string& u, AdPosition p, AdSize s) override {
        // The unit holds id, position and size, the last as 320x50 for a width of 320 and a height
        // of 50. A count matches only if all three agree.
        note("request-banner", u + " " + adPositionName(p) + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
    }
    void showBanner(const std::string& u) override { note("show-banner", u); }
    void hideBanner(const std::string& u) override { note("hide-banner", u); }
    void destroyBanner(const std::string& u) override { note("destroy-banner", u); }
    void requestInterstitial(const std::string& u) override { note("request-interstitial", u); }
    void showInterstitial(const std::string& u) override { note("show-interstitial", u); }
    void requestRewardedVideo(const std::string& u) override { note("request-rewarded", u); }
    void showRewardedVideo(const std::string& u) override { note("show-rewarded", u); }
    void reportApplicationOpen() override { note("report-app-open", ""); }

private:
    void note(const std::string& what, const std::string& unit) { calls_.push_back(what + " " + (unit.empty() ? "-" : unit)); }
    std::vector<std::string>& calls_;
};

// Every process-wide field back to its first value: tests share one process.
inline void resetSharedState() {
    TimeManager_GGegone::isGamePaused = false;
    TimeManager_GGegone::isTimeOver = false;
    // Starts out true, as NitroControler does; the other fields set here begin at false, zero or
    // empty.
    missionstart_GGegone::again = true;
    missionstart_GGegone::isMissionStarted = false;
    PanelsHandler_GGegone::NitroControler = true;
    SharedFields::MissionOneSelection_GGegone::SelectedPlayer = 0;
    SharedFields::MissionOneSelection_GGegone::MissionOpen = 0;
    SharedFields::HitParkingCar_ggegone::counter = 0;
    SharedFields::HitParkingCar_ggegone::lastHittedcar = "";
    SharedFields::DestroyController::canPlayerAttack = false;
    AdIDs::reset();
    AdPlacements::reset();
    MiniADdIcon_script::reset();
    MiniADdIcon2_script::reset();
    MiniADdIcon3_script::reset();
    MiniADdIcon4_script::reset();
    MiniADdIcon5_script::reset();
}

// Each test gets a fresh instance with its own engine, log and ad list. Static fields carry over
// from test to test, which is why they are reset by hand.
class GamePlayWorld : public ::testing::Test {
protected:
    GamePlayWorld() : engine(log) {
        installPlatform(engine);
        log.setEcho(false);
        // Done before a scene is loaded, so nothing left by an earlier test reaches the first
        // frame of this one.
        resetSharedState();
        registerGameTypes(engine.types());
        const std::filesystem::path root = STILTCAR_SOURCE_ASSETS;
        engine.setAssetRoot(root);
        engine.resources().load(root);
        ProceduralAssets::addBuiltins(engine.resources()); // as the game does: the HUD names built-in pictures
        engine.setBuildList(loadBuildList(root / "scenes" / "build-list.json", root));
        AdsSdk::install(engine, std::make_unique<RecordingAds>(ads));
    }
    // Resets once more on the way out, for tests in the same process that do not use this fixture.
    ~GamePlayWorld() override { resetSharedState(); }

    // Loads the gameplay scene for `level` and runs its first frame.
    void loadLevel(int level) {
        // Stored before the scene loads, so the level is already in place for its first frame.
        engine.settings().setInt("level_number", level);
        engine.loadSceneNow(engine.sceneIndexOf("GamePlay"));
        engine.frame();
    }
    GameObject& find(const std::string& name) {
        GameObject* o = engine.findAny(name);
        // Throws rather than returning null, so a missing object fails the test with its name in
        // the message.
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Like the two accessors below, looks the camera up on each call and dereferences the
    // component unchecked, so the gameplay scene must be loaded.
    PanelsHandler_GGegone& panels() { return *find("Main Camera").get<PanelsHandler_GGegone>(); }
    missionstart_GGegone& setup() { return *find("Main Camera").get<missionstart_GGegone>(); }
    TimeManager_GGegone& timer() { return *find("Main Camera").get<TimeManager_GGegone>(); }
    // Leaves the briefing the way the player does.
    void startMission() {
        panels().PlayGame();
        setup().StartMission();
        engine.frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    // Compares the whole recorded line: "show-banner big" does not count "show-banner small", and
    // a call without a unit is counted as "report-app-open -".
    size_t countAds(const std::string& call) const { return static_cast<size_t>(std::count(ads.begin(), ads.end(), call)); }
    size_t countClips(const std::string& clip) const {
        const auto& c = engine.system<SoundSystem>()->startedClips();
        return static_cast<size_t>(std::count(c.begin(), c.end(), clip));
    }
    std::vector<std::string> errors() const { return log.errors(); }

    // Declared before the engine, which is built from the log. Members go in reverse order, so the
    // log and the ad list outlive the engine that uses them.
    Log log;
    std::vector<std::string> ads;
    Engine engine;
};

} // namespace sc::test
