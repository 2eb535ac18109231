/*
 * Reads the stored bundle identifier afresh at each FeedBack call, keeps it in the shared field
 * and opens the store page that belongs to it.
 */
#include "ads/RateUs.h"

#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/sdk/DeviceServices.h"
#include "shell/SharedFields.h"
#include "shell/StoredSettings.h"

namespace sc {

void RateUs::onStart() { DeviceServices::of(engine()); }

void RateUs::FeedBack() {
    std::string& id = SharedFields::RateUs::BundleIdentifier;
    id = engine().settings().getString(StoredSettings::BundleIdentifier);
    DeviceServices::of(engine()).openUrl("market://details?id=" + id);
}

} // namespace sc
