/*
 * Watches the settings store each frame and shows a note when saving starts to fail or works
 * again. The failure note stays until saving recovers; the success note reuses the same object and
 * is destroyed after its countdown.
 */
#include "platform/ui/SaveNote.h"

#include "platform/core/GameObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/UiText.h"

namespace sc {

void SaveNote::beginFrame(Engine& engine) {
    const bool failing = engine.settings().savingFails();
    if (failing != failing_) {
        failing_ = failing;
        show(engine, failing ? kNotSaved : kSaved);
        // A new failure sets the countdown to 0, so the failure note is not removed by an earlier
        // success.
        savedLeft_ = failing ? 0 : kSavedSeconds;
    } else if (failing_ && !note_) {
        // The countdown runs inside the condition, on unscaled time, so it also ends in a paused
        // game.
        show(engine, kNotSaved); // the scene changed under it
    } else if (savedLeft_ > 0 && (savedLeft_ -= engine.time().unscaledDeltaTime) <= 0 && note_) {
        engine.destroy(note_.get());
    }
}

void SaveNote::show(Engine& engine, const char* text) {
    if (!note_) {
        GameObject& o = engine.createObject("Save Note");
        auto& t = o.add<UiText>();
        t.setAnchorMin({0.5f, 1.0f});
        t.setAnchorMax({0.5f, 1.0f});
        t.setAnchoredPosition({0, -40});
        t.setSize({640, 36});
        t.fontSize = 20;
        t.color = {1, 1, 1, 1};
        t.alignment = UiText::Alignment::MiddleCenter;
        note_ = &o;
    }
    note_->get<UiText>()->text = text;
    engine.log().write(std::string("note: ") + text);
}

} // namespace sc
