/*
 * Turns pointer and key input into presses, releases, focus moves and scroll bar drags, and paints
 * the live elements. Each frame beginFrame() handles the focus keys first, then the pointer, then
 * the keys bound to buttons, so a later step sees what an earlier one changed. What is held
 * carries over between frames in references to the pressed button, the dragged bar and the
 * key-pressed buttons. Hit tests and drawing both read UiLists after updating it: hits search from
 * the end and drawing runs from the start, so what is painted last is hit first.
 */
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <cstdint>

#include "platform/input/Input.h"
#include "platform/ui/GuiSystem.h"
#include "platform/ui/SaveNote.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFocusGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLists.h"
#include "platform/ui/UiScrollbar.h"
#include "platform/ui/UiText.h"

namespace sc {

namespace {

// Multiplies each channel, so white leaves a colour as it is and an alpha of 0.5 halves its
// opacity.
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Font size 14 at scale 1.5 gives 21 pixels; tiny scales still give at least 1. textSizes() and
// drawScreen() share this, so the sizes announced are the sizes drawn.
int textPixels(const UiText& t, float scale) { return std::max(1, static_cast<int>(std::lround(float(t.fontSize) * scale))); }

} // namespace

// Each system is looked up before it is made, so one the engine already has is used again.
void addUiSystems(Engine& engine) {
    ScreenLayers& layers = ScreenLayers::of(engine);
    UiSystem* ui = engine.system<UiSystem>();
    if (!ui) ui = &engine.addSystem(std::make_unique<UiSystem>());
    GuiSystem* gui = engine.system<GuiSystem>();
    if (!gui) gui = &engine.addSystem(std::make_unique<GuiSystem>());
    if (!engine.system<SaveNote>()) engine.addSystem(std::make_unique<SaveNote>());
    layers.add(*ui, ScreenLayers::Stage::OverScene);
    layers.add(*gui, ScreenLayers::Stage::OverFrame);
}

// Pointer hits go to the topmost element: the last in scene order.
UiButton* UiSystem::buttonAt(const Engine& engine, Vec2 pixel) const {
    // The engine is const here, so the lists are only looked up, not made; without them there is
    // nothing to hit.
    UiLists* lists = engine.service<UiLists>();
    if (!lists) return nullptr;
    lists->update(engine);
    const std::vector<UiButton*>& buttons = lists->buttons();
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if (UiButton* b = *it; b->raycastTarget && b->clickable() && b->screenRect(engine).contains(pixel)) return b;
    return nullptr;
}

UiScrollbar* UiSystem::scrollbarAt(const Engine& engine, Vec2 pixel) const {
    UiLists* lists = engine.service<UiLists>();
    if (!lists) return nullptr;
    lists->update(engine);
    const std::vector<UiScrollbar*>& bars = lists->scrollbars();
    for (auto it = bars.rbegin(); it != bars.rend(); ++it)
        if (UiScrollbar* b = *it; b->raycastTarget && b->draggable() && b->screenRect(engine).contains(pixel)) return b;
    return nullptr;
}

// Taking the group out first keeps it in the list once and moves it to the end: with A and B
// shown, showing A again gives B, A, and A has the keys.
void UiSystem::showFocusGroup(UiFocusGroup& g) {
    hideFocusGroup(g);
    focusGroups_.emplace_back(&g);
}

void UiSystem::hideFocusGroup(UiFocusGroup& g) {
    // References whose group is gone are dropped along the way.
    std::erase_if(focusGroups_, [&](const Ref<UiFocusGroup>& r) { return !r || r.get() == &g; });
}

// Groups that are not live are passed over but stay in the list, so one that goes live again gets
// its old turn back.
UiFocusGroup* UiSystem::keyFocusGroup() const {
    for (auto it = focusGroups_.rbegin(); it != focusGroups_.rend(); ++it)
        if (UiFocusGroup* g = it->get(); g && g->live()) return g;
    return nullptr;
}

void UiSystem::beginFrame(Engine& engine) {
    const Input& in = Input::of(engine);
    // The focus moves or presses first, once a frame: a press that opens another panel leaves
    // the new panel's focus for the next key.
    if (in.anyKeyDown())
        if (UiFocusGroup* g = keyFocusGroup()) {
            if (in.keyDown("Up") || in.keyDown("Left")) g->moveFocus(-1);
            else if (in.keyDown("Down") || in.keyDown("Right")) g->moveFocus(1);
            else if (in.keyDown("Return") || in.keyDown("Space")) g->pressFocused();
        }
    if (in.pointerDown()) {
        // A press without a release seen before it (focus lost): let the old one go first.
        if (UiButton* old = pressed_.get()) {
            // Emptied before the release, so pressedButton() already returns nullptr while the
            // release runs.
            pressed_.reset();
            old->release(false);
        }
        dragged_.reset();
        if (UiButton* b = buttonAt(engine, in.pointer())) {
            pressed_.reset(b);
            b->press();
        } else if (UiScrollbar* bar = scrollbarAt(engine, in.pointer())) {
            dragged_.reset(bar);
        }
    }
    // This also runs in the frame of the press, so the handle's middle jumps to the pointer at
    // once, as far as the track allows. The frame of the release still moves it before letting go,
    // and a release that was missed ends the drag because the pointer is no longer held.
    if (UiScrollbar* bar = dragged_.get()) {
        if (bar->draggable() && (in.pointerHeld() || in.pointerUp() || in.pointerDown()))
            bar->setValue(bar->valueAt(engine, in.pointer()));
        if (!bar->draggable() || in.pointerUp() || !in.pointerHeld()) dragged_.reset();
    }
    if (in.pointerUp()) {
        if (UiButton* b = pressed_.get()) {
            pressed_.reset();
            // Only the button's own rectangle is tested, not whether another element now lies
            // above it.
            const bool over = b->clickable() && b->screenRect(engine).contains(in.pointer());
            b->release(over);
        }
    }

    // Keys let go of what they hold, then press the shown, interactable buttons bound to them.
    std::erase_if(keyPressed_, [&](Ref<UiButton>& ref) {
        UiButton* b = ref.get();
        if (!b || !b->pressed()) return true;
        if (!in.keyUp(b->key)) return false;
        b->release(b->clickable());
        return true;
    });
    if (in.anyKeyDown()) {
        // The group is asked for again because the focus keys and the pointer above may have shown
        // or hidden a panel. When it is modal, only buttons on its object or below it answer to
        // their keys; otherwise the filter is off.
        const UiFocusGroup* top = keyFocusGroup();
        const GameObject* only = top && top->modal ? &top->object() : nullptr;
        auto inside = [only](const GameObject& o) {
            for (const GameObject* p = &o; p; p = p->parent())
                if (p == only) return true;
            return false;
        };
        // The buttons shown as the key went down: one that a press shows now waits for the next.
        UiLists& lists = UiLists::of(engine);
        lists.update(engine);
        const std::vector<UiButton*>& buttons = lists.buttons();
        const std::uint64_t destructions = engine.destructions();
        // The loop goes on after a press, so several buttons bound to the same key are all
        // pressed.
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            UiButton* b = buttons[i];
            if (b->key.empty() || !in.keyDown(b->key) || b->pressed() || !b->clickable()) continue;
            if (only && !inside(b->object())) continue;
            b->press();
            keyPressed_.emplace_back(b);
            // A press that destroyed something at once (a scene replaced) may have taken the rest.
            if (engine.destructions() != destructions) break;
        }
    }
}

// Sizes are appended as they are found, so one used by several texts appears several times. Texts
// are taken from the objects' components, not from UiLists, and no test for being live is made.
void UiSystem::textSizes(Engine& engine, int screenWidth, int screenHeight, std::vector<int>& pixels) {
    const float scale = UiElement::designScale(screenWidth, screenHeight);
    engine.forEachObject([&](GameObject& o) {
        for (auto& c : o.components())
            if (const auto* t = dynamic_cast<const UiText*>(c.get())) pixels.push_back(textPixels(*t, scale));
    });
}

// Returns how many pieces were drawn: one for each image, text or button without an image, two for
// a scroll bar. Focus frames are not counted.
int UiSystem::drawScreen(Engine& engine, ScreenPainter& p) {
    int drawn = 0;
    const float scale = UiElement::designScale(p.screenWidth(), p.screenHeight());
    UiLists& lists = UiLists::of(engine);
    lists.update(engine);
    const std::vector<UiLists::Item>& items = lists.items();
    const std::vector<UiLists::Group>& groups = lists.groups();
    // Parents come first, so each object's rectangle is placed in its parent's, found once.
    designRects_.resize(groups.size());
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        const UiLists::Group& g = groups[gi];
        const UiElement& first = *items[g.first].element;
        // A parent's index is smaller than its child's, so its rectangle has already been stored
        // in this pass. The choice follows Group::parent: another group, the whole screen, or a
        // search by the element itself.
        const Rect design = g.parent >= 0                ? first.designRectIn(designRects_[std::size_t(g.parent)])
                            : g.parent == UiLists::kScreen ? first.designRectIn({0, 0, kDesignWidth, kDesignHeight})
                                                           : first.designRect();
        designRects_[gi] = design;
        // An object's elements share one placement.
        const Rect r = UiElement::designToScreen(design, engine.screenWidth(), engine.screenHeight());
        UiButton* button = g.button;
        for (std::uint32_t i = g.first; i < g.first + g.count; ++i) {
            UiElement* e = items[i].element;
            switch (items[i].kind) {
            case UiLists::Kind::Image: {
                auto* img = static_cast<UiImage*>(e);
                ++drawn;
                // The group's button is known before its elements are drawn, so the tint reaches
                // the images whichever component comes first.
                const Color tint = button ? times(img->color, button->currentColor()) : img->color;
                const bool textured = p.useTexture(img->sprite);
                if (!textured) p.usePlain();
                const float amount = img->fillAmount();
                // Cuts the rectangle and the texture coordinates together, so the picture is
                // cropped and not squeezed. At 0.25, a horizontal image 200 wide draws 50 pixels
                // with u from 0 to 0.25; a vertical one 100 high draws its lowest 25 with v from
                // 0.75 to 1. A filled image whose method is None goes on to the whole-picture
                // branches.
                if (img->imageType == UiImage::Type::Filled && img->fillMethod != UiImage::FillMethod::None) {
                    if (img->fillMethod == UiImage::FillMethod::Horizontal)
                        p.rect({r.x, r.y, r.width * amount, r.height}, {0, 0}, {amount, 1}, tint);
                    else if (img->fillMethod == UiImage::FillMethod::Vertical)
                        p.rect({r.x, r.yMax() - r.height * amount, r.width, r.height * amount}, {0, 1 - amount}, {1, 1}, tint);
                    else
                        p.radial(r, amount, tint);
                } else if (textured) {
                    p.sliced(r, tint, scale);
                } else {
                    p.rect(r, {0, 0}, {1, 1}, tint);
                }
                break;
            }
            case UiLists::Kind::Scrollbar: {
                auto* bar = static_cast<UiScrollbar*>(e);
                drawn += 2;
                p.usePlain();
                p.rect(r, {0, 0}, {1, 1}, bar->color);
                // A bar that cannot be used shows its handle at half its opacity.
                const Color handle = bar->interactable ? bar->handleColor : times(bar->handleColor, {1, 1, 1, 0.5f});
                p.rect(bar->handleRect(engine), {0, 0}, {1, 1}, handle);
                break;
            }
            case UiLists::Kind::Button:
                // The images of this object already carry the button's colour.
                if (g.hasImage) break;
                ++drawn;
                p.useBuiltin("button");
                p.sliced(r, static_cast<UiButton*>(e)->currentColor(), scale);
                break;
            case UiLists::Kind::Text: {
                auto* t = static_cast<UiText*>(e);
                ++drawn;
                // Relies on the enumerators running row by row, three to a row: MiddleRight is 5,
                // so column 2 and row 1.
                const int col = static_cast<int>(t->alignment) % 3;
                const int row = static_cast<int>(t->alignment) / 3;
                p.text(r, t->text, textPixels(*t, scale), col, row, t->color);
                break;
            }
            case UiLists::Kind::Plain: break;
            }
        }
        // Painted after the object's own elements, so it lies over them, though later groups can
        // cover it. The width is at least 2 pixels: scale 2 gives 6, scale 0.25 gives 2. The top
        // and bottom strips take in the corners and the side strips do not, so a translucent
        // colour is nowhere laid on twice.
        if (button && button->focused) {
            // The keys' focus: a frame just outside the button.
            const float f = std::max(2.0f, std::round(3 * scale));
            p.usePlain();
            p.rect({r.x - f, r.y - f, r.width + 2 * f, f}, {0, 0}, {1, 1}, button->focusColor);
            p.rect({r.x - f, r.yMax(), r.width + 2 * f, f}, {0, 0}, {1, 1}, button->focusColor);
            p.rect({r.x - f, r.y, f, r.height}, {0, 0}, {1, 1}, button->focusColor);
            p.rect({r.xMax(), r.y, f, r.height}, {0, 0}, {1, 1}, button->focusColor);
        }
    }
    return drawn;
}

} // namespace sc
