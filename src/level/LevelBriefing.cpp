/*
 * Picks the briefing for the stored level number and sends it to two places: onCreate puts it
 * whole on the label, TellBriefing splits it for the message log.
 */
#include "level/LevelBriefing.h"

#include "audio/Messenger.h"

#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/UiText.h"
#include "shell/StoredSettings.h"

namespace sc {

void LevelBriefing::onCreate() {
    const int level = engine().settings().getInt(StoredSettings::level_number);
    UiText* text = label.get();
    // The range is tested before the cast, since a negative level would turn into a huge index.
    if (!text || level < 0 || level >= static_cast<int>(briefings.size())) return;
    text->text = briefings[static_cast<size_t>(level)];
}

void LevelBriefing::TellBriefing() {
    Messenger* log = messenger.get();
    const int level = engine().settings().getInt(StoredSettings::level_number);
    if (!log || level < 0 || level >= static_cast<int>(briefings.size())) return;
    // One sentence a line: a sentence ends at ". ".
    const std::string& text = briefings[static_cast<size_t>(level)];
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find(". ", from);
        // Keeps the full stop: in "Go. Stop." the match is at 2, so "Go." is sent and the next
        // sentence starts at 4.
        end = end == std::string::npos ? text.size() : end + 1;
        log->DisplayMessage(text.substr(from, end - from));
        from = end;
        while (from < text.size() && text[from] == ' ') ++from;
    }
}

} // namespace sc
