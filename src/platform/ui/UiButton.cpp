/*
 * Keeps a button's pressed state and calls its bound operations. A press must come before a
 * release has any effect, and the state changes before the operations run, so a nested press or
 * release sees the new state.
 */
#include "platform/ui/UiButton.h"

#include "platform/core/Engine.h"

namespace sc {

bool UiButton::clickable() const { return interactable && live(); }

void UiButton::press() {
    if (pressed_ || !clickable()) return;
    pressed_ = true;
    fire(onPress, "onPress");
}

void UiButton::release(bool click) {
    if (!pressed_) return;
    pressed_ = false;
    fire(onRelease, "onRelease");
    if (click) fire(onClick, "onClick");
}

Color UiButton::currentColor() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

// With the state cleared here, a later release() fires nothing.
void UiButton::onDisable() {
    pressed_ = false;
    UiElement::onDisable();
}

void UiButton::fire(const std::vector<OpBinding>& bindings, const char* event) {
    // A copy: a called operation may change this button's bindings.
    const std::vector<OpBinding> calls = bindings;
    const std::string caller = "UiButton on " + object().path() + " " + event;
    for (const OpBinding& b : calls) callBinding(engine(), b, caller);
}

} // namespace sc
