#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Rect.h"
#include "platform/core/Ref.h"
#include "platform/render/ScreenLayer.h"

namespace sc {

class UiButton;
class UiFocusGroup;
class UiScrollbar;

// Presses UI buttons from the pointer, at the start of each frame. A press goes to the topmost
// button under the pointer (the last in scene order) that is clickable and a raycast target;
// letting go releases that button, with a click only if the pointer is still over it. Keys
// press the buttons bound to them, and move and press the focus of the panel shown last.
//
// It also draws the elements over the 3D view, as a screen layer, in scene order: images in
// their colour and sprite (sliced, or filled horizontally, vertically or radially), texts in
// their alignment, buttons as their image tinted by the button's current colour, or with the
// built-in "button" look when the object has no image, a frame around the focused button, and
// scroll bars as their track and handle. A pointer press that hits no button takes hold of the
// topmost draggable scroll bar under it, which follows the pointer until it is let go.
//
// Scene order comes from the engine's UiLists, so neither drawing nor a press walks the scene.
class UiSystem : public EngineSystem, public ScreenLayer {
public:
    // The button a pointer press at this screen pixel would hit, or nullptr.
    UiButton* buttonAt(const Engine& engine, Vec2 pixel) const;
    // The button held down by the pointer, or nullptr.
    UiButton* pressedButton() const { return pressed_.get(); }
    // The scroll bar a pointer press at this screen pixel would take hold of, or nullptr.
    UiScrollbar* scrollbarAt(const Engine& engine, Vec2 pixel) const;

    void beginFrame(Engine& engine) override;
    int drawScreen(Engine& engine, ScreenPainter& painter) override;
    void textSizes(Engine& engine, int screenWidth, int screenHeight, std::vector<int>& pixels) override;

    // Focus groups say when their panel is shown and hidden; the last one shown has the keys.
    void showFocusGroup(UiFocusGroup& g);
    void hideFocusGroup(UiFocusGroup& g);
    UiFocusGroup* keyFocusGroup() const;

private:
    std::vector<Ref<UiFocusGroup>> focusGroups_;
    Ref<UiButton> pressed_;
    Ref<UiScrollbar> dragged_;
    std::vector<Ref<UiButton>> keyPressed_; // held down by their key
    std::vector<Rect> designRects_;         // this draw's, by UiLists group
};

// Gives the engine the UI kit's servers, each once: this one, drawn over the scene, the GUI
// pass's list (GuiSystem), drawn over the frame, and the note that progress was not saved.
void addUiSystems(Engine& engine);

} // namespace sc
