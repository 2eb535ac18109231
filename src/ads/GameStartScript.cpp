#include "ads/GameStartScript.h"

#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/sdk/DeviceServices.h"
#include "shell/StoredSettings.h"

namespace sc {

void GameStartScript::onStart() {
    const DeviceServices::Build& build = DeviceServices::of(engine()).build;
    SettingsStore& s = engine().settings();
    s.setString(StoredSettings::BundleIdentifier, build.applicationId);
    s.setString(StoredSettings::PrivacyPolicy, build.privacyPolicyPage);
    s.setString(StoredSettings::MoreApps, build.developerPage);
    startRoutine(moveOn());
}

Routine GameStartScript::moveOn() {
    // A frame later, so that a load asked for in the first frame (a play script's) goes first.
    co_await waitFrame();
    engine().loadScene(engine().sceneIndex() + 1);
}

} // namespace sc
