/*
 * Locks the settings database from a second connection so that saving fails, then follows the note
 * shown to the player. It must appear when a save fails, return after the scene is cleared, change
 * once saving works again and then go away.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "platform/core/DataDir.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/SaveNote.h"
#include "platform/ui/UiText.h"
#include "tests/support/TempDir.h"

namespace sc::test {
namespace {

// Gives "(none)" both for a missing note and for one without text, so the checks can compare plain
// strings.
std::string noteText(Engine& engine) {
    GameObject* o = engine.find("Save Note");
    return o && o->get<UiText>() ? o->get<UiText>()->text : "(none)";
}

TEST(SaveNoteTest, ThePlayerIsToldOnceWhenProgressCannotBeSavedAndOnceWhenItIs) {
    TempDir dir;
    const auto file = dir.path() / kSettingsFileName;
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    engine.setSettings(SettingsStore::open(file, log));
    engine.frame();
    EXPECT_EQ(noteText(engine), "(none)");

    sqlite3* other = nullptr; // another program holding the write lock
    sqlite3_open(file.c_str(), &other);
    // The exclusive transaction keeps other connections from writing until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine.settings().setInt("level_number", 2);
    engine.frame();
    EXPECT_EQ(noteText(engine), SaveNote::kNotSaved);
    engine.clearScene();
    engine.frame();
    EXPECT_EQ(noteText(engine), SaveNote::kNotSaved) << "back after a scene change";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Real time has to pass before the next attempt to save, and frames alone do not provide it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    engine.frame();
    engine.frame();
    EXPECT_EQ(noteText(engine), SaveNote::kSaved);
    // 20 frames of 0.25 s make 5 s of game time, enough for the note to go.
    for (int i = 0; i < 20; ++i) engine.frame(0.25);
    EXPECT_EQ(noteText(engine), "(none)");
    int told = 0;
    for (const std::string& line : log.lines()) told += line.starts_with("note: ");
    EXPECT_EQ(told, 3); // not saved, not saved (after the scene change), saved
}

} // namespace
} // namespace sc::test
