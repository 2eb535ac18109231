#include "platform/ui/UiSystem.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/ui/GuiSystem.h"
#include "platform/ui/SaveNote.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFocusGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScrollbar.h"
#include "platform/ui/UiText.h"

namespace sc {

namespace {

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace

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

UiButton* UiSystem::buttonAt(const Engine& engine, Vec2 pixel) const {
    UiButton* hit = nullptr;
    engine.forEachObject(
        [&](GameObject& o) {
            for (UiButton* b : o.getAll<UiButton>())
                if (b->raycastTarget && b->clickable() && b->screenRect(engine).contains(pixel)) hit = b;
        },
        false);
    return hit;
}

UiScrollbar* UiSystem::scrollbarAt(const Engine& engine, Vec2 pixel) const {
    UiScrollbar* hit = nullptr;
    engine.forEachObject(
        [&](GameObject& o) {
            for (UiScrollbar* b : o.getAll<UiScrollbar>())
                if (b->raycastTarget && b->draggable() && b->screenRect(engine).contains(pixel)) hit = b;
        },
        false);
    return hit;
}

void UiSystem::showFocusGroup(UiFocusGroup& g) {
    hideFocusGroup(g);
    focusGroups_.emplace_back(&g);
}

void UiSystem::hideFocusGroup(UiFocusGroup& g) {
    std::erase_if(focusGroups_, [&](const Ref<UiFocusGroup>& r) { return !r || r.get() == &g; });
}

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
    if (UiScrollbar* bar = dragged_.get()) {
        if (bar->draggable() && (in.pointerHeld() || in.pointerUp() || in.pointerDown()))
            bar->setValue(bar->valueAt(engine, in.pointer()));
        if (!bar->draggable() || in.pointerUp() || !in.pointerHeld()) dragged_.reset();
    }
    if (in.pointerUp()) {
        if (UiButton* b = pressed_.get()) {
            pressed_.reset();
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
        const UiFocusGroup* top = keyFocusGroup();
        const GameObject* only = top && top->modal ? &top->object() : nullptr;
        auto inside = [only](const GameObject& o) {
            for (const GameObject* p = &o; p; p = p->parent())
                if (p == only) return true;
            return false;
        };
        engine.forEachObject(
            [&](GameObject& o) {
                if (only && !inside(o)) return;
                for (UiButton* b : o.getAll<UiButton>())
                    if (!b->key.empty() && in.keyDown(b->key) && b->clickable() && !b->pressed()) {
                        b->press();
                        keyPressed_.emplace_back(b);
                    }
            },
            false);
    }
}

int UiSystem::drawScreen(Engine& engine, ScreenPainter& p) {
    int drawn = 0;
    const float scale = UiElement::designScale(p.screenWidth(), p.screenHeight());
    engine.forEachObject(
        [&](GameObject& o) {
            UiButton* button = nullptr;
            bool hasImage = false;
            for (auto& c : o.components()) {
                if (auto* b = dynamic_cast<UiButton*>(c.get()); b && b->enabled()) button = b;
                if (dynamic_cast<UiImage*>(c.get()) && c->enabled()) hasImage = true;
            }
            for (auto& c : o.components()) {
                auto* e = dynamic_cast<UiElement*>(c.get());
                if (!e || !e->enabled()) continue;
                const Rect r = e->screenRect(engine);
                if (auto* img = dynamic_cast<UiImage*>(e)) {
                    ++drawn;
                    const Color tint = button ? times(img->color, button->currentColor()) : img->color;
                    const bool textured = p.useTexture(img->sprite);
                    if (!textured) p.usePlain();
                    const float amount = img->fillAmount();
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
                } else if (auto* bar = dynamic_cast<UiScrollbar*>(e)) {
                    drawn += 2;
                    p.usePlain();
                    p.rect(r, {0, 0}, {1, 1}, bar->color);
                    const Color handle = bar->interactable ? bar->handleColor : times(bar->handleColor, {1, 1, 1, 0.5f});
                    p.rect(bar->handleRect(engine), {0, 0}, {1, 1}, handle);
                } else if (auto* b = dynamic_cast<UiButton*>(e)) {
                    if (hasImage) continue;
                    ++drawn;
                    p.useBuiltin("button");
                    p.sliced(r, b->currentColor(), scale);
                } else if (auto* t = dynamic_cast<UiText*>(e)) {
                    ++drawn;
                    const int col = static_cast<int>(t->alignment) % 3;
                    const int row = static_cast<int>(t->alignment) / 3;
                    const int px = std::max(1, static_cast<int>(std::lround(float(t->fontSize) * scale)));
                    p.text(r, t->text, px, col, row, t->color);
                }
            }
            if (button && button->focused) {
                // The keys' focus: a frame just outside the button.
                const Rect r = button->screenRect(engine);
                const float f = std::max(2.0f, std::round(3 * scale));
                p.usePlain();
                p.rect({r.x - f, r.y - f, r.width + 2 * f, f}, {0, 0}, {1, 1}, button->focusColor);
                p.rect({r.x - f, r.yMax(), r.width + 2 * f, f}, {0, 0}, {1, 1}, button->focusColor);
                p.rect({r.x - f, r.y, f, r.height}, {0, 0}, {1, 1}, button->focusColor);
                p.rect({r.xMax(), r.y, f, r.height}, {0, 0}, {1, 1}, button->focusColor);
            }
        },
        false);
    return drawn;
}

} // namespace sc
