#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/OpArg.h"
#include "platform/core/Routine.h"

namespace sc {

// A game behaviour: a component that can also run timed sequences and timed calls by name.
class Behaviour : public Component {
public:
    // Runs the sequence's first steps at once, up to its first wait. On an inactive object it
    // logs an error and does nothing.
    void startRoutine(Routine r);
    // Starts a sequence registered under `name`.
    void startRoutine(std::string_view name, const OpArg& arg = {});
    // Stops the sequences started by that name.
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // Calls the operation `name` after `delay` seconds of game time.
    void invoke(std::string_view name, float delay);
    // Calls it after `delay`, then every `period` seconds of game time.
    void invokeRepeating(std::string_view name, float delay, float period);
    void cancelInvoke();
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name = {}) const;

    // The frame time: the fixed step inside physics-step handlers.
    float deltaTime() const;
};

} // namespace sc
