/*
 * Hands timed sequences and timed calls to the engine, with this behaviour as their owner; the
 * class itself keeps no record of them. Names are passed along so that sequences and calls can
 * later be stopped by name.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"

namespace sc {

void Behaviour::startRoutine(Routine r) { engine().startRoutine(*this, std::move(r)); }

void Behaviour::startRoutine(std::string_view name, const OpArg& arg) {
    const RoutineInfo* info = type().routine(name);
    if (!info) {
        engine().log().error(object().path() + ": " + type().name + " has no timed sequence \"" + std::string(name) + "\"");
        return;
    }
    Routine r;
    // If the start function gives no routine, r stays empty and nothing is handed to the engine.
    engine().guarded(*this, "starting a timed sequence", [&] { r = info->start(*this, arg); });
    if (r) engine().startRoutine(*this, std::move(r), name);
}

void Behaviour::stopRoutine(std::string_view name) {
    // An empty name does nothing here; ending all sequences takes stopAllRoutines.
    if (!name.empty()) engine().stopRoutines(*this, name);
}

void Behaviour::stopAllRoutines() { engine().stopRoutines(*this); }

// The -1 stands where invokeRepeating passes its period, and marks a call that does not repeat.
void Behaviour::invoke(std::string_view name, float delay) { engine().addTimer(*this, name, delay, -1); }

void Behaviour::invokeRepeating(std::string_view name, float delay, float period) {
    engine().addTimer(*this, name, delay, period);
}

void Behaviour::cancelInvoke() { engine().cancelTimers(*this); }

void Behaviour::cancelInvoke(std::string_view name) {
    if (!name.empty()) engine().cancelTimers(*this, name);
}

bool Behaviour::isInvoking(std::string_view name) const { return engine().hasTimer(*this, name); }

float Behaviour::deltaTime() const { return engine().time().delta(); }

} // namespace sc
