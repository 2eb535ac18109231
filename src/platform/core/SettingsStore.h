#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sc {

class Log;
struct SettingsRow;

// The player's stored settings: named ints, floats and strings in one SQLite file.
//
// Every value is also kept in memory, loaded when the file is opened: reads never touch the
// file, so a frame may read settings freely. Every write goes to memory and then to the file as
// its own committed transaction with a rollback journal and synchronous=EXTRA (FULL plus a sync
// of the folder once the journal is deleted, without which a power cut right after a commit
// could bring the journal back and undo it), so it is on disk when the call returns and
// survives a crash or a kill right after it.
//
// The file holds one table, readable with the sqlite3 tool:
//
//   CREATE TABLE settings (
//       key   TEXT PRIMARY KEY NOT NULL,   -- case-sensitive (BINARY collation)
//       type  TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),
//       value                              -- INTEGER, REAL or TEXT; no affinity, stored as given
//   )
//
// plus PRAGMA application_id = 0x53746C63 ("Stlc") and PRAGMA user_version = 1.
//
// A key read with another type than it was stored with reads as the default; so does a row
// whose value does not fit its type (edited by hand), with one log line when the file is
// opened. The file gets a full integrity check when it is opened. A damaged file has its
// readable rows carried into a fresh file and is kept beside it as
// "<name>.corrupt-YYYYmmdd-HHMMSS" (then "-2", "-3", ... if taken; its -journal goes with it);
// a file that is not such a database at all (not SQLite, another program's, another format
// version) is moved aside the same way and a fresh one made. A file that can be read but not
// written is read into memory, so its values read back and changes last for this run. When no
// file can be used at all the store lives in memory for this run. Each of these is logged.
//
// A write that fails (disk full, the file locked by another program, also when it is locked as
// the file is opened) keeps its value in memory and waits; retryWaitingWrites(), called once a
// frame, tries the waiting writes again about once a second, waiting at most a few milliseconds
// for a lock. savingFails() says whether changes are waiting, for the player to be told.
//
// Never throws; the log must outlive the store. Not thread-safe.
class SettingsStore {
public:
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, Log& log);
    static std::unique_ptr<SettingsStore> inMemory(Log& log);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, const std::string& def = "") const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, const std::string& value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);

    // False when the settings live in memory only and are lost at exit.
    bool persistent() const { return !file_.empty(); }
    // The database file; empty when in memory.
    const std::filesystem::path& file() const { return file_; }

    // True while some changes could not be written to the file and wait to be tried again.
    bool savingFails() const { return !waiting_.empty(); }
    // Tries the waiting writes again when the last try is a second old; does nothing (and makes
    // no system call) when none wait.
    void retryWaitingWrites();

    using Value = std::variant<int, float, std::string>;
    // Every stored setting, in key order (a recorded run starts from them).
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

private:
    SettingsStore(sqlite3* db, std::filesystem::path file, Log& log);

    const Value* find(std::string_view key) const;
    // Takes the rows read from the file, logging those whose value does not fit; with
    // `writeAll` they are also written to the (fresh) file.
    void load(std::vector<SettingsRow>& rows, bool writeAll);
    // Writes every waiting change in one transaction; false (and they keep waiting) on failure.
    bool storeWaiting();
    // Stores the value (nothing to delete it) in memory and then in the file, or leaves it
    // waiting when the file cannot take it now.
    void put(std::string_view key, std::optional<Value> value);
    // Writes one change; the SQLite result code.
    int writeRow(const std::string& key, const std::optional<Value>& value);

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::optional<Value>, std::less<>> waiting_;
    double lastTry_ = 0; // seconds on the steady clock
};

} // namespace sc
