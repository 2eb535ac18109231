#pragma once
#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sc {

class Log;

// The player's stored settings: named ints, floats and strings in one SQLite file.
//
// Every write is its own committed transaction with a rollback journal and synchronous=EXTRA
// (FULL plus a sync of the folder once the journal is deleted, without which a power cut right
// after a commit could bring the journal back and undo it), so it is on disk when the call
// returns and survives a crash or a kill right after it.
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
// A key read with another type than it was stored with reads as the default. A file that is not
// such a database (not SQLite, damaged, another program's, another format version) is renamed
// aside to "<name>.corrupt-YYYYmmdd-HHMMSS" (then "-2", "-3", ... if taken; its -journal goes
// with it) and a fresh one is made. A file that can be read but not written is copied into
// memory, so its values read back and changes last for this run. When no file can be used at
// all the store lives in memory for this run. Each of these is logged. Never throws; a failed
// read returns the default and a failed write is logged. Not thread-safe; the log must outlive
// the store.
class SettingsStore {
public:
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, Log& log);
    static std::unique_ptr<SettingsStore> inMemory(Log& log);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);

    // False when the settings live in memory only and are lost at exit.
    bool persistent() const { return !file_.empty(); }
    // The database file; empty when in memory.
    const std::filesystem::path& file() const { return file_; }

private:
    SettingsStore(sqlite3* db, std::filesystem::path file, Log& log);

    // Steps the lookup of `key` to its row; true when there is one stored as `type` (as any type
    // when null). The caller reads the value from column 1 and resets the lookup.
    bool findRow(const std::string& key, const char* type) const;
    // Runs `stmt`, whose parameters were bound with `bindRc` as the first failure or SQLITE_OK,
    // logs a failure, and resets it.
    void write(sqlite3_stmt* stmt, const std::string& key, int bindRc);
    void reportError(const char* what, const std::string& key) const;

    sqlite3* db_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::filesystem::path file_;
    Log& log_;
};

} // namespace sc
