/*
 * Checks a log that keeps a bounded number of recent lines in memory while its file receives the
 * whole run. Equal lines in a row are folded into one line and a count in the file, yet still
 * count one by one in the totals. The file tests destroy the log in an inner scope before reading
 * the file back, so that all it had to write is there.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sc::test {
namespace {

std::vector<std::string> fileLines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(LogTest, MemoryKeepsTheLastLinesAndTheFileKeepsThemAll) {
    TempDir dir;
    const auto file = dir.path() / "game.log";
    {
        Log log;
        log.setEcho(false);
        ASSERT_TRUE(log.openFile(file.string()));
        const std::size_t total = Log::kKeptLines * 3;
        for (std::size_t i = 0; i < total; ++i) log.write("line " + std::to_string(i));
        const auto kept = log.lines();
        ASSERT_EQ(kept.size(), Log::kKeptLines);
        // Three times the limit is written, so the oldest line kept is the one numbered twice the
        // limit.
        EXPECT_EQ(kept.front(), "line " + std::to_string(total - Log::kKeptLines));
        EXPECT_EQ(kept.back(), "line " + std::to_string(total - 1));
        EXPECT_FALSE(log.contains("line 0\n"));
        EXPECT_FALSE(log.count("line 1999"));
        EXPECT_EQ(log.count("line 5999"), 1u);
        EXPECT_EQ(log.written(), total);
    }
    const auto all = fileLines(file);
    ASSERT_EQ(all.size(), Log::kKeptLines * 3);
    EXPECT_EQ(all.front(), "line 0");
}

TEST(LogTest, ALineRepeatedInARowIsWrittenOnceWithACount) {
    TempDir dir;
    const auto file = dir.path() / "game.log";
    {
        Log log;
        log.setEcho(false);
        ASSERT_TRUE(log.openFile(file.string()));
        log.write("start");
        for (int frame = 0; frame < 100000; ++frame) log.error("settings: cannot store 'Cash'");
        log.write("next");
        log.write("next");
        log.write("last");
        log.write("last");
        log.write("last");
        // Counted as written; kept once.
        EXPECT_EQ(log.count("cannot store"), 100000u);
        EXPECT_EQ(log.errors().size(), 100000u);
        EXPECT_EQ(log.count("next"), 2u);
        // 1 start, 100000 errors, 2 next and 3 last.
        EXPECT_EQ(log.written(), 100006u);
    }
    // No different line follows the final run, so its count must reach the file by the time the
    // log is gone.
    EXPECT_EQ(fileLines(file), (std::vector<std::string>{"start", "error: settings: cannot store 'Cash'",
                                                         "(the line above 99999 more times)", "next",
                                                         "(the line above 1 more time)", "last",
                                                         "(the line above 2 more times)"}));
}

// The 20000 equal writes must not use up the memory limit one slot at a time.
TEST(LogTest, RepeatsDoNotPushOtherLinesOut) {
    Log log;
    log.setEcho(false);
    log.write("loaded level 3");
    for (int frame = 0; frame < 10000; ++frame) {
        log.write("ads: no banner");
        log.write("ads: no banner");
    }
    EXPECT_TRUE(log.contains("loaded level 3"));
}

} // namespace
} // namespace sc::test
