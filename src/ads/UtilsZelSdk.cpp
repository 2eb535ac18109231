/*
 * Forwards log lines, the connectivity test and values stored by key to the engine's own services,
 * where booleans are kept as the integers 0 and 1, so a flag and a number under one key are the
 * same entry.
 */
#include "ads/UtilsZelSdk.h"

#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"

namespace sc {

void UtilsZelSdk::Log(Engine& engine, const std::string& text) {
    if (isDebugOn) engine.log().write(text);
}

bool UtilsZelSdk::isInternetConnected(Engine& engine) { return engine.network().reachable(); }

// Just a stored 1 reads as true: an unset key gives 0, and 2 is false too.
bool UtilsZelSdk::getBooleanValue(Engine& engine, const std::string& key) { return engine.settings().getInt(key, 0) == 1; }
void UtilsZelSdk::setBooleanValue(Engine& engine, const std::string& key, bool value) {
    engine.settings().setInt(key, value ? 1 : 0);
}
std::string UtilsZelSdk::getStringValue(Engine& engine, const std::string& key) { return engine.settings().getString(key); }
void UtilsZelSdk::setStringValue(Engine& engine, const std::string& key, const std::string& value) {
    engine.settings().setString(key, value);
}
int UtilsZelSdk::getIntValue(Engine& engine, const std::string& key) { return engine.settings().getInt(key, 0); }
void UtilsZelSdk::setIntValue(Engine& engine, const std::string& key, int value) { engine.settings().setInt(key, value); }

} // namespace sc
