// A play script's text.
#include "FuzzSupport.h"
#include "platform/app/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A ScriptError is a proper answer to bad text; any other exception ends the run.
    try {
        sc::parsePlayScript(sc::fuzz::text(data, size), "fuzzed.play");
    } catch (const sc::ScriptError&) {
    }
    return 0;
}
