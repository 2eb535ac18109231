#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sc {

class UiButton;

// Lets keys and a game pad reach the buttons of a panel (a dialog, a menu) without a pointer.
// While the panel is shown, the arrow keys (the pad's d-pad) move the focus along `buttons`,
// passing over hidden or disabled ones, and Return or Space (the pad's Start and A) press the
// focused button. The panel shown last has the keys; when it is shown, the focus goes to
// `defaultButton` (the first button when that is empty). The focused button draws a frame.
class UiFocusGroup : public Component {
public:
    std::vector<Ref<UiButton>> buttons;
    Ref<UiButton> defaultButton;
    Ref<UiButton> focused;
    // While it has the keys, buttons outside its object (bound to a key of their own) do not
    // see them: a card over the game takes every key.
    bool modal = false;

    // Moves the focus by `step` buttons along the list (wrapping), over unclickable ones.
    void moveFocus(int step);
    // Presses and releases the focused button (a click), when it can be clicked.
    void pressFocused();

    void onEnable() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }

private:
    void focus(UiButton* b);
};

} // namespace sc
