#pragma once
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"

namespace sc {

// Stands in for the analytics SDK: each event the game logs becomes one line of
// `<data folder>/analytics.log` (line breaks written as \n) and the platform log line
// "analytics: EVENT". Starting it logs "analytics: start"; the key is not written anywhere.
class Analytics : public EngineSystem {
public:
    static constexpr const char* kFileName = "analytics.log";

    // The engine's analytics, writing into the build's data folder (DeviceServices).
    static Analytics& of(Engine& engine);

    explicit Analytics(Engine& engine) : engine_(engine) {}

    void start(const std::string& key);
    bool started() const { return started_; }
    void logEvent(const std::string& event);

    // Empty when the engine has no data folder: events then go to the log only.
    std::filesystem::path file() const;

private:
    Engine& engine_;
    bool started_ = false;
    bool warned_ = false;
};

} // namespace sc
