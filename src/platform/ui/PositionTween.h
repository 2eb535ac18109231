#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sc {

// Moves its object from `from` to `to`, starting over each time it is enabled. On an object
// with a UI element it moves the anchored position; on any other object the local x and y
// (z stays).
class PositionTween : public Component {
public:
    enum class Style { Once, Loop, PingPong };

    Vec2 from{0.0f};
    Vec2 to{0.0f};
    float duration = 1; // seconds for one way
    float delay = 0;    // seconds at `from` before it moves
    Style style = Style::Once;
    // Runs on real time, so that it plays in a paused game (a dialog's entrance).
    bool ignoreTimeScale = false;

    // Starts over from `from`.
    void play();
    // A Once tween that has reached `to`.
    bool finished() const;
    float elapsed() const { return elapsed_; }
    // How far along the way it is now, 0..1.
    float progress() const;

    void onEnable() override { play(); }
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void apply();
    float elapsed_ = 0;
};

} // namespace sc
