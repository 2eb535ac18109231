// A build settings file, and the sections of it the window reads.
#include "FuzzSupport.h"
#include "platform/app/WindowFrameDriver.h"
#include "platform/core/BuildSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const sc::BuildSettings s = sc::loadBuildSettings(sc::fuzz::writeFile("build-settings.json", sc::fuzz::text(data, size)));
        sc::WindowFrameDriver::optionsFor(s);
    } catch (const sc::BuildSettingsError&) {
    }
    return 0;
}
