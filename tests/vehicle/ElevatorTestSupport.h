#pragma once
// The elevating car's fixture build (tests/data/elevator) in a test engine, with small stand-ins
// for the behaviours of other subsystems that the car, the goals and the camera shots call by
// name: the dialog controller, the follow camera and the vehicle manager.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/GoalTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "road/RoadTypes.h"
#include "vehicle/ElevatorTypes.h"
#include "vehicle/VehicleTypes.h"

namespace sc::test {

inline const std::filesystem::path kElevatorFixture = std::filesystem::path(STILTCAR_TEST_DATA) / "elevator";

// Answers to the dialog controller's operations: shows the dialog objects it is given, once for
// a success or a failure, and stops time as the game's own controller does (unless told not
// to). Counts every call, which is where the game's controller shows its end-of-play ads.
class DialogStandIn : public Behaviour {
public:
    Ref<GameObject> success, failed, gameover;
    bool diaCalled = false;
    bool stopsTime = true;
    int successCalls = 0, failedCalls = 0, gameOverCalls = 0;
    std::vector<double> successTimes; // game time of each Dia_Success

    void Dia_Success() {
        ++successCalls;
        successTimes.push_back(engine().time().time);
        open(success);
    }
    void Dia_Failed() {
        ++failedCalls;
        open(failed);
    }
    void Dia_GameOver() {
        ++gameOverCalls;
        if (GameObject* o = gameover.get()) o->setActive(true);
    }
    void Dia_Paused(bool) { engine().setTimeScale(0); }
    void Btn_Resume() { engine().setTimeScale(1); }
    unsigned needs() const override { return 0; }

private:
    void open(const Ref<GameObject>& dialog) {
        if (diaCalled) return;
        diaCalled = true;
        if (GameObject* o = dialog.get()) o->setActive(true);
        if (stopsTime) engine().setTimeScale(0);
    }
};

// The follow camera's fields that a camera shot sets.
class FollowStandIn : public Behaviour {
public:
    Ref<GameObject> target;
    float distance = 10, height = 5;
    unsigned needs() const override { return 0; }
};

class ManagerStandIn : public Behaviour {
public:
    int offCalls = 0;
    void selectoffvehicle() { ++offCalls; }
    unsigned needs() const override { return 0; }
};

inline void registerStandIns(TypeRegistry& types) {
    types.type<DialogStandIn>("PanelsHandler_GGegone")
        .field("success", &DialogStandIn::success)
        .field("failed", &DialogStandIn::failed)
        .field("gameover", &DialogStandIn::gameover)
        .field("diaCalled", &DialogStandIn::diaCalled)
        .field("successCalls", &DialogStandIn::successCalls)
        .field("gameOverCalls", &DialogStandIn::gameOverCalls)
        .op("Dia_Success", &DialogStandIn::Dia_Success)
        .op("Dia_Failed", &DialogStandIn::Dia_Failed)
        .op("Dia_GameOver", &DialogStandIn::Dia_GameOver)
        .op("Dia_Paused", &DialogStandIn::Dia_Paused)
        .op("Btn_Resume", &DialogStandIn::Btn_Resume);
    types.type<FollowStandIn>("SmoothFollow")
        .field("target", &FollowStandIn::target)
        .field("distance", &FollowStandIn::distance)
        .field("height", &FollowStandIn::height);
    types.type<ManagerStandIn>("VehicleManager").op("selectoffvehicle", &ManagerStandIn::selectoffvehicle);
}

// An engine that runs the fixture build: its build list, resources and the templates of the game.
class ElevatorWorld : public ::testing::Test {
protected:
    ElevatorWorld() : engine(log) {
        installPlatform(engine);
        log.setEcho(false);
        registerElevatorTypes(engine.types());
        registerVehicleEffects(engine.types());
        registerGoalTypes(engine.types());
        registerRoadTypes(engine.types());
        registerStandIns(engine.types());
        const BuildSettings s = loadBuildSettings(kElevatorFixture / "build-settings.json");
        engine.time().fixedDeltaTime = static_cast<float>(s.fixedTimestep);
        engine.setAssetRoot(s.assetRoot);
        engine.resources().load(s.assetRoot);
        engine.setBuildList(loadBuildList(s.buildList, s.assetRoot));
    }
    ~ElevatorWorld() override { engine.setTimeScale(1); }

    // Builds the scene; its behaviours start in the first frame.
    void load(const std::string& scene) { engine.loadSceneNow(engine.sceneIndexOf(scene)); }
    GameObject& find(const std::string& path) {
        GameObject* o = engine.findAny(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T> T& get(const std::string& path) {
        T* c = find(path).get<T>();
        if (!c) throw std::runtime_error(path + " lacks the component asked for");
        return *c;
    }
    DialogStandIn& dialogs() { return get<DialogStandIn>("Main Camera"); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    // Runs frames until `done` holds, at most `limit`; returns how many ran.
    template <class F> int framesUntil(int limit, F done) {
        int n = 0;
        while (n < limit && !done()) {
            engine.frame();
            ++n;
        }
        return n;
    }
    std::vector<std::string> errors() const { return log.errors(); }

    Log log;
    Engine engine;
};

} // namespace sc::test
