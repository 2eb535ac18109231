// The build list a build settings file names.
#include "FuzzSupport.h"
#include "platform/core/BuildSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        sc::loadBuildList(sc::fuzz::writeFile("build-list.json", sc::fuzz::text(data, size)), sc::fuzz::scratch());
    } catch (const sc::BuildSettingsError&) {
    }
    return 0;
}
