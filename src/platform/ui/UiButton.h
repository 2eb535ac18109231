#pragma once
#include <vector>

#include "platform/core/OpBinding.h"
#include "platform/ui/UiElement.h"

namespace sc {

// A button: press and release call operations by name on behaviours (onPress when it goes
// down, onRelease when it comes up, then onClick when it was let go over the button). The
// engine's UiSystem presses it from the pointer; play scripts call press/release directly.
class UiButton : public UiElement {
public:
    bool interactable = true;
    std::vector<OpBinding> onPress, onRelease, onClick;
    // A keyboard key (or the game-pad button mapped to it) that works the button too; "" for none.
    std::string key;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The frame drawn round the button while it has the keys' focus (see UiFocusGroup).
    Color focusColor{1, 0.85f, 0.2f, 1};
    bool focused = false;

    // Live (enabled, object active in the hierarchy) and interactable.
    bool clickable() const;
    // Runs onPress; nothing when it is not clickable or already pressed.
    void press();
    // Runs onRelease, then onClick if `click`; nothing when it was not pressed. A button that
    // stops being live while pressed is let go silently.
    void release(bool click = true);
    bool pressed() const { return pressed_; }
    // The tint the button shows now.
    Color currentColor() const;

    void onDisable() override;

private:
    void fire(const std::vector<OpBinding>& bindings, const char* event);
    bool pressed_ = false;
};

} // namespace sc
