/*
 * Moves a panel's key focus among its buttons and clicks the focused one. Enabling picks the
 * starting button before the group is shown to UiSystem; disabling clears the focus before it is
 * hidden.
 */
#include "platform/ui/UiFocusGroup.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"

namespace sc {

// Clears the old button's flag first, so focusing the same button again leaves it set.
void UiFocusGroup::focus(UiButton* b) {
    if (UiButton* old = focused.get()) old->focused = false;
    focused.reset(b);
    if (b) b->focused = true;
}

void UiFocusGroup::moveFocus(int step) {
    const int n = static_cast<int>(buttons.size());
    if (n == 0) return;
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (buttons[static_cast<size_t>(i)].get() == focused.get()) at = i;
    // With nothing focused, step 1 starts at index 0 and step -1 at the last button.
    if (at < 0) at = step > 0 ? -1 : 0;
    for (int k = 1; k <= n; ++k) {
        // The double modulo keeps the index in 0..n-1 for negative steps: with n = 3, -1 becomes
        // 2. If no button tried is clickable, the focus stays.
        UiButton* b = buttons[static_cast<size_t>(((at + step * k) % n + n) % n)].get();
        if (b && b->clickable()) return focus(b);
    }
}

void UiFocusGroup::pressFocused() {
    UiButton* b = focused.get();
    if (!b || !b->clickable()) return;
    b->press();
    b->release(true);
}

void UiFocusGroup::onEnable() {
    UiButton* start = defaultButton.get();
    if (!start && !buttons.empty()) start = buttons.front().get();
    focus(start);
    if (auto* ui = engine().system<UiSystem>()) ui->showFocusGroup(*this);
}

void UiFocusGroup::onDisable() {
    focus(nullptr);
    if (auto* ui = engine().system<UiSystem>()) ui->hideFocusGroup(*this);
}

} // namespace sc
