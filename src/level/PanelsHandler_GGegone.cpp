/*
 * Runs the in-level dialogs over a few shared switches. onStart resets the level's state, onUpdate
 * keeps the play clock and turns Escape into a pause, the Dia_ methods swap the HUD for a panel,
 * and the Btn_ methods resume play or load a scene. While missionstart_GGegone::again is true
 * Escape cannot pause, TimeManager_GGegone::isGamePaused is raised when Escape or a result stops
 * play, and diaCalled lets just the first success or failure take effect. The engine's time scale
 * is changed alongside them, so a path that returns to play has to restore whatever the opening
 * path changed.
 */
#include "level/PanelsHandler_GGegone.h"

#include "level/LevelReward.h"
#include "level/TimeManager_GGegone.h"
#include "level/missionstart_GGegone.h"
#include "platform/input/Input.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/core/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiText.h"
#include "shell/AdPlacements.h"
#include "shell/SceneObjects.h"
#include "shell/SharedFields.h"
#include "shell/StoredSettings.h"
#include "shell/VehicleManager.h"

namespace sc {

AdsSdk& PanelsHandler_GGegone::ads() const { return AdsSdk::of(engine()); }

void PanelsHandler_GGegone::endOfPlayAds() {
    AdsSdk& sdk = ads();
    AdPlacements::showAd(sdk, AdPlacements::_interstitialOnGpEndId);
    AdPlacements::showBanner2(sdk);
    AdPlacements::hideBanner(sdk);
    AdPlacements::showBigBanner(sdk);
}

void PanelsHandler_GGegone::delayedReveal() {
    // The reveal is opt-in: the stored setting must be exactly 1, and an absent one reads as 0, so
    // nothing is searched for or animated.
    if (engine().settings().getInt(StoredSettings::EnableDelayForbuttonsOnDialogs, 0) != 1) return;
    GameObject* outer = engine().find("OUTER");
    if (!outer) return;
    outerr.reset(outer);
    if (auto* anim = outer->get<Animation>()) anim->setEnabled(true);
}

void PanelsHandler_GGegone::playOnce(const ClipRef& clip) {
    if (!clip) return;
    if (auto* source = object().get<SoundSource>()) source->playOneShot(clip);
}

void PanelsHandler_GGegone::buttonClick() { playOnce(buttonSound); }

// Sets the source's own clip and starts it, replacing what it held, whereas playOnce layers a
// sound on top.
void PanelsHandler_GGegone::mainCameraPlays(const ClipRef& clip) {
    GameObject* cam = engine().findWithTag("MainCamera");
    auto* source = cam ? cam->get<SoundSource>() : nullptr;
    if (!source || !clip) return;
    source->clip = clip;
    source->play();
}

void PanelsHandler_GGegone::freezePlayerVehicle() {
    if (GameObject* vm = engine().findWithTag("VManager"))
        if (auto* m = vm->get<VehicleManager>()) m->selectoffvehicle();
}

void PanelsHandler_GGegone::releasePlayerVehicle() {
    if (GameObject* vm = engine().findWithTag("VManager"))
        if (auto* m = vm->get<VehicleManager>()) m->selectonvehicle();
}

void PanelsHandler_GGegone::onCreate() { AdPlacements::hideBanner(ads()); }

void PanelsHandler_GGegone::onStart() {
    SharedFields::DestroyController::canPlayerAttack = true;
    engine().setTimeScale(1);
    diaCalled = false;
    // Static, so a refusal in an earlier level would carry over without this reset.
    NitroControler = true;
}

void PanelsHandler_GGegone::onUpdate() {
    if (engine().time().timeScale != 0) {
        mtime += engine().time().deltaTime;
        // The cast drops the fraction: 12.9 seconds of play counts as 12.
        timeGame = static_cast<int>(mtime);
        // Written when the second changes, not every frame.
        if (UiText* label = finalTime.get(); label && timeGame != timeShown_) {
            label->text = "Time recorded: " + std::to_string(timeGame) + " Sec";
            timeShown_ = timeGame;
        }
    }
    // Sits outside the time-scale check, so the key still clicks while time is stopped.
    if (Input::of(engine()).keyDown("Escape")) {
        buttonClick();
        // Not during the briefing, nor while a dialog is up.
        if (!missionstart_GGegone::again) {
            TimeManager_GGegone::isGamePaused = true;
            setShown(btn_Paused, false);
            Dia_Paused(true);
            engine().setTimeScale(0);
            missionstart_GGegone::again = true;
            setShown(GameControls, false);
        }
    }
}

void PanelsHandler_GGegone::ClearUI() {
    setShown(btn_Paused, false);
    setShown(timebg, false);
    setShown(GameControls, false);
}

void PanelsHandler_GGegone::ShowUI() {
    setShown(btn_Paused, true);
    setShown(timebg, true);
    setShown(GameControls, true);
}

void PanelsHandler_GGegone::ShowAdd() { setShown(btn_Paused, false); }

void PanelsHandler_GGegone::PlayGame() {
    setShown(DirectionPanal, false);
    setShown(DialogMission, true);
}

// The argument decides only whether the panel shows; passing false still stops time, freezes the
// vehicle and hides the HUD.
void PanelsHandler_GGegone::Dia_Paused(bool a) {
    endOfPlayAds();
    missionstart_GGegone::again = true;
    setShown(timebg, false);
    engine().setTimeScale(0);
    freezePlayerVehicle();
    setShown(paused, a);
    ClearUI();
    delayedReveal();
}

void PanelsHandler_GGegone::Btn_Resume() {
    AdsSdk& sdk = ads();
    AdPlacements::hideBanner2(sdk);
    AdPlacements::hideBigBanner(sdk);
    AdPlacements::showBanner(sdk);
    buttonClick();
    setShown(paused, false);
    ShowUI();
    setShown(btn_Paused, true);
    // From here on the state set by Escape and Dia_Paused is undone. If again stayed true, Escape
    // would no longer open the pause dialog.
    TimeManager_GGegone::isGamePaused = false;
    engine().setTimeScale(1);
    releasePlayerVehicle();
    setShown(timebg, true);
    missionstart_GGegone::again = false;
    setShown(GameControls, true);
}

void PanelsHandler_GGegone::successOnce(bool reveal) {
    endOfPlayAds();
    // Dia_Failed tests the same flag, so whichever of the two comes first stands: a win after a
    // loss pays nothing, and a second win neither pays again nor opens another mission.
    if (!diaCalled) {
        missionstart_GGegone::again = true;
        diaCalled = true;
        ClearUI();
        TimeManager_GGegone::isGamePaused = true;
        playOnce(lvlComplete);
        setShown(success, true);

        // The mission unlock rule: with "GamePlay" last in the build, every first success of
        // a level opens one more mission.
        if (const char* key = StoredSettings::missionLevelOpenKey(SharedFields::MissionOneSelection_GGegone::SelectedPlayer)) {
            // With 10 scenes, index 9 stores 7, which meets 10 - 3 and opens a mission; index 8
            // stores 6 and does not.
            SettingsStore& s = engine().settings();
            s.setInt(key, engine().sceneIndex() - 2);
            if (s.getInt(key) >= engine().sceneCount() - 3) {
                SharedFields::MissionOneSelection_GGegone::MissionOpen += 1;
                // Saves the count just raised in memory, so the stored value matches it.
                s.setInt(StoredSettings::MissionOpen, SharedFields::MissionOneSelection_GGegone::MissionOpen);
            }
        }
        engine().log().write("Cash: " + std::to_string(engine().settings().getInt(StoredSettings::Cash)));
        payStars();

        mainCameraPlays(lvlComplete);
        setShown(GameControls, false);
        setShown(timebg, false);
        setShown(btn_Paused, false);
        engine().setTimeScale(0);
    }
    if (reveal) delayedReveal();
}

// Stars are what buys nitro; a win pays them by the time left on the clock.
void PanelsHandler_GGegone::payStars() {
    // Without a timer both numbers are 0 and the win pays 1 star. With 50 of 120 seconds left, 50
    // is not above 60 but is above 30, so it pays 2.
    const auto* timer = object().get<TimeManager_GGegone>();
    const float left = timer ? timer->timeToCompleteLevel : 0, limit = timer ? timer->timeLimit : 0;
    const int won = starsForTimeLeft(left, limit);
    SettingsStore& s = engine().settings();
    const int stars = s.getInt(StoredSettings::Stars) + won;
    s.setInt(StoredSettings::Stars, stars);
    if (UiText* label = rewardText.get())
        label->text = "Stars: +" + std::to_string(won) + " (" + std::to_string(stars) + ")   Cash: " +
                      std::to_string(s.getInt(StoredSettings::Cash));
}

void PanelsHandler_GGegone::Dia_Success() { successOnce(true); }
void PanelsHandler_GGegone::Dia_Success_old() { successOnce(false); }

void PanelsHandler_GGegone::Dia_Failed() {
    endOfPlayAds();
    if (!diaCalled) {
        diaCalled = true;
        TimeManager_GGegone::isGamePaused = true;
        playOnce(lvlfail);
        setShown(timebg, false);
        setShown(GameControls, false);
        setShown(failed, true);
        mainCameraPlays(lvlfail);
        setShown(btn_Paused, false);
        missionstart_GGegone::again = true;
        ClearUI();
        engine().setTimeScale(0);
    }
    delayedReveal();
}

void PanelsHandler_GGegone::Dia_TimesUp() {
    endOfPlayAds();
    missionstart_GGegone::again = true;
    playOnce(lvlfail);
    TimeManager_GGegone::isGamePaused = true;
    engine().setTimeScale(0);
    setShown(timesup, true);
    setShown(GameControls, false);
    freezePlayerVehicle();
    mainCameraPlays(lvlfail);
    setShown(timebg, false);
    setShown(btn_Paused, false);
    ClearUI();
    delayedReveal();
}

// Unlike the other results, this one plays no sound and leaves the time scale as it was.
void PanelsHandler_GGegone::Dia_GameOver() {
    endOfPlayAds();
    missionstart_GGegone::again = true;
    TimeManager_GGegone::isGamePaused = true;
    setShown(gameover, true);
    setShown(btn_Paused, false);
    ClearUI();
    delayedReveal();
}

// The time scale is untouched while the offer is up; the HUD is swapped out, and GameResume brings
// it back.
void PanelsHandler_GGegone::Dia_GetNitros() {
    setShown(btn_Paused, false);
    setShown(GetMoreNitros, true);
    setShown(timebg, false);
    ClearUI();
    setShown(GameControls, false);
}

void PanelsHandler_GGegone::Dia_GetHealth() {
    setShown(btn_Paused, false);
    setShown(DiagetHealth, true);
    setShown(timebg, false);
    ClearUI();
    setShown(GameControls, false);
}

// Closes both offers, whichever one was open, so the nitro and health paths can share it.
void PanelsHandler_GGegone::GameResume() {
    AdsSdk& sdk = ads();
    AdPlacements::hideBanner2(sdk);
    AdPlacements::hideBigBanner(sdk);
    AdPlacements::showBanner(sdk);
    setShown(GetMoreNitros, false);
    setShown(btn_Paused, true);
    setShown(DiagetHealth, false);
    setShown(timebg, true);
    ShowUI();
    setShown(GameControls, true);
    setShown(zoomSprite, true);
}

// Turning down the health offer counts as a loss; the offer closes first, so it does not stay up
// beside the failed dialog.
void PanelsHandler_GGegone::cross() {
    buttonClick();
    setShown(DiagetHealth, false);
    Dia_Failed();
}

void PanelsHandler_GGegone::Nitrocross() {
    buttonClick();
    setShown(GetMoreNitros, false);
    // Until the next onStart, running out of nitro no longer brings up the offer.
    NitroControler = false;
    GameResume();
}

void PanelsHandler_GGegone::Btn_Restart() {
    // Statics outlive the scene, so a reload alone would carry both values into the new attempt.
    SharedFields::HitParkingCar_ggegone::counter = 0;
    SharedFields::HitParkingCar_ggegone::lastHittedcar = "";
    buttonClick();
    // A pause or result dialog may have left the scale at 0.
    engine().setTimeScale(1);
    engine().loadScene(engine().sceneIndex());
}

void PanelsHandler_GGegone::Btn_Next() {
    AdsSdk& sdk = ads();
    AdPlacements::hideBigBanner(sdk);
    AdPlacements::showBanner(sdk);
    SettingsStore& s = engine().settings();
    const int level = s.getInt(StoredSettings::level_number);
    // The stored level stops at 7: a 6 becomes 7, and a 7 stays.
    if (level <= 6) s.setInt(StoredSettings::level_number, level + 1);
    buttonClick();
    engine().loadScene("LevelSelection");
}

void PanelsHandler_GGegone::Btn_Main() {
    buttonClick();
    AdsSdk& sdk = ads();
    AdPlacements::hideBigBanner(sdk);
    AdPlacements::showBanner(sdk);
    engine().loadScene(1);
}

} // namespace sc
