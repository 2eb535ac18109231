/*
 * Runs a car's raise and lower as timed sequences over movers that sit on other objects. A command
 * passes only in the matching resting state, then records the press time and starts its sequences;
 * the last of these to finish sets the new resting state and brings back the other button. motion_
 * is therefore the gate for commands, and pressedAt_ lets completeMotion work out what is left
 * when the car is switched off midway. Empty references are skipped, so a car that lacks a part
 * still goes through the whole motion.
 */
#include "vehicle/ElevatorScript_GGegone.h"

#include <algorithm>
#include <string>

#include "platform/physics/CapsuleCollider.h"
#include "platform/core/Engine.h"
#include "vehicle/LeftTyreScript.h"
#include "vehicle/LerpTwo.h"
#include "vehicle/RightTyreScript.h"
#include "vehicle/SitDownLerp.h"
#include "vehicle/SitDownRightTyres.h"
#include "vehicle/SitDownleftTyres.h"

namespace sc {

namespace {

constexpr double kBodyTime = 1.4;    // the body moves from the press until then
// Must stay above kBodyTime: the wheel movers are switched on at one and off at the other, and
// completeMotion clamps to the difference.
constexpr double kWheelsDone = 1.95; // the wheels move from kBodyTime until then
// Must stay above kWheelsDone - kBodyTime (0.55 s). The button sequence also sets the resting
// state, so a shorter delay would accept a new command while the old one's wheel sequence is still
// waiting.
constexpr double kButtonDelay = 1.6; // after kBodyTime, the other button comes back

// Null both when the reference is empty and when the part does not carry this mover, so callers
// need one test for either case.
template <class M>
M* moverOn(const Ref<GameObject>& part) {
    GameObject* o = part.get();
    return o ? o->get<M>() : nullptr;
}

template <class M>
void enable(const Ref<GameObject>& part, bool on) {
    if (M* m = moverOn<M>(part)) m->setEnabled(on);
}

// Moves a part as far as its mover would have taken it in `seconds`.
template <class M>
void travel(const Ref<GameObject>& part, double seconds) {
    if (M* m = moverOn<M>(part); m && seconds > 0) m->advance(static_cast<float>(seconds));
}

// An object already marked for destruction is left alone, as the shared buttons may be going while
// the car is switched off.
void show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get(); g && !g->destroyPending()) g->setActive(shown);
}

} // namespace

// Points at the member references themselves, so the result is good only while this script exists.
std::array<const Ref<GameObject>*, 4> ElevatorScript_GGegone::legs() const {
    return {&CylinderLeftFront, &CylinderLeftRear, &CylinderRightFront, &CylinderRightRear};
}

// StandUp and SitDown are left out: only the car being driven holds the shared HUD buttons.
void ElevatorScript_GGegone::reportMissingParts() const {
    // Tests only that each reference is set; a part that is set but lacks its mover is passed over
    // silently by enable and travel.
    struct Part {
        const char* name;
        const Ref<GameObject>* ref;
    };
    const Part parts[] = {{"LerpScript", &LerpScript},   {"RightTyres", &RightTyres},
                          {"LeftTyre", &LeftTyre},       {"Right_Front", &Right_Front},
                          {"Right_Rear", &Right_Rear},   {"WheelFR", &WheelFR},
                          {"WheelRR", &WheelRR},         {"Left_Front", &Left_Front},
                          {"Left_Rear", &Left_Rear},     {"WheelFL", &WheelFL},
                          {"WheelRL", &WheelRL},         {"CylinderLeftFront", &CylinderLeftFront},
                          {"CylinderLeftRear", &CylinderLeftRear}, {"CylinderRightFront", &CylinderRightFront},
                          {"CylinderRightRear", &CylinderRightRear}};
    std::string missing;
    for (const Part& p : parts)
        if (!*p.ref) missing += std::string(missing.empty() ? "" : ", ") + p.name;
    if (!missing.empty())
        engine().log().error(object().path() + ": ElevatorScript_GGegone: not set: " + missing +
                             "; those parts will not move or show");
}

void ElevatorScript_GGegone::showLegs(bool shown) {
    for (const Ref<GameObject>* leg : legs()) show(*leg, shown);
}

// A trigger collider lets bodies through, so solid is the inverse of isTrigger. A leg without a
// capsule is skipped.
void ElevatorScript_GGegone::legsSolid(bool solid) {
    for (const Ref<GameObject>* leg : legs())
        if (GameObject* o = leg->get())
            if (auto* capsule = o->get<CapsuleCollider>()) capsule->isTrigger = !solid;
}

// Right-hand parts carry RightTyreScript and left-hand parts LeftTyreScript. A part added here
// must also go into lowerWheelMovers, setUp and the lists in completeMotion, or it will not keep
// step with the rest.
void ElevatorScript_GGegone::raiseWheelMovers(bool on) {
    enable<RightTyreScript>(RightTyres, on);
    enable<LeftTyreScript>(LeftTyre, on);
    for (auto* part : {&Right_Front, &Right_Rear, &WheelFR, &WheelRR}) enable<RightTyreScript>(*part, on);
    for (auto* part : {&Left_Front, &Left_Rear, &WheelFL, &WheelRL}) enable<LeftTyreScript>(*part, on);
}

void ElevatorScript_GGegone::lowerWheelMovers(bool on) {
    enable<SitDownRightTyres>(RightTyres, on);
    enable<SitDownleftTyres>(LeftTyre, on);
    for (auto* part : {&Right_Front, &Right_Rear, &WheelFR, &WheelRR}) enable<SitDownRightTyres>(*part, on);
    for (auto* part : {&Left_Front, &Left_Rear, &WheelFL, &WheelRL}) enable<SitDownleftTyres>(*part, on);
}

// Called from onStart and from both commands, whichever comes first. The flag matters: a second
// pass during a raise would hide the legs and stop the body.
void ElevatorScript_GGegone::setUp() {
    if (setUp_) return;
    setUp_ = true;
    reportMissingParts();
    showLegs(false);
    enable<LerpTwo>(LerpScript, false);
    enable<RightTyreScript>(RightTyres, false);
    enable<SitDownRightTyres>(RightTyres, false);
    enable<LeftTyreScript>(LeftTyre, false);
    enable<SitDownleftTyres>(LeftTyre, false);
    const auto right = {&Right_Front, &Right_Rear, &WheelFR, &WheelRR};
    const auto left = {&Left_Front, &Left_Rear, &WheelFL, &WheelRL};
    for (auto* part : right) enable<RightTyreScript>(*part, false);
    for (auto* part : right) enable<SitDownRightTyres>(*part, false);
    for (auto* part : left) enable<LeftTyreScript>(*part, false);
    for (auto* part : left) enable<SitDownleftTyres>(*part, false);
}

void ElevatorScript_GGegone::onStart() { setUp(); }

// ---- raise ------------------------------------------------------------------------------------

void ElevatorScript_GGegone::bodyUp() {
    // The shared HUD buttons reach every player car; only the one in play moves.
    if (!object().activeInHierarchy()) return;
    setUp();
    if (motion_ != Motion::Lowered) return;
    motion_ = Motion::Rising;
    pressedAt_ = engine().time().time;
    showLegs(true);
    enable<LerpTwo>(LerpScript, true);
    // Both sequences count from the press, so the wheels move for 1.95 - 1.4 = 0.55 s.
    startRoutine(disableLeftTyre());
    startRoutine(disableLerp());
    show(StandUp, false);
}

Routine ElevatorScript_GGegone::disableLerp() {
    co_await waitSeconds(kBodyTime);
    enable<LerpTwo>(LerpScript, false);
    raiseWheelMovers(true);
    legsSolid(true);
    // Chained rather than started at the press, so its delay adds to the time already waited: 1.4
    // + 1.6 = 3.0 s.
    startRoutine(showeSitDownButton());
}

Routine ElevatorScript_GGegone::disableLeftTyre() {
    co_await waitSeconds(kWheelsDone);
    raiseWheelMovers(false);
}

Routine ElevatorScript_GGegone::showeSitDownButton() {
    co_await waitSeconds(kButtonDelay);
    show(SitDown, true);
    // Set together with the button, not when the wheels stop, so a key press between 1.95 s and
    // 3.0 s is still refused by sitDown.
    motion_ = Motion::Raised;
}

// ---- lower ------------------------------------------------------------------------------------

void ElevatorScript_GGegone::sitDown() {
    // The shared HUD buttons reach every player car; only the one in play moves.
    if (!object().activeInHierarchy()) return;
    setUp();
    if (motion_ != Motion::Raised) return;
    motion_ = Motion::Lowering;
    pressedAt_ = engine().time().time;
    // Done before the body starts down, so the leg colliders do not hold it up.
    legsSolid(false);
    enable<SitDownLerp>(LerpScript, true);
    startRoutine(sitDownTyres());
    startRoutine(disableSitownTyers());
    startRoutine(sitDownCarBody());
    show(SitDown, false);
}

Routine ElevatorScript_GGegone::sitDownTyres() {
    co_await waitSeconds(kBodyTime);
    enable<SitDownLerp>(LerpScript, false);
    lowerWheelMovers(true);
}

// Waits as long as sitDownTyres, but carries the chain that ends the motion: without it the state
// would stay Lowering and both commands would be refused.
Routine ElevatorScript_GGegone::sitDownCarBody() {
    co_await waitSeconds(kBodyTime);
    legsSolid(false);
    startRoutine(showStandUpButton());
}

Routine ElevatorScript_GGegone::disableSitownTyers() {
    co_await waitSeconds(kWheelsDone);
    enable<SitDownLerp>(LerpScript, false);
    lowerWheelMovers(false);
    // The legs stay visible until the wheels have drawn in.
    showLegs(false);
}

Routine ElevatorScript_GGegone::showStandUpButton() {
    co_await waitSeconds(kButtonDelay);
    show(StandUp, true);
    motion_ = Motion::Lowered;
}

// ---- switched off half-way ------------------------------------------------------------------

void ElevatorScript_GGegone::onDisable() {
    // Disabling the behaviour alone lets its sequences run on; a car switched off loses them, so
    // its motion is finished here. A car being destroyed (or its scene unloading) is left alone.
    if (!enabled() || object().destroyPending()) return;
    // Rising and Lowering last until the button returns, so a car switched off at 2.5 s, with its
    // movers already stopped, still gets its button and resting state here.
    if (motion_ == Motion::Rising || motion_ == Motion::Lowering) completeMotion();
}

void ElevatorScript_GGegone::completeMotion() {
    // Comes first, so that no waiting sequence can switch a mover or change the state after the
    // motion has been completed.
    stopAllRoutines();
    const double elapsed = engine().time().time - pressedAt_;
    const double bodyLeft = std::max(0.0, kBodyTime - elapsed);
    // The wheel time still to run, between 0 and 0.55 s. Switched off at 0.5 s, the body has 0.9 s
    // left and the wheels the full 0.55 s; at 1.6 s the body has none and the wheels 0.55 - 0.2 =
    // 0.35 s.
    const double wheelsLeft = (kWheelsDone - kBodyTime) - std::clamp(elapsed - kBodyTime, 0.0, kWheelsDone - kBodyTime);
    const bool raising = motion_ == Motion::Rising;
    const auto right = {&RightTyres, &Right_Front, &Right_Rear, &WheelFR, &WheelRR};
    const auto left = {&LeftTyre, &Left_Front, &Left_Rear, &WheelFL, &WheelRL};
    if (raising) {
        travel<LerpTwo>(LerpScript, bodyLeft);
        for (auto* part : right) travel<RightTyreScript>(*part, wheelsLeft);
        for (auto* part : left) travel<LeftTyreScript>(*part, wheelsLeft);
    } else {
        travel<SitDownLerp>(LerpScript, bodyLeft);
        for (auto* part : right) travel<SitDownRightTyres>(*part, wheelsLeft);
        for (auto* part : left) travel<SitDownleftTyres>(*part, wheelsLeft);
    }
    // The movers of both directions go off, so none carries on when the car is switched on again.
    enable<LerpTwo>(LerpScript, false);
    enable<SitDownLerp>(LerpScript, false);
    raiseWheelMovers(false);
    lowerWheelMovers(false);
    legsSolid(raising);
    showLegs(raising);
    motion_ = raising ? Motion::Raised : Motion::Lowered;
    show(raising ? SitDown : StandUp, true);
}

} // namespace sc
