#include "level/LevelBriefing.h"

#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/UiText.h"
#include "shell/StoredSettings.h"

namespace sc {

void LevelBriefing::onCreate() {
    const int level = engine().settings().getInt(StoredSettings::level_number);
    UiText* text = label.get();
    if (!text || level < 0 || level >= static_cast<int>(briefings.size())) return;
    text->text = briefings[static_cast<size_t>(level)];
}

} // namespace sc
