/*
 * Rewrites the label from the stored count on enabling only, so a count that changes while the
 * panel stays open doesn't show until it is enabled again.
 */
#include "vehicle/StarBalance.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/UiText.h"
#include "shell/StoredSettings.h"

namespace sc {

void StarBalance::onEnable() {
    UiText* label = object().get<UiText>();
    if (!label) return;
    const int stars = engine().settings().getInt(StoredSettings::Stars);
    label->text = "You have " + std::to_string(stars) + (stars == 1 ? " star" : " stars");
}

} // namespace sc
