// The stored settings file as found on disk: opened, read, written and opened again.
#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = sc::fuzz::scratch() / "settings";
    // Whatever an earlier input left beside its file goes too, so a run depends on its own bytes.
    std::filesystem::remove_all(dir);
    const auto file = sc::fuzz::writeFile("settings/settings.db", sc::fuzz::text(data, size));
    sc::Log log;
    log.setEcho(false);
    // The store of one pass is gone before the next opens the file, so the second pass reads what
    // the first one left on disk.
    for (int pass = 0; pass < 2; ++pass) {
        auto store = sc::SettingsStore::open(file, log);
        store->getInt("level_number");
        store->getFloat("volume");
        store->getString("name");
        store->setInt("level_number", store->getInt("level_number") + 1);
        store->setString("name", "fuzz");
        store->deleteKey("volume");
    }
    return 0;
}
