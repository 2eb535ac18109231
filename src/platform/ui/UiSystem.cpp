#include "platform/ui/UiSystem.h"

#include "platform/ui/UiButton.h"
#include "platform/ui/UiFocusGroup.h"

namespace sc {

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
    const Input& in = engine.input();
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
        if (UiButton* b = buttonAt(engine, in.pointer())) {
            pressed_.reset(b);
            b->press();
        }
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
    if (in.anyKeyDown())
        engine.forEachObject(
            [&](GameObject& o) {
                for (UiButton* b : o.getAll<UiButton>())
                    if (!b->key.empty() && in.keyDown(b->key) && b->clickable() && !b->pressed()) {
                        b->press();
                        keyPressed_.emplace_back(b);
                    }
            },
            false);
}

} // namespace sc
