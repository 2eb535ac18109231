#pragma once
#include <map>
#include <set>
#include <string>

#include "platform/core/Component.h"

namespace sc {

// A state machine's current state and its parameters, without the states' contents: the
// game switches it on and off, sets parameters and plays states by name.
class Animator : public Component {
public:
    std::string currentState;

    void play(const std::string& state) { currentState = state; }

    void setBool(const std::string& name, bool v) { bools_[name] = v; }
    void setInt(const std::string& name, int v) { ints_[name] = v; }
    void setFloat(const std::string& name, float v) { floats_[name] = v; }
    void setTrigger(const std::string& name) { triggers_.insert(name); }
    void resetTrigger(const std::string& name) { triggers_.erase(name); }
    // Parameters never set read as false, 0 and 0.
    bool getBool(const std::string& name) const;
    int getInt(const std::string& name) const;
    float getFloat(const std::string& name) const;
    bool isTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }

    unsigned needs() const override { return 0; }

private:
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::set<std::string, std::less<>> triggers_;
};

} // namespace sc
