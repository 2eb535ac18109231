#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class AdsSdk;
class GameObject;
class UiText;

// The in-level dialog controller of the gameplay scene, on the main camera object: the HUD
// groups, the pause dialog, the result dialogs (success, failed, time up, game over) and the
// nitro and health offers. Whatever ends or interrupts a level calls one of its operations.
class PanelsHandler_GGegone : public Behaviour {
public:
    Ref<GameObject> DirectionPanal;
    Ref<GameObject> DialogMission;
    Ref<GameObject> success, failed, timesup, gameover, paused;
    Ref<GameObject> DiagetHealth, GetMoreNitros;
    Ref<GameObject> timebg;
    Ref<GameObject> GameControls;
    Ref<GameObject> btn_Paused;
    Ref<GameObject> zoomSprite;
    ClipRef lvlComplete, lvlfail, buttonSound;
    Ref<UiText> finalTime;
    Ref<GameObject> zoomScroll;
    // Shows the stars a win paid and the cash, on the success dialog.
    Ref<UiText> rewardText;

    // A success or failed dialog has been opened in this level.
    bool diaCalled = false;
    // Seconds of play (scaled game time) and the same in whole seconds.
    float mtime = 0;
    int timeGame = 0;
    // The object named "OUTER", once its animation has been switched on.
    Ref<GameObject> outerr;

    // While true, running out of nitro opens the get-more-nitro offer.
    static inline bool NitroControler = true;

    void Dia_Success();
    void Dia_Success_old();
    void Dia_Failed();
    void Dia_GameOver();
    void Dia_TimesUp();
    void Dia_Paused(bool a);
    void Dia_GetNitros();
    void Dia_GetHealth();
    void GameResume();
    void ClearUI();
    void ShowUI();
    void ShowAdd();
    void PlayGame();
    void Btn_Resume();
    void Btn_Restart();
    void Btn_Next();
    void Btn_Main();
    void cross();
    void Nitrocross();
    void InnerView() {}

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    AdsSdk& ads() const;
    void endOfPlayAds();
    void delayedReveal();
    void buttonClick();
    void playOnce(const ClipRef& clip);
    // The main camera's own sound source plays `clip` as its clip.
    void mainCameraPlays(const ClipRef& clip);
    void freezePlayerVehicle();
    void releasePlayerVehicle();
    void successOnce(bool reveal);
    void payStars();

    int timeShown_ = -1; // the whole seconds finalTime shows
};

} // namespace sc
