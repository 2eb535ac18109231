/*
 * Builds the table through which the gameplay-scene behaviours are reached by string. Each block
 * opens a type entry and chains its members on: field for per-object data, op for plain calls,
 * routine for timed sequences and shared for static members that belong to the class. The strings
 * matter as much as the members: Finish and MissionComplete ask for PanelsHandler_GGegone and
 * Dia_Success by text, so changing one of those here would break the call although the code still
 * compiles.
 */
#include "level/LevelTypes.h"

#include "audio/Messenger.h"

#include "level/LevelBriefing.h"
#include "level/LevelLighting.h"
#include "level/PanelsHandler_GGegone.h"
#include "level/StartGameMission.h"
#include "level/Start_game_GGegone.h"
#include "level/TimeManager_GGegone.h"
#include "level/missionstart_GGegone.h"
#include "platform/core/OpBinding.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/UiText.h"

namespace sc {

void registerLevelTypes(TypeRegistry& types) {
    // The saved sun and sky values are left out: onEnable takes them from the live light and
    // camera, so nothing set beforehand would last.
    types.type<LevelLighting>("LevelLighting")
        .field("sun", &LevelLighting::sun)
        .field("sky", &LevelLighting::sky)
        .field("sunIntensity", &LevelLighting::sunIntensity)
        .field("sunColor", &LevelLighting::sunColor)
        .field("skyColor", &LevelLighting::skyColor)
        .field("lampsOn", &LevelLighting::lampsOn)
        .field("lampName", &LevelLighting::lampName);

    using P = PanelsHandler_GGegone;
    // Dia_Success is the entry that the finish triggers call by name. Dia_Paused is the one
    // operation here with a parameter, a bool that decides whether the pause panel is shown.
    // InnerView has an empty body, so calling it does nothing, but its name still resolves.
    // NitroControler is static and therefore shared: one value serves the whole class, and it
    // outlives the scene.
    types.type<P>("PanelsHandler_GGegone")
        .field("DirectionPanal", &P::DirectionPanal)
        .field("DialogMission", &P::DialogMission)
        .field("success", &P::success)
        .field("failed", &P::failed)
        .field("timesup", &P::timesup)
        .field("gameover", &P::gameover)
        .field("paused", &P::paused)
        .field("DiagetHealth", &P::DiagetHealth)
        .field("GetMoreNitros", &P::GetMoreNitros)
        .field("timebg", &P::timebg)
        .field("GameControls", &P::GameControls)
        .field("btn_Paused", &P::btn_Paused)
        .field("zoomSprite", &P::zoomSprite)
        .field("lvlComplete", &P::lvlComplete)
        .field("lvlfail", &P::lvlfail)
        .field("buttonSound", &P::buttonSound)
        .field("finalTime", &P::finalTime)
        .field("zoomScroll", &P::zoomScroll)
        .field("rewardText", &P::rewardText)
        .field("diaCalled", &P::diaCalled)
        .field("mtime", &P::mtime)
        .field("timeGame", &P::timeGame)
        .field("outerr", &P::outerr)
        .op("Dia_Success", &P::Dia_Success)
        .op("Dia_Success_old", &P::Dia_Success_old)
        .op("Dia_Failed", &P::Dia_Failed)
        .op("Dia_GameOver", &P::Dia_GameOver)
        .op("Dia_TimesUp", &P::Dia_TimesUp)
        .op("Dia_Paused", &P::Dia_Paused)
        .op("Dia_GetNitros", &P::Dia_GetNitros)
        .op("Dia_GetHealth", &P::Dia_GetHealth)
        .op("GameResume", &P::GameResume)
        .op("ClearUI", &P::ClearUI)
        .op("ShowUI", &P::ShowUI)
        .op("ShowAdd", &P::ShowAdd)
        .op("PlayGame", &P::PlayGame)
        .op("Btn_Resume", &P::Btn_Resume)
        .op("Btn_Restart", &P::Btn_Restart)
        .op("Btn_Next", &P::Btn_Next)
        .op("Btn_Main", &P::Btn_Main)
        .op("cross", &P::cross)
        .op("Nitrocross", &P::Nitrocross)
        .op("InnerView", &P::InnerView)
        .shared("NitroControler", &P::NitroControler);

    using T = TimeManager_GGegone;
    // The dialog controller's payStars also reads timeToCompleteLevel and timeLimit directly, to
    // work out how many stars a win earns. isGamePaused is shared, so the controller can set it
    // without a reference to the timer: true when Escape or a result stops play, false on resume.
    types.type<T>("TimeManager_GGegone")
        .field("timeTM", &T::timeTM)
        .field("timeToCompleteLevel", &T::timeToCompleteLevel)
        .field("timeLimit", &T::timeLimit)
        .field("buttonPaused", &T::buttonPaused)
        .field("zoomSprite", &T::zoomSprite)
        .field("GameControls", &T::GameControls)
        .op("Pasue", &T::Pasue)
        .shared("isGamePaused", &T::isGamePaused)
        .shared("isTimeOver", &T::isTimeOver);

    using M = missionstart_GGegone;
    // The names starting with L are irregular and have to be kept letter for letter: the first of
    // a pair ends in CP1, the second in lowercase cp2, and the pairs run from 1 to 4 and then from
    // 6 to 8. again is shared because the dialog controller uses it as a lock: while it is true,
    // Escape opens no pause dialog.
    types.type<M>("missionstart_GGegone")
        .field("Num", &M::Num)
        .field("car1", &M::car1)
        .field("car2", &M::car2)
        .field("car3", &M::car3)
        .field("car4", &M::car4)
        .field("blueCar1", &M::blueCar1)
        .field("blueCar2", &M::blueCar2)
        .field("LoadedTruck", &M::LoadedTruck)
        .field("Dummytruck", &M::Dummytruck)
        .field("PPL1", &M::PPL1)
        .field("PPL2", &M::PPL2)
        .field("PPL3", &M::PPL3)
        .field("PPL4", &M::PPL4)
        .field("PPL5", &M::PPL5)
        .field("PPL6", &M::PPL6)
        .field("PPL7", &M::PPL7)
        .field("PPL8", &M::PPL8)
        .field("L1CP1", &M::L1CP1)
        .field("L1cp2", &M::L1cp2)
        .field("L2CP1", &M::L2CP1)
        .field("L2cp2", &M::L2cp2)
        .field("L3CP1", &M::L3CP1)
        .field("L3cp2", &M::L3cp2)
        .field("L4CP1", &M::L4CP1)
        .field("L4cp2", &M::L4cp2)
        .field("L6CP1", &M::L6CP1)
        .field("L6cp2", &M::L6cp2)
        .field("L7CP1", &M::L7CP1)
        .field("L7cp2", &M::L7cp2)
        .field("L8CP1", &M::L8CP1)
        .field("L8cp2", &M::L8cp2)
        .field("L6truckpos", &M::L6truckpos)
        .field("loaded2", &M::loaded2)
        .field("loaded3", &M::loaded3)
        .field("loaded4", &M::loaded4)
        .field("L6DummyCars", &M::L6DummyCars)
        .field("L7DummyCars", &M::L7DummyCars)
        .field("carb1", &M::carb1)
        .field("carb2", &M::carb2)
        .field("carb3", &M::carb3)
        .field("carb4", &M::carb4)
        .field("mat1", &M::mat1)
        .field("mat2", &M::mat2)
        .field("mat3", &M::mat3)
        .field("mat4", &M::mat4)
        .field("myCars", &M::myCars)
        .field("enemyCar", &M::enemyCar)
        .field("missionDialoge", &M::missionDialoge)
        .field("gamecontrols", &M::gamecontrols)
        .field("pauseButton", &M::pauseButton)
        .field("Timebar", &M::Timebar)
        .op("StartMission", &M::StartMission)
        .op("StartGamePlay", &M::StartGamePlay)
        .routine("mission", &M::mission)
        .shared("again", &M::again)
        .shared("isMissionStarted", &M::isMissionStarted);

    // dialogmission is all lowercase here but dialogMission in StartGameMission, so the two
    // strings cannot be swapped.
    types.type<Start_game_GGegone>("Start_game_GGegone")
        .field("dialogmission", &Start_game_GGegone::dialogmission)
        .field("animationstopbt", &Start_game_GGegone::animationstopbt)
        .op("stopstartanim", &Start_game_GGegone::stopstartanim);

    using S = StartGameMission;
    // MainCamerA2 has a capital A before the 2, in the string and the member alike. The two enemy
    // car sequences are registered as routines, while startGame is a plain call.
    types.type<S>("StartGameMission")
        .field("dialogMission", &S::dialogMission)
        .field("Controlls", &S::Controlls)
        .field("carPlayer", &S::carPlayer)
        .field("MainCamera1", &S::MainCamera1)
        .field("MainCamerA2", &S::MainCamerA2)
        .field("EnemyCar", &S::EnemyCar)
        .op("startGame", &S::startGame)
        .routine("enableEnemyCar", &S::enableEnemyCar)
        .routine("disableEnemyCar", &S::disableEnemyCar);

    // TellBriefing needs an entry because the start button is bound to it; the label needs none
    // beyond its field, as onCreate fills it.
    types.type<LevelBriefing>("LevelBriefing")
        .field("label", &LevelBriefing::label)
        .field("briefings", &LevelBriefing::briefings)
        .field("messenger", &LevelBriefing::messenger)
        .op("TellBriefing", &LevelBriefing::TellBriefing);
}

} // namespace sc
