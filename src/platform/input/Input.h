#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace sc {

// Input as the game reads it. Devices and play scripts queue changes; they take effect together
// at the start of the next frame, so one frame sees one consistent state.
//
// Keys are named: "Escape", "Space", "Return", "Tab", "PageUp", "PageDown", "Left", "Right",
// "Up", "Down", "A" to "Z", "0" to "9", "F1" to "F12", "LeftShift", "LeftControl". Escape is
// also the device's Back key.
//
// An engine service: it applies the queue as each frame begins, ahead of the other systems.
class Input : public EngineSystem {
public:
    // The engine's input; one is added the first time it is asked for.
    static Input& of(Engine& engine);

    // ---- the device / script side -------------------------------------------------------
    void queueKey(std::string_view key, bool down);
    void queuePointerMove(Vec2 pixels);
    void queuePointerButton(bool down);
    // Holds a named axis at a value until cleared (the play script's `axis`).
    void holdAxis(std::string_view name, float value);
    void releaseAxis(std::string_view name);
    // A game pad's stick, added to the keys' value.
    void setDeviceAxis(std::string_view name, float value);
    void setAccelerometer(Vec3 g) { pendingAccel_ = g; }

    static bool isKnownKey(std::string_view key);

    // Applies what was queued; called by the engine at the start of a frame.
    void beginFrame(float unscaledDt);
    void beginFrame(Engine& engine) override;

    // ---- the game side --------------------------------------------------------------------
    bool keyDown(std::string_view key) const { return wentDown_.count(std::string(key)) != 0; }
    bool keyUp(std::string_view key) const { return wentUp_.count(std::string(key)) != 0; }
    bool key(std::string_view key) const { return held_.count(std::string(key)) != 0; }
    bool anyKeyDown() const { return !wentDown_.empty(); }

    Vec2 pointer() const { return pointer_; }
    bool pointerDown() const { return pointerWentDown_; }
    bool pointerUp() const { return pointerWentUp_; }
    bool pointerHeld() const { return pointerHeld_; }

    // Named axes "Horizontal" and "Vertical": smoothed and raw, -1..1.
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;

    Vec3 acceleration() const { return accel_; }

    // How many input events arrived in this frame (each gets its own GUI event).
    int eventCount() const { return eventCount_; }

    struct Event {
        enum Kind { Key, Move, Button } kind;
        std::string key;
        bool down = false;
        Vec2 pos{0};
    };
    // While kept, the events this frame applied, in their order (a recorded run reads them).
    void keepFrameEvents(bool keep) { keepEvents_ = keep; }
    const std::vector<Event>& frameEvents() const { return frameEvents_; }
    // A pad stick or a held axis moved this axis, not only keys.
    bool axisBeyondKeys(std::string_view name) const;

private:
    float rawFromDevices(const std::string& name) const;

    std::vector<Event> queue_, frameEvents_;
    bool keepEvents_ = false;
    std::set<std::string> held_, wentDown_, wentUp_;
    Vec2 pointer_{0};
    bool pointerHeld_ = false, pointerWentDown_ = false, pointerWentUp_ = false;
    std::map<std::string, float, std::less<>> holds_, device_, smoothed_, raw_;
    Vec3 accel_{0, -1, 0}, pendingAccel_{0, -1, 0};
    int eventCount_ = 0;
};

} // namespace sc
