/*
 * Checks a typed key-value store kept in an SQLite file, mostly by opening it, closing it and
 * opening it again, and by looking at the file through a separate SQLite connection. Reads are
 * served from memory and a changed value is written at once. When the file cannot be written the
 * value lasts for the run, and a failed write waits for a retry. Files that cannot be used are
 * moved aside with their bytes intact. Child processes are used where a test needs a kill, fewer
 * rights or a file size limit, and the last tests cover the choice of data folder.
 */
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include <sqlite3.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <chrono>

namespace sc {
namespace {

namespace fs = std::filesystem;

using sc::test::TempDir;

// A file that cannot be opened gives an empty string, so callers that compare bytes first make
// sure the original was not empty.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Echo is off, but lines are still kept, which lets tests demand exact log contents or none at
// all.
struct QuietLog : Log {
    QuietLog() { setEcho(false); }
};

// Runs SQL straight on a file, as another program (or the sqlite3 tool) would.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A fatal assertion in a helper returns from the helper only; the calling test is marked as
    // failed but carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied because SQLite owns the buffer and it is freed on the next line.
    // Closing before the assertion keeps a failed statement from leaving the file open.
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Each row becomes its columns joined by "|", with NULL spelled out, so a row of int, integer and
// 7 reads "int|integer|7". A failed open or query gives no rows, which fails a comparison with
// expected ones.
std::vector<std::string> queryRows(const fs::path& file, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // Read-only, so a query cannot create a missing file or change the one being examined.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int n, char** values, char**) {
                std::string row;
                for (int i = 0; i < n; ++i) row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                static_cast<std::vector<std::string>*>(out)->push_back(row);
                return 0;
            },
            &rows, nullptr);
    }
    // SQLite usually hands out a connection even when opening fails, so it is closed in both
    // cases.
    sqlite3_close(db);
    return rows;
}

// Finds files whose names start with the settings name and ".corrupt-". Sorting is needed because
// directory order is unspecified.
std::vector<fs::path> asideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(std::string(kSettingsFileName) + ".corrupt-", 0) == 0)
            found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(SettingsStore, EveryTypeRoundTripsThroughTheFileAsDocumented) {
    TempDir dir;
    // Neither folder exists yet, so opening has to create the whole path.
    const fs::path file = dir.path() / "nested" / "deeper" / kSettingsFileName;
    // The length is given because the string would otherwise end at the NUL and the test would
    // store just "a".
    const std::string withNul("a\0b", 3);
    {
        QuietLog log;
        auto store = SettingsStore::open(file, log);
        ASSERT_TRUE(store->persistent()) << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_EQ(store->file(), file);
        store->setInt("level_number", 7);
        store->setInt("lowest", INT_MIN);
        store->setInt("highest", INT_MAX);
        store->setFloat("volume", 0.35f);
        store->setFloat("tiny", 1e-30f);
        store->setString("BundleIdentifier", "com.example.stilt \"car\"; DROP TABLE settings; --");
        store->setString("empty", "");
        store->setString("binary", withNul);
        store->setString("unicode", "Zoë ✓\nsecond line");
        // The quotes and SQL in the string above are plain data: they must neither break the
        // statement nor leave a complaint here.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }

    QuietLog log;
    auto store = SettingsStore::open(file, log);
    EXPECT_EQ(store->getInt("level_number"), 7);
    EXPECT_EQ(store->getInt("lowest"), INT_MIN);
    EXPECT_EQ(store->getInt("highest"), INT_MAX);
    EXPECT_EQ(store->getFloat("volume"), 0.35f);
    EXPECT_EQ(store->getFloat("tiny"), 1e-30f);
    EXPECT_EQ(store->getString("BundleIdentifier"), "com.example.stilt \"car\"; DROP TABLE settings; --");
    // A stored empty string is a value, not a missing key, so the default must not be used.
    EXPECT_EQ(store->getString("empty", "default"), "");
    EXPECT_EQ(store->getString("binary"), withNul);
    EXPECT_EQ(store->getString("unicode"), "Zoë ✓\nsecond line");

    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_EQ(store->getInt("absent", 5), 5);
    EXPECT_EQ(store->getFloat("absent"), 0.0f);
    EXPECT_EQ(store->getFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store->getString("absent"), "");
    EXPECT_EQ(store->getString("absent", "x"), "x");
    EXPECT_TRUE(log.lines().empty());

    // What someone opening the file with the sqlite3 tool sees.
    EXPECT_EQ(queryRows(file, "PRAGMA application_id"), std::vector<std::string>{"1400138851"});
    EXPECT_EQ(queryRows(file, "PRAGMA user_version"), std::vector<std::string>{"1"});
    // Sorted by key, the rows come as empty, level_number, volume. 0.35f is not exactly 0.35;
    // widened to a double it prints as 0.349999994039536, and it turns back into the same float
    // when read.
    EXPECT_EQ(queryRows(file, "SELECT type, typeof(value), value FROM settings WHERE key IN "
                              "('level_number', 'volume', 'empty') ORDER BY key"),
              (std::vector<std::string>{"string|text|", "int|integer|7", "float|real|0.349999994039536"}));
}

TEST(SettingsStore, KeysAreCaseSensitive) {
    QuietLog log;
    auto store = SettingsStore::inMemory(log);
    store->setInt("Cash", 1);
    store->setInt("cash", 2);
    EXPECT_EQ(store->getInt("Cash"), 1);
    EXPECT_EQ(store->getInt("cash"), 2);
    // Two spellings exist, and a third must match neither of them.
    EXPECT_EQ(store->getInt("CASH", -1), -1);
    EXPECT_FALSE(store->hasKey("CASH"));
    store->deleteKey("cash");
    EXPECT_FALSE(store->hasKey("cash"));
    EXPECT_EQ(store->getInt("Cash"), 1);
}

// No conversion takes place, not even from the text "12" to an int or from an int to a float. A
// mismatch is treated as an absent value and is not logged.
TEST(SettingsStore, AKeyReadAsAnotherTypeReadsAsTheDefault) {
    QuietLog log;
    auto store = SettingsStore::inMemory(log);
    store->setString("s", "12");
    store->setInt("i", 3);
    store->setFloat("f", 1.5f);

    EXPECT_EQ(store->getInt("s", -1), -1);
    EXPECT_EQ(store->getFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(store->getString("i", "d"), "d");
    EXPECT_EQ(store->getFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->getInt("f", -1), -1);
    EXPECT_EQ(store->getString("f", "d"), "d");

    // Writing another type replaces the value and its type.
    store->setInt("s", 9);
    EXPECT_EQ(store->getInt("s"), 9);
    EXPECT_EQ(store->getString("s", "d"), "d");
    EXPECT_TRUE(log.lines().empty());
}

TEST(SettingsStore, EditedRowsWithAValueOfTheWrongKindReadAsTheDefault) {
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    {
        QuietLog log;
        // Opening the store once creates the table that the rows below are inserted into. The
        // temporary store is gone at the end of the statement, so the file is closed again.
        SettingsStore::open(file, log)->setInt("placeholder", 1);
    }
    // 5000000000 does not fit an int, 'seven' is no number and NULL is no string. The whole number
    // 3 under 'float' is fine, because SQL users write it that way and it converts exactly.
    runSql(file, "INSERT INTO settings VALUES ('big', 'int', 5000000000), ('textInt', 'int', 'seven'),"
                 " ('nullString', 'string', NULL), ('wholeFloat', 'float', 3)");
    QuietLog log;
    auto store = SettingsStore::open(file, log);
    EXPECT_EQ(store->getInt("big", -1), -1);
    EXPECT_EQ(store->getInt("textInt", -1), -1);
    EXPECT_EQ(store->getString("nullString", "d"), "d");
    EXPECT_EQ(store->getFloat("wholeFloat"), 3.0f);
    // One line for each row that cannot be used, when the file is opened; none when read.
    const auto errors = log.errors();
    // Three, not four: the row with the whole number is usable.
    ASSERT_EQ(errors.size(), 3u);
    for (const char* key : {"'big'", "'textInt'", "'nullString'"})
        EXPECT_TRUE(log.contains(key)) << key;
    store->getInt("big");
    EXPECT_EQ(log.errors().size(), 3u);
}

TEST(SettingsStore, AWriteSurvivesAKillRightAfterItReturns) {
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    {
        QuietLog log;
        // The store is closed before the fork, because an SQLite connection must not be carried
        // into a child process.
        SettingsStore::open(file, log)->setInt("level_number", 1);
    }

    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The kill ends the child without running destructors, so nothing can be saved on closing.
    // Each set must have reached the file before it returned.
    if (child == 0) {
        QuietLog log;
        auto store = SettingsStore::open(file, log);
        store->setInt("level_number", 2);
        store->setString("MissionOpen", "3");
        store->setFloat("volume", 0.5f);
        store->deleteKey("never");
        store->setInt("level_number", 4);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An ordinary exit would mean the kill did not happen, and the checks below would then prove
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    QuietLog log;
    auto store = SettingsStore::open(file, log);
    EXPECT_TRUE(store->persistent());
    // Of the two writes to this key, 2 and then 4, the later one counts.
    EXPECT_EQ(store->getInt("level_number"), 4);
    EXPECT_EQ(store->getString("MissionOpen"), "3");
    EXPECT_EQ(store->getFloat("volume"), 0.5f);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// Makers are plain function pointers that write a file at the given path and leave it closed.
struct BadFile {
    const char* what;
    void (*make)(const fs::path& file);
};

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
void makeGarbage(const fs::path& file) {
    std::mt19937 random(1234);
    std::string bytes(5000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    writeBytes(file, bytes);
}

void makeForeignDatabase(const fs::path& file) {
    runSql(file, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 10);");
}

// The table has the right name but no type column, so the store has to look at the columns too.
void makeForeignSettingsTable(const fs::path& file) {
    runSql(file, "CREATE TABLE settings (key TEXT, value TEXT); INSERT INTO settings VALUES ('Cash', '10');");
}

// A valid file of the store's own, marked one version above the 1 it writes. An older program
// cannot know what the newer layout means, so the file is treated like a damaged one.
void makeNewerFormat(const fs::path& file) {
    {
        QuietLog log;
        SettingsStore::open(file, log)->setInt("Cash", 10);
    }
    runSql(file, "PRAGMA user_version = 2");
}

void makeDamagedSettings(const fs::path& file) {
    {
        QuietLog log;
        SettingsStore::open(file, log)->setInt("Cash", 10);
    }
    // 300 rows of 200 characters give some 60 KB, enough to spread the table over many pages.
    runSql(file, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                 "INSERT INTO settings SELECT 'key' || i, 'string', printf('%.200c', 'v') FROM n");
    // Wipe the middle of the file, keeping its header, as a failing disk might.
    std::string bytes = readBytes(file);
    // Guards the fill below, which ends at byte 20480, and makes sure pages remain after the wiped
    // stretch. The first 8192 bytes stay, so the file still opens as a database.
    ASSERT_GT(bytes.size(), 6 * 4096u);
    std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 5 * 4096, '\xA5');
    writeBytes(file, bytes);
}

// GoogleTest finds this by the type's namespace, so it has to stay beside BadFile; without it a
// failure would print raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.what; }

class SettingsStoreBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SettingsStoreBadFile, IsMovedAsideWithItsBytesAndAFreshStoreWorks) {
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    GetParam().make(file);
    // Taken before the store sees the file, to show later that moving it aside changed nothing.
    const std::string original = readBytes(file);
    ASSERT_FALSE(original.empty());

    QuietLog log;
    {
        auto store = SettingsStore::open(file, log);
        ASSERT_TRUE(store->persistent());
        // Several of the bad files hold a Cash of 10; none of it may show up in the fresh store.
        EXPECT_EQ(store->getInt("Cash", -1), -1);
        store->setInt("Cash", 20);
    }

    auto aside = asideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    // Eight digits, a dash and six digits follow the prefix.
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                 std::regex(R"(settings\.sqlite\.corrupt-\d{8}-\d{6})")))
        << aside[0];
    EXPECT_EQ(readBytes(aside[0]), original);
    // A single line must name both paths, so that a player can find the old file.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(aside[0].string()), std::string::npos) << log.lines()[0];

    QuietLog again;
    // Opening again must be silent: the fresh file is a good one and must not be moved aside in
    // its turn.
    EXPECT_EQ(SettingsStore::open(file, again)->getInt("Cash"), 20);
    EXPECT_TRUE(again.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    , SettingsStoreBadFile,
    ::testing::Values(BadFile{"Garbage", makeGarbage}, BadFile{"ForeignDatabase", makeForeignDatabase},
                      BadFile{"ForeignSettingsTable", makeForeignSettingsTable},
                      BadFile{"NewerFormat", makeNewerFormat}, BadFile{"Damaged", makeDamagedSettings}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(SettingsStore, AFileMadeByHandWithTheDocumentedTableIsKept) {
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    // The README's table, as a player types it into the sqlite3 tool on a fresh machine.
    runSql(file, "CREATE TABLE settings (\n"
                 "    key   TEXT PRIMARY KEY NOT NULL,\n"
                 "    type  TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),\n"
                 "    value\n"
                 ");\n"
                 "INSERT OR REPLACE INTO settings VALUES ('level_number', 'int', 3);");
    QuietLog log;
    {
        auto store = SettingsStore::open(file, log);
        ASSERT_TRUE(store->persistent());
        // The value typed in by hand is picked up, unlike the contents of a file that is moved
        // aside.
        EXPECT_EQ(store->getInt("level_number"), 3);
        store->setInt("Cash", 20);
    }
    EXPECT_TRUE(asideFiles(dir.path()).empty());
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    QuietLog again;
    EXPECT_EQ(SettingsStore::open(file, again)->getInt("Cash"), 20);
    // SQLite leaves this number at 0 in a file made by hand, so the store must have added its own
    // mark. A missing mark alone is therefore no ground for rejecting a file.
    EXPECT_EQ(queryRows(file, "PRAGMA application_id"), std::vector<std::string>{"1400138851"});
}

TEST(SettingsStore, AMovedAsideFileIsNeverOverwrittenByALaterOne) {
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    QuietLog log;
    writeBytes(file, "first bad file");
    // The returned store is dropped at once, which closes the fresh file before the next line
    // overwrites it.
    SettingsStore::open(file, log);
    writeBytes(file, "second bad file");
    SettingsStore::open(file, log);

    auto aside = asideFiles(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{readBytes(aside[0]), readBytes(aside[1])};
    // The two opens can fall within the same second, so the names need not sort in the order the
    // files were made; only the contents are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
}

TEST(SettingsStore, AnUnusablePlaceGivesAWorkingInMemoryStoreAndALogLine) {
    struct Case {
        const char* what;
        fs::path (*prepare)(const fs::path& dir); // returns the settings path
    };
    const Case cases[] = {
        {"folder is a file",
         [](const fs::path& dir) {
             // An ordinary file stands where the data folder should be, so the folder cannot be
             // created.
             writeBytes(dir / "data", "not a folder");
             return dir / "data" / kSettingsFileName;
         }},
        {"file is a folder",
         [](const fs::path& dir) {
             // The folder has something in it, so it cannot be mistaken for an empty leftover and
             // simply removed.
             fs::create_directories(dir / kSettingsFileName / "inside");
             return dir / kSettingsFileName;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = c.prepare(dir.path());
        QuietLog log;
        auto store = SettingsStore::open(file, log);
        EXPECT_FALSE(store->persistent());
        // An empty path tells callers that nothing is being saved to a file.
        EXPECT_TRUE(store->file().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("memory"), std::string::npos) << log.lines()[0];
        store->setInt("Cash", 5);
        EXPECT_EQ(store->getInt("Cash"), 5);
        // Neither obstacle is a settings file gone bad, so nothing is moved out of the way.
        EXPECT_TRUE(asideFiles(dir.path()).empty());
    }
}

// Runs `body` in a child process that cannot write to files it does not own (as root, by
// becoming "nobody"); the child's exit code is the result. 77 means it could not be arranged.
int runUnprivileged(const fs::path& dir, int (*body)(const fs::path& dir)) {
    // Rights given up cannot be regained, so this happens in a child. It leaves through _exit,
    // which skips the test program's own shutdown.
    pid_t child = ::fork();
    if (child == -1) return -1;
    if (child == 0) {
        // Groups go first: once the user id has changed, the process may no longer change them.
        // Keeping root's groups could leave write access through a group.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(77);
        // Checks the outcome instead of trusting the steps above: the folder must be readable and
        // must refuse writing, or the test would prove nothing.
        if (::access(dir.c_str(), R_OK | X_OK) != 0 || ::access(dir.c_str(), W_OK) == 0) ::_exit(77);
        ::_exit(body(dir));
    }
    int status = 0;
    // A child that crashed gives -1, which no set of failure bits can equal.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(SettingsStore, AReadOnlyPlaceKeepsChangesInMemoryAndLeavesTheFileAlone) {
    TempDir dir;
    const fs::path stored = dir.path() / "stored";
    const fs::path empty = dir.path() / "empty";
    fs::create_directories(empty);
    {
        QuietLog log;
        SettingsStore::open(stored / kSettingsFileName, log)->setInt("Cash", 10);
    }
    const std::string before = readBytes(stored / kSettingsFileName);
    fs::permissions(stored / kSettingsFileName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folders are locked as well as the file, because SQLite needs to create a journal beside
    // the database and moving a file aside changes its folder. Others keep read and search rights,
    // since the child may run as another user.
    for (const auto& d : {stored, empty})
        fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    // Exit codes: a bit for each failed expectation.
    int result = runUnprivileged(stored, [](const fs::path& d) {
        QuietLog log;
        auto store = SettingsStore::open(d / kSettingsFileName, log);
        // Failures are gathered as bits because an expectation that fails in the child would not
        // reach the parent's result. A result of 6 would mean that the stored value and the change
        // were both lost.
        int failed = 0;
        if (store->persistent()) failed |= 1;
        if (store->getInt("Cash") != 10) failed |= 2;
        store->setInt("Cash", 11);
        if (store->getInt("Cash") != 11) failed |= 4;
        if (log.lines().size() != 1 || !log.contains((d / kSettingsFileName).string()) || !log.contains("memory"))
            failed |= 8;
        return failed;
    });
    if (result == 77) GTEST_SKIP() << "cannot run without write permission here";
    EXPECT_EQ(result, 0) << "1: persistent, 2: stored value lost, 4: change lost, 8: log line";
    EXPECT_EQ(readBytes(stored / kSettingsFileName), before);
    EXPECT_TRUE(asideFiles(stored).empty());

    // With no file to start from there is no stored value to check, so bit 2 is not used here.
    result = runUnprivileged(empty, [](const fs::path& d) {
        QuietLog log;
        auto store = SettingsStore::open(d / kSettingsFileName, log);
        int failed = 0;
        if (store->persistent()) failed |= 1;
        store->setInt("Cash", 11);
        if (store->getInt("Cash") != 11) failed |= 4;
        if (log.lines().size() != 1 || !log.contains((d / kSettingsFileName).string()) || !log.contains("memory"))
            failed |= 8;
        return failed;
    });
    EXPECT_EQ(result, 0) << "1: persistent, 4: change lost, 8: log line";
    // Not even an empty database or a journal may be left behind.
    EXPECT_TRUE(fs::is_empty(empty));
}

const fs::path kSettingsFixtures = fs::path(STILTCAR_TEST_DATA) / "settings";

TEST(SettingsStore, ADamagedIndexIsFoundAndItsRowsCarriedIntoAFreshFile) {
    // The quick check passes this file, and a lookup by key misses "level_number".
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    // Works on a copy, because opening moves the file aside and the fixture must stay as it is.
    fs::copy_file(kSettingsFixtures / "damaged-index.sqlite", file);
    const std::string original = readBytes(file);

    QuietLog log;
    {
        auto store = SettingsStore::open(file, log);
        ASSERT_TRUE(store->persistent());
        // Reading the value shows that the rows were gathered without relying on the broken index.
        EXPECT_EQ(store->getInt("level_number"), 5);
        EXPECT_EQ(store->getInt("Cash"), 1200);
        EXPECT_EQ(store->getString("MissionOpen"), "3");
        store->setInt("level_number", 6);
    }
    auto aside = asideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), original);
    ASSERT_EQ(log.lines().size(), 1u);
    // One line has to tell the whole story: what was wrong, where the old file went and how many
    // rows were saved.
    EXPECT_TRUE(log.contains("damaged") && log.contains(aside[0].string()) && log.contains("carried its 3 readable"))
        << log.lines()[0];

    EXPECT_EQ(queryRows(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    // This lookup goes by key and can use the index, so it would miss the row if the damage had
    // been carried over.
    EXPECT_EQ(queryRows(file, "SELECT value FROM settings WHERE key = 'level_number'"), std::vector<std::string>{"6"});
    QuietLog again;
    EXPECT_EQ(SettingsStore::open(file, again)->getInt("Cash"), 1200);
    EXPECT_TRUE(again.lines().empty());
}

TEST(SettingsStore, AFileSQLiteWillNotWriteIsReadAndChangesLastForTheRun) {
    // Its header asks for a newer writer; it reads fine.
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    fs::copy_file(kSettingsFixtures / "read-only-header.sqlite", file);
    const std::string original = readBytes(file);
    QuietLog log;
    auto store = SettingsStore::open(file, log);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->getInt("level_number"), 5);
    store->setInt("level_number", 6);
    EXPECT_EQ(store->getInt("level_number"), 6);
    // Changes meant for memory alone are not failed writes: nothing is waiting, so no warning
    // about saving is due.
    EXPECT_FALSE(store->savingFails());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(file.string()) && log.contains("memory")) << log.lines()[0];
    // Reading must not move the file aside or alter it, since a newer program may still be able to
    // write it.
    EXPECT_EQ(readBytes(file), original);
}

TEST(SettingsStore, ReadsComeFromMemory) {
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    QuietLog log;
    auto store = SettingsStore::open(file, log);
    store->setInt("level_number", 3);
    store->setString("name", "Ann");
    // The file is ruined while the store is open, so a read that went back to it would fail or log
    // something.
    writeBytes(file, "overwritten by someone else");
    EXPECT_EQ(store->getInt("level_number"), 3);
    EXPECT_EQ(store->getString("name"), "Ann");
    EXPECT_TRUE(store->hasKey("name"));
    EXPECT_TRUE(log.lines().empty());
}

// Holds the write lock of a settings file, as another running program would.
class LockHolder {
public:
    // `exclusive` keeps readers out too; otherwise only other writers are.
    explicit LockHolder(const fs::path& file, bool exclusive = true) {
        sqlite3_open(file.c_str(), &db_);
        locked_ = sqlite3_exec(db_, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~LockHolder() { release(); }
    // A copy would close the same connection a second time.
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    // Tells whether the constructor got the lock; it stays true after release.
    bool locked() const { return locked_; }
    void release() {
        // May run twice, by hand and then from the destructor: the pointer is cleared below, and
        // SQLite ignores closing a null connection.
        if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

TEST(SettingsStore, AWriteThatFailsWaitsInMemoryAndIsStoredOnceItCanBe) {
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    QuietLog log;
    auto store = SettingsStore::open(file, log);
    store->setInt("level_number", 1);

    LockHolder other(file);
    ASSERT_TRUE(other.locked());
    // Four changes to two keys. Only the latest state of a key needs to wait, so level_number ends
    // as 3 after being set, deleted and set again.
    store->setInt("level_number", 2);
    store->setString("MissionOpen", "2");
    store->deleteKey("level_number");
    store->setInt("level_number", 3);
    EXPECT_EQ(store->getInt("level_number"), 3);
    EXPECT_TRUE(store->savingFails());
    ASSERT_EQ(log.lines().size(), 1u); // said once, not for every write
    EXPECT_TRUE(log.contains("'level_number'") && log.contains("tried again")) << log.lines()[0];
    store->retryWaitingWrites(); // too soon, and still locked
    EXPECT_TRUE(store->savingFails());

    other.release();
    // Must be longer than the store's pause between attempts, or the retry below would be passed
    // over.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    store->retryWaitingWrites();
    EXPECT_FALSE(store->savingFails());
    // Two keys, not four calls.
    EXPECT_TRUE(log.contains("stored 2 waiting changes"));
    EXPECT_EQ(queryRows(file, "SELECT key, value FROM settings ORDER BY key"),
              (std::vector<std::string>{"MissionOpen|2", "level_number|3"}));
}

// A scene's start sets several values to what they already are: the file is not written for
// them, so a file another program holds locked is not even tried, and nothing waits.
TEST(SettingsStore, AValueSetAgainAsItStandsWritesNothing) {
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    QuietLog log;
    auto store = SettingsStore::open(file, log);
    store->setInt("SelectedPlayer", 0);
    store->setFloat("volume", 0.5f);
    store->setString("name", "Ann");

    LockHolder other(file);
    ASSERT_TRUE(other.locked());
    store->setInt("SelectedPlayer", 0);
    store->setFloat("volume", 0.5f);
    store->setString("name", "Ann");
    // An attempted write would have met the lock and failed, so this shows that none was made.
    EXPECT_FALSE(store->savingFails());
    EXPECT_TRUE(log.lines().empty());
    // Another kind of value under the same key is a change.
    store->setFloat("SelectedPlayer", 0);
    EXPECT_TRUE(store->savingFails());
    EXPECT_FLOAT_EQ(store->getFloat("SelectedPlayer"), 0);
}

TEST(SettingsStore, AFileAnotherProgramIsWritingWhenTheGameStartsIsStillTheGamesToWrite) {
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    {
        QuietLog log;
        SettingsStore::open(file, log)->setInt("level_number", 4);
    }
    // This lock lets readers in, so the store can load the file but cannot write to it yet.
    LockHolder other(file, /*exclusive=*/false);
    ASSERT_TRUE(other.locked());
    QuietLog log;
    auto store = SettingsStore::open(file, log);
    // A file that is busy for the moment must not be taken for a read-only one, or the whole run's
    // changes would be lost.
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("level_number"), 4);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    store->setInt("level_number", 5);
    EXPECT_TRUE(store->savingFails());

    other.release();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    store->retryWaitingWrites();
    EXPECT_FALSE(store->savingFails());
    EXPECT_EQ(queryRows(file, "SELECT value FROM settings WHERE key = 'level_number'"), std::vector<std::string>{"5"});
}

TEST(SettingsStore, AFullDiskKeepsTheValueInMemoryUntilThereIsRoom) {
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    {
        QuietLog log;
        SettingsStore::open(file, log)->setInt("level_number", 1);
    }
    // In a child, whose file size limit stands in for a full disk: writes that grow a file fail.
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        QuietLog log;
        auto store = SettingsStore::open(file, log);
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit is the file's present size, so existing bytes can be rewritten but the file
        // cannot grow. The signal is ignored above because it would otherwise kill the child
        // instead of letting the write fail with an error. The hard limit stays unlimited so that
        // the soft one can be raised again below.
        rlimit full{static_cast<rlim_t>(fs::file_size(file)), RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &full);
        // Far larger than any spare room in the small file, so storing it has to make the file
        // grow.
        const std::string name(100000, 'n');
        store->setString("name", name);
        int failed = 0;
        if (!store->savingFails()) failed |= 1;
        if (store->getString("name") != name) failed |= 2;
        // Lifting the limit is the moment when room appears; the same open store must then manage
        // the write by itself.
        full.rlim_cur = RLIM_INFINITY;
        ::setrlimit(RLIMIT_FSIZE, &full);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        store->retryWaitingWrites();
        if (store->savingFails()) failed |= 4;
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write did not fail, 2: value lost, 4: not stored later";
    // Read by the parent after the child has ended, so the value is known to be in the file and
    // not just in memory.
    EXPECT_EQ(queryRows(file, "SELECT length(value) FROM settings WHERE key = 'name'"), std::vector<std::string>{"100000"});
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because the pointer from getenv may become invalid once the
        // variable is set.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable, which differs from setting it to an empty string.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    // A variable that was not set before is removed again, not left empty.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, FollowsXdgThenHomeThenTheWorkingFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A relative or empty XDG_DATA_HOME is passed over in favour of HOME, and an empty HOME counts
    // as none. In the working folder the name gets a leading dot, which hides it among other
    // files.
    const Case cases[] = {
        {"/xdg/data", "/home/ann", "/xdg/data/com.example.car"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/com.example.car"},
        {"", "/home/ann", "/home/ann/.local/share/com.example.car"},
        {nullptr, "/home/ann", "/home/ann/.local/share/com.example.car"},
        {nullptr, nullptr, "./.com.example.car"},
        {nullptr, "", "./.com.example.car"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") + " HOME=" +
                     (c.home ? c.home : "(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(defaultDataDir("com.example.car"), fs::path(c.expected));
    }
}

TEST(DataDir, RejectsAnIdThatIsNotOneFolderName) {
    // The id becomes one folder name in a path, so separators, "." and ".." could lead elsewhere.
    // The tab stands for control characters.
    for (const char* id : {"", ".", "..", "a/b", "../up", "/abs", "a\\b", "tab\there"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(isValidApplicationId(id));
        EXPECT_THROW(defaultDataDir(id), std::invalid_argument);
    }
    EXPECT_TRUE(isValidApplicationId("com.example.car"));
    // Leading dots are fine as long as the whole name is not "." or "..".
    EXPECT_TRUE(isValidApplicationId("..hidden"));
}

} // namespace
} // namespace sc
