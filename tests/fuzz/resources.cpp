// materials.json, sounds.json or textures.json (the first byte picks which), and the pictures and
// sounds made from their recipes.
#include "FuzzSupport.h"
#include "platform/core/Resources.h"
#include "platform/audio/ProceduralSounds.h"
#include "platform/render/ProceduralAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kFiles[] = {"materials.json", "sounds.json", "textures.json"};
    const auto dir = sc::fuzz::scratch() / "resources";
    std::filesystem::remove_all(dir);
    sc::fuzz::writeFile(std::string("resources/") + kFiles[data[0] % 3], sc::fuzz::text(data + 1, size - 1));
    sc::Resources resources;
    try {
        resources.load(dir);
    } catch (const sc::ResourceError&) {
        return 0;
    }
    // Small ones only: the size limits are the reader's business, the recipes are what is fuzzed.
    for (const auto& [name, t] : resources.textures())
        if (t->width * t->height <= 128 * 128) sc::ProceduralAssets::makeTexture(*t);
    for (const auto& [name, c] : resources.clips())
        if (c->length <= 0.25f) sc::ProceduralSounds::makeClip(*c, 8000);
    return 0;
}
