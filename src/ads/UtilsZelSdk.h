#pragma once
#include <string>

namespace sc {

class Engine;

// The maker's ad SDK helpers: its own debug log, the connectivity test, and stored-settings
// shortcuts.
struct UtilsZelSdk {
    static inline bool isDebugOn = false;
    static inline const std::string appRateKey = "ZELAppRatedOrNot";

    // Writes to the platform log only while isDebugOn.
    static void Log(Engine& engine, const std::string& text);
    static bool isInternetConnected(Engine& engine);
    static bool getBooleanValue(Engine& engine, const std::string& key);
    static void setBooleanValue(Engine& engine, const std::string& key, bool value);
    static std::string getStringValue(Engine& engine, const std::string& key);
    static void setStringValue(Engine& engine, const std::string& key, const std::string& value);
    static int getIntValue(Engine& engine, const std::string& key);
    static void setIntValue(Engine& engine, const std::string& key, int value);
    static std::string getAdID(Engine& engine, const std::string& key) { return getStringValue(engine, key); }
    static void setAdID(Engine& engine, const std::string& key, const std::string& id) { setStringValue(engine, key, id); }
    static bool isRated(Engine& engine) { return getIntValue(engine, appRateKey) == 1; }
    static void setRating(Engine& engine) { setIntValue(engine, appRateKey, 1); }
};

} // namespace sc
