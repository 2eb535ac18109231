#include "level/LevelBriefing.h"

#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/UiText.h"
#include "shell/StoredSettings.h"

namespace sc {

void LevelBriefing::onCreate() {
    const int level = engine().settings().getInt(StoredSettings::level_number);
    UiText* text = label.get();
    if (!text || level < 0 || level >= static_cast<int>(briefings.size())) return;
    text->text = briefings[static_cast<size_t>(level)];
}

} // namespace sc
