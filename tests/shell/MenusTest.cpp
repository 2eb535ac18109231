// The screens before play: ad placements of the menus, the vehicle picker's edges, the
// loading spinner, and the scene pickers on a small fixture build list.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/level/LevelTestSupport.h"
#include "ads/SHow_Rvdo.h"
#include "platform/render/ProceduralAssets.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "props/Healthbar_NativeAd.h"
#include "props/SpinnerScript.h"
#include "shell/HorseSelection.h"
#include "shell/LevelSelection_GGegone.h"
#include "shell/MainMenu_ggegone.h"
#include "shell/ScenePicker.h"

namespace sc::test {
namespace {

using Calls = std::vector<std::string>;

// Runs the real menu scenes with test unit names. Ad calls are read from the world's ads list,
// which the tests clear between steps so that a comparison covers one action.
class MenusTest : public GamePlayWorld {
protected:
    MenusTest() {
        ProceduralAssets::addBuiltins(engine.resources()); // the menus' sprites
        AdIDs::_bannerAdUnitId = "banner";
        AdIDs::_bannerAdUnit2Id = "banner2";
        AdIDs::_BigBannerAdUnitId = "big";
        AdIDs::_interstitialOnSelectionId = "inter-menu";
        AdIDs::_interstitialOnGpEndId = "inter-end";
        AdIDs::_VideoOnRewardId = "video";
    }
    // The single frame lets the scene's behaviours start. Whatever they ask for while starting is
    // then thrown away, so a test that wants those calls has to load the scene itself.
    void load(const std::string& scene) {
        engine.loadSceneNow(engine.sceneIndexOf(scene));
        engine.frame();
        ads.clear();
    }
    // Throws instead of returning null, so a renamed object or a missing behaviour fails the test
    // with the object's name rather than with a crash.
    template <class B> B& on(const std::string& object) {
        B* b = find(object).get<B>();
        if (!b) throw std::runtime_error(object + " has no such behaviour");
        return *b;
    }
};

TEST_F(MenusTest, TheLoadingPanelShowsTheBigBannerAndLoadsTheLevelTenSecondsLater) {
    engine.settings().setInt("EnableDelayForLevelSelectionLoadingPanel", 1);
    load("LevelSelection");
    on<LevelSelection_GGegone>("Main Camera").LevelSelect(2);
    // All four calls belong to the click itself. The interstitial goes first, then the small
    // banner makes way for the big one shown beside the loading panel.
    EXPECT_EQ(ads, (Calls{"show-interstitial inter-end", "request-interstitial inter-end", "hide-banner banner",
                          "show-banner big"}));
    EXPECT_TRUE(find("Loading").activeSelf());
    EXPECT_EQ(engine.settings().getInt("level_number"), 2);
    frames(598); // 9.97 s of game time
    EXPECT_EQ(engine.sceneName(), "LevelSelection");
    // Brings the total to 601 frames, or 10.02 s at 60 frames a second, just past the ten-second
    // wait. Checking on both sides of the limit catches a wait that is too short as well as one
    // that is too long.
    frames(3);
    EXPECT_EQ(engine.sceneName(), "GamePlay");
}

TEST_F(MenusTest, WithoutTheLoadingPanelTheLevelLoadsInTheClicksFrameWithNoBigBanner) {
    // The delay setting is not stored here, so the click takes the direct path: no panel, no
    // banner swap, and a load that the next frame completes.
    load("LevelSelection");
    on<LevelSelection_GGegone>("Main Camera").LevelSelect(5);
    EXPECT_EQ(ads, (Calls{"show-interstitial inter-end", "request-interstitial inter-end"}));
    engine.frame();
    EXPECT_EQ(engine.sceneName(), "GamePlay");
    EXPECT_EQ(engine.settings().getInt("level_number"), 5);
}

TEST_F(MenusTest, ChangeSceneSwapsTheBannersAndRemembersTheScene) {
    load("LevelSelection");
    on<LevelSelection_GGegone>("Main Camera").ChangeScene("MainMenu");
    // The reverse of the loading panel's swap: both other banners are hidden before the first one
    // is shown, so they do not overlap on the way to the menu.
    EXPECT_EQ(ads, (Calls{"show-interstitial inter-end", "request-interstitial inter-end", "hide-banner banner2",
                          "hide-banner big", "show-banner banner"}));
    EXPECT_EQ(SharedFields::LevelSelection_GGegone::levelLoaded, "MainMenu");
    engine.frame();
    EXPECT_EQ(engine.sceneName(), "MainMenu");
}

TEST_F(MenusTest, ASceneMissingFromTheBuildIsLoggedAndLeavesTheScreenUsable) {
    load("LevelSelection");
    on<LevelSelection_GGegone>("Main Camera").ChangeScene("Nowhere");
    engine.frame();
    EXPECT_EQ(engine.sceneName(), "LevelSelection");
    EXPECT_FALSE(find("Loading").activeSelf());
    // An empty list means the scene is looked up before any ad call is made. Were the order turned
    // round, the player would get an interstitial for a move that never happens.
    EXPECT_TRUE(ads.empty());
    // Has to be an ASSERT, because calling back() on an empty list is undefined.
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("no scene \"Nowhere\" in the build"), std::string::npos) << errors().back();
}

TEST_F(MenusTest, TheMainMenuAsksForItsPlacementsAtEachMoment) {
    load("Startup");
    frames(2);
    ads.clear();
    // Loaded directly and not through load(), which would clear the very calls that the menu makes
    // on entering.
    engine.loadSceneNow(engine.sceneIndexOf("MainMenu"));
    engine.frame();
    EXPECT_EQ(ads, (Calls{"show-banner banner", "show-interstitial inter-menu", "request-interstitial inter-menu"}));
    auto& menu = on<MainMenu_ggegone>("Main Camera");
    ads.clear();
    menu.Exit();
    // Exit and ButtonNo mirror each other: the big banner replaces the small one while the exit
    // question is open, and answering no puts the small one back.
    EXPECT_EQ(ads, (Calls{"hide-banner banner", "show-banner big"}));
    ads.clear();
    menu.ButtonNo();
    EXPECT_EQ(ads, (Calls{"hide-banner big", "show-banner banner"}));
    ads.clear();
    menu.Play();
    EXPECT_EQ(ads, (Calls{"show-banner banner2", "show-banner banner", "show-interstitial inter-end",
                          "request-interstitial inter-end"}));
    engine.frame();
    EXPECT_EQ(engine.sceneIndex(), 2);
}

TEST_F(MenusTest, EachPressOfTheVideoButtonAsksForAVideoAndTheNext) {
    load("MainMenu");
    auto& video = on<SHow_Rvdo>("Video");
    video.Show_video();
    video.Show_video();
    // Nothing limits repeated presses: two presses give two full pairs, each show followed by a
    // request for the same unit.
    EXPECT_EQ(ads, (Calls{"show-rewarded video", "request-rewarded video", "show-rewarded video", "request-rewarded video"}));
}

TEST(MainMenuMessage, IsTheStorePageBetweenTheGamesLines) {
    // The id is joined to the page address without a separator, so the address has to end in
    // "id=". The space before the closing line breaks is part of the text, also when the id is
    // empty.
    EXPECT_EQ(MainMenu_ggegone::shareMessage("https://s.example/?id=", "com.a"),
              "\nMy Friend Play this Game\n\nhttps://s.example/?id=com.a \n\n");
    EXPECT_EQ(MainMenu_ggegone::shareMessage("https://s.example/?id=", ""), "\nMy Friend Play this Game\n\nhttps://s.example/?id= \n\n");
}

class PickerObjects : public GamePlayWorld {
protected:
    // Builds the picker by hand instead of loading a scene. The variants are in the list before a
    // frame is run, so the picker finds them when it starts.
    HorseSelection& picker(int variants) {
        GameObject& o = engine.createObject("Picker");
        auto& h = o.add<HorseSelection>();
        for (int i = 0; i < variants; ++i) h.GOList.emplace_back(&engine.createObject("Variant" + std::to_string(i)));
        return h;
    }
};

TEST_F(PickerObjects, AnEmptyVariantListShowsNothingAndStoresNothing) {
    HorseSelection& h = picker(0);
    // A stored value other than 0 is needed: it shows that the calls leave the setting alone,
    // where a stored 0 could not be told from a picker writing its first index.
    engine.settings().setInt("SelectedHorse", 4);
    h.ShowID(0);
    h.ShowNext();
    h.ShowPrevious();
    EXPECT_EQ(engine.settings().getInt("SelectedHorse"), 4);
    EXPECT_EQ(h._currentID, 0);
}

TEST_F(PickerObjects, ANumberPastTheEndShowsTheFirstVariant) {
    HorseSelection& h = picker(3);
    engine.frame();
    h.ShowID(2);
    // With three variants the last index is 2. The number 7 is not wrapped to 7 % 3 = 1 but
    // replaced by 0, and the replacement is what gets stored. Variant 2, shown just before, must
    // be switched off again.
    h.ShowID(7);
    EXPECT_EQ(h._currentID, 0);
    EXPECT_TRUE(h.GOList[0]->activeSelf());
    EXPECT_FALSE(h.GOList[2]->activeSelf());
    EXPECT_EQ(engine.settings().getInt("SelectedHorse"), 0);
}

// ---- the spinner and the ring of the loading panels ------------------------------------------

class Spinners : public GamePlayWorld {
protected:
    // Sets the image and the time before the first frame, so that the behaviour starts with both
    // in place. The tests keep the returned reference, as several objects may share the name
    // "Spinner".
    template <class S> S& make(float seconds) {
        GameObject& o = engine.createObject("Spinner");
        auto& image = o.add<UiImage>();
        auto& s = o.add<S>();
        s.circularSilder.reset(&image);
        s.time = seconds;
        return s;
    }
    static float fill(const SpinnerScript& s) { return s.circularSilder->fillAmount(); }
    static float fill(const Healthbar_NativeAd& s) { return s.circularSilder->fillAmount(); }
};

TEST_F(Spinners, ATurnOfTwoSecondsFillsOverTwoSecondsAndStartsAgain) {
    engine.setTimeScale(0);
    auto& s = make<SpinnerScript>(2);
    engine.frame(); // starts: time scale 1, empty
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
    // The starting frame adds no progress because the time scale was still 0. After 59 frames the
    // fill is 59/120 = 0.49, after 60 more 119/120 = 0.99, and two frames later it has passed the
    // full turn and stands at about 1/120.
    frames(59);
    EXPECT_NEAR(fill(s), 0.5f, 0.01f);
    frames(60);
    EXPECT_GT(fill(s), 0.98f);
    frames(2);
    EXPECT_LT(fill(s), 0.02f);
}

TEST_F(Spinners, NoTimeOrNoNumberShowsNoProgress) {
    // These values have no usable quotient of elapsed time and duration: zero divides by nothing,
    // a negative one runs backwards and NaN would spread into the fill. Infinity gives 0 even by
    // plain division. The comparison is exact, so a tiny fill fails too.
    for (float seconds : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        auto& s = make<SpinnerScript>(seconds);
        frames(3);
        EXPECT_EQ(fill(s), 0.0f) << seconds;
        auto& ring = make<Healthbar_NativeAd>(seconds);
        frames(3);
        EXPECT_EQ(fill(ring), 0.0f) << seconds;
    }
}

TEST_F(Spinners, TheRingFillsOnceAndStaysFull) {
    auto& ring = make<Healthbar_NativeAd>(1);
    // One frame to start and 30 to count give half of the one-second ring. The 60 that follow go
    // well past the end, where the spinner would have begun again but the ring holds exactly 1.
    frames(31);
    EXPECT_NEAR(fill(ring), 0.5f, 0.02f);
    frames(60);
    EXPECT_EQ(fill(ring), 1.0f);
}

// ---- the scene pickers, on their own fixture build --------------------------------------------

class ScenePickers : public GamePlayWorld, public ::testing::WithParamInterface<size_t> {
protected:
    // Replaces the build list and the asset root together, because scene indices and the scene
    // files must come from the same fixture folder. The test parameter is an index into
    // ScenePicker::rows.
    ScenePickers() {
        const std::filesystem::path root = std::filesystem::path(STILTCAR_TEST_DATA) / "pickers";
        engine.setBuildList(loadBuildList(root / "build-list.json", root));
        engine.setAssetRoot(root);
    }
    const ScenePicker::Row& row() const { return ScenePicker::rows[GetParam()]; }
    // The counter is stored before the scene is loaded, since the picker reads it while starting.
    // Calling this again returns to a fresh picker from whatever scene a button led to.
    void start(int stored) {
        engine.settings().setInt(row().counter, stored);
        engine.loadSceneNow(engine.sceneIndexOf("Pickers"));
        frames(2);
    }
    ScenePicker& picker() { return *find(row().name).get<ScenePicker>(); }
    UiButton& button(int k) { return *find(std::string(row().name) + "/Buttons/Button" + std::to_string(k)).get<UiButton>(); }
    // Pickers differ in how they close a button: some rows switch the whole component off, others
    // leave it on and clear interactable. Testing the wrong one would report a closed button as
    // open.
    bool open(int k) { return row().enablesComponent ? button(k).enabled() : button(k).interactable; }
    bool locked(int k) { return find(std::string(row().name) + "/Buttons/Button" + std::to_string(k) + "/Lock").activeSelf(); }
};

TEST_P(ScenePickers, AFreshCounterBecomesOneAndOpensTheFirstButtonOnly) {
    start(0);
    // The corrected value is written back to the settings and not just used for display, so code
    // that reads the counter later sees 1.
    EXPECT_EQ(engine.settings().getInt(row().counter), 1);
    EXPECT_EQ(picker().levelOpen, 1);
    EXPECT_TRUE(open(1));
    EXPECT_FALSE(locked(1));
    EXPECT_FALSE(open(2));
    EXPECT_TRUE(locked(2));
}

TEST_P(ScenePickers, ACounterAboveFourBecomesFourAndOpensAll) {
    start(9);
    // Four is the number of buttons, so a stored 9 is cut to 4 and saved that way.
    EXPECT_EQ(engine.settings().getInt(row().counter), 4);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(open(k) && !locked(k)) << k;
}

TEST_P(ScenePickers, EachButtonLoadsItsSceneAndBackItsBuildIndex) {
    for (int k = 1; k <= 4; ++k) {
        start(4);
        const std::string scene = row().scenes[static_cast<size_t>(k - 1)];
        // Called by name, so the operations must keep the pattern OnBtnLevel1 to OnBtnLevel4.
        engine.callOp(picker(), "OnBtnLevel" + std::to_string(k));
        engine.frame();
        if (engine.sceneIndexOf(scene) < 0) {
            // Left out of the fixture build: logged, and the picker stays usable.
            EXPECT_EQ(engine.sceneName(), "Pickers") << scene;
            EXPECT_FALSE(find(std::string(row().name) + "/Loading").activeSelf());
            EXPECT_NE(errors().back().find("no scene \"" + scene + "\""), std::string::npos);
        } else {
            EXPECT_EQ(engine.sceneName(), scene);
        }
        // The clip count runs on across scene loads: after round k there are k clicks. The click
        // is therefore heard for a missing scene too.
        EXPECT_EQ(countClips("buttonClick"), static_cast<size_t>(k)) << scene;
    }
    // The loop may have ended in another scene, so the picker is loaded once more before Back is
    // tried.
    start(1);
    picker().OnBtnBack();
    engine.frame();
    EXPECT_EQ(engine.sceneIndex(), row().backIndex);
}

// Runs the tests once per row, so a new row is covered without further code. Its name becomes part
// of the test name and must be unique, made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EachPicker, ScenePickers, ::testing::Range<size_t>(0, ScenePicker::rows.size()),
                         [](const auto& p) { return std::string(ScenePicker::rows[p.param].name); });

} // namespace
} // namespace sc::test
