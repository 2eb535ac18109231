/*
 * Turns queued key and pointer events into the state the game reads during one frame. The queue
 * functions only append; beginFrame replays the events in order into the held keys, the down and
 * up edges and the pointer, then works out the two named axes from what is held by then. Axis
 * holds and pad values are stored at once, but axis and axisRaw show them only after the next
 * beginFrame.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace sc {

namespace {

constexpr float kAxisSpeed = 3.0f; // units per second towards the raw value

} // namespace

Input& Input::of(Engine& engine) {
    if (Input* in = engine.service<Input>()) return *in;
    return engine.addService(std::make_unique<Input>());
}

void Input::beginFrame(Engine& engine) {
    // Unscaled time, so the axes ease at the same pace whatever the game's time scale. This call
    // also sets eventCount_, so it has to come before the count is handed on.
    beginFrame(engine.time().unscaledDeltaTime);
    engine.setGuiInputEvents(eventCount_);
}

bool Input::isKnownKey(std::string_view k) {
    // Built once, on the first call; std::less<> lets a string_view be looked up without making a
    // string.
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> s = {"Escape", "Space", "Return", "Tab", "Backspace", "PageUp",
                                                "PageDown", "Left", "Right", "Up", "Down", "LeftShift",
                                                "RightShift", "LeftControl", "RightControl", "Home", "End"};
        for (char c = 'A'; c <= 'Z'; ++c) s.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) s.insert(std::string(1, c));
        for (int i = 1; i <= 12; ++i) s.insert("F" + std::to_string(i));
        return s;
    }();
    return names.count(k) != 0;
}

void Input::queueKey(std::string_view key, bool down) { queue_.push_back({Event::Key, std::string(key), down, {}}); }
void Input::queuePointerMove(Vec2 p) { queue_.push_back({Event::Move, {}, false, p}); }
void Input::queuePointerButton(bool down) { queue_.push_back({Event::Button, {}, down, {}}); }

void Input::holdAxis(std::string_view name, float value) { holds_[std::string(name)] = std::clamp(value, -1.0f, 1.0f); }
void Input::releaseAxis(std::string_view name) {
    if (auto it = holds_.find(name); it != holds_.end()) holds_.erase(it);
}
void Input::setDeviceAxis(std::string_view name, float value) { device_[std::string(name)] = std::clamp(value, -1.0f, 1.0f); }

float Input::rawFromDevices(const std::string& name) const {
    // A held axis replaces the pad and the keys outright instead of adding to them.
    if (auto it = holds_.find(name); it != holds_.end()) return it->second;
    float v = 0;
    if (auto it = device_.find(name); it != device_.end()) v = it->second;
    auto held = [&](const char* k) { return held_.count(k) ? 1.0f : 0.0f; };
    // Opposite keys cancel out. A pad at 0.5 with Right held makes 1.5, which the clamp below
    // brings back to 1.
    if (name == "Horizontal") v += held("Right") + held("D") - held("Left") - held("A");
    if (name == "Vertical") v += held("Up") + held("W") - held("Down") - held("S");
    return std::clamp(v, -1.0f, 1.0f);
}

void Input::beginFrame(float dt) {
    wentDown_.clear();
    wentUp_.clear();
    pointerWentDown_ = pointerWentUp_ = false;
    eventCount_ = static_cast<int>(queue_.size());
    for (auto& e : queue_) {
        switch (e.kind) {
        case Event::Key:
            if (e.down) {
                // Only a change of state makes an edge, so a repeated down while the key is held
                // is ignored. Down and up queued in one frame set both edges and leave the key not
                // held.
                if (held_.insert(e.key).second) wentDown_.insert(e.key);
            } else if (held_.erase(e.key)) {
                wentUp_.insert(e.key);
            }
            break;
        case Event::Move: pointer_ = e.pos; break;
        case Event::Button:
            if (e.down && !pointerHeld_) pointerHeld_ = pointerWentDown_ = true;
            else if (!e.down && pointerHeld_) pointerHeld_ = false, pointerWentUp_ = true;
            break;
        }
    }
    if (keepEvents_) frameEvents_.swap(queue_);
    queue_.clear();
    accel_ = pendingAccel_;

    for (const char* name : {"Horizontal", "Vertical"}) {
        const float raw = rawFromDevices(name);
        float& s = smoothed_[name];
        raw_[name] = raw;
        if (raw * s < 0) s = 0; // reversing snaps through zero
        const float step = kAxisSpeed * dt;
        // Landing on raw within the last step avoids swinging around it. At 0.02 s a step is 0.06,
        // so 0 to 1 takes 17 frames.
        if (std::fabs(raw - s) <= step) s = raw;
        else s += raw > s ? step : -step;
    }
}

bool Input::axisBeyondKeys(std::string_view name) const {
    if (holds_.find(name) != holds_.end()) return true;
    auto it = device_.find(name);
    return it != device_.end() && it->second != 0;
}

float Input::axis(std::string_view name) const {
    auto it = smoothed_.find(name);
    return it == smoothed_.end() ? 0.0f : it->second;
}

float Input::axisRaw(std::string_view name) const {
    auto it = raw_.find(name);
    return it == raw_.end() ? 0.0f : it->second;
}

} // namespace sc
