#include "platform/sdk/Analytics.h"

#include <fstream>

#include "platform/sdk/DeviceServices.h"

namespace sc {

Analytics& Analytics::of(Engine& engine) {
    if (auto* a = engine.system<Analytics>()) return *a;
    return engine.addSystem(std::make_unique<Analytics>(engine));
}

std::filesystem::path Analytics::file() const {
    const std::string& folder = DeviceServices::of(engine_).build.dataFolder;
    // Without a data folder (a test engine) the events stay in the log rather than landing in
    // whatever folder the process was started from.
    if (folder.empty()) return {};
    return std::filesystem::path(folder) / kFileName;
}

void Analytics::start(const std::string&) {
    started_ = true;
    engine_.log().write("analytics: start");
}

void Analytics::logEvent(const std::string& event) {
    const std::string text = oneLine(event);
    engine_.log().write("analytics: " + text);
    const std::filesystem::path path = file();
    if (path.empty()) return;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text << '\n';
    out.flush();
    if (!out && !warned_) {
        warned_ = true;
        engine_.log().error("analytics: cannot write " + path.string() + "; events go to the log only");
    }
}

} // namespace sc
