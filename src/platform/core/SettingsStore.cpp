#include "platform/core/SettingsStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>
#include <utility>

namespace sc {
namespace {

namespace fs = std::filesystem;

constexpr int kApplicationId = 0x53746C63; // "Stlc"
constexpr int kFormatVersion = 1;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value);"
    "PRAGMA application_id = 1400138851;" // kApplicationId; pragmas take no parameters
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1400138851);

// Owns a connection until it is released to a store.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }

    sqlite3*& handle() { return db_; }
    sqlite3* get() const { return db_; }
    sqlite3* release() { return std::exchange(db_, nullptr); }
    void close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int prepareRc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Leaves a cached statement ready for its next use however the caller returns.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
    ~ResetOnExit() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_;
};

std::string errorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

enum class Outcome {
    Usable,   // ours and writable
    ReadOnly, // ours, but writing fails
    NotOurs,  // not SQLite, damaged, or someone else's database: move it aside
    Unusable, // cannot be opened at all; left alone
};

struct Check {
    Outcome outcome;
    std::string reason;
};

// Damage means the file is not ours to keep using; any other failure (locks, permissions, I/O)
// says nothing about the file, so it is left where it is.
Check failure(int rc, sqlite3* db) {
    int primary = rc & 0xff;
    bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {damaged ? Outcome::NotOurs : Outcome::Unusable, errorText(db)};
}

// Runs a query whose answer is one integer.
int queryInt(sqlite3* db, const char* sql, long long& out) {
    Statement s(db, sql);
    if (s.prepareRc() != SQLITE_OK) return s.prepareRc();
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    out = sqlite3_column_int64(s.get(), 0);
    return SQLITE_OK;
}

// True when the settings table has exactly the columns this code makes.
bool hasOurTable(sqlite3* db) {
    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int pk;
    };
    const Column expected[] = {{"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "", 0, 0}};
    Statement s(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('settings')");
    if (s.prepareRc() != SQLITE_OK) return false;
    size_t n = 0;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        if (n == std::size(expected)) return false;
        const Column& c = expected[n++];
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(s.get(), i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        if (text(0) != c.name || text(1) != c.type || sqlite3_column_int(s.get(), 2) != c.notNull ||
            sqlite3_column_int(s.get(), 3) != c.pk)
            return false;
    }
    return n == std::size(expected);
}

// Decides whether an open connection is a settings database we can use, and makes an empty
// file into one.
Check inspect(sqlite3* db) {
    if (int rc = sqlite3_exec(db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return failure(rc, db);

    {
        Statement s(db, "PRAGMA quick_check");
        if (s.prepareRc() != SQLITE_OK) return failure(s.prepareRc(), db);
        int rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) return failure(rc, db);
        const unsigned char* t = sqlite3_column_text(s.get(), 0);
        std::string verdict = t ? reinterpret_cast<const char*>(t) : "";
        if (verdict != "ok") return {Outcome::NotOurs, "damaged: " + verdict};
    }

    long long appId = 0, version = 0, objects = 0;
    for (auto [sql, out] : {std::pair{"PRAGMA application_id", &appId},
                            std::pair{"PRAGMA user_version", &version},
                            std::pair{"SELECT count(*) FROM sqlite_schema", &objects}}) {
        if (int rc = queryInt(db, sql, *out); rc != SQLITE_OK) return failure(rc, db);
    }

    if (int rc = sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return failure(rc, db);

    if (appId == 0 && version == 0 && objects == 0) {
        // A new (or empty) file: making the table is also the proof that we can write.
        if (int rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            Check c = failure(rc, db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return {Outcome::Unusable, c.reason};
        }
        return {Outcome::Usable, {}};
    }

    if (appId == 0 && version == 0 && hasOurTable(db)) {
        // Made by hand with the documented CREATE TABLE (and nothing else): ours in all but the
        // stamp, which it gets now; its rows are kept.
        long long others = 0;
        if (int rc = queryInt(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name <> 'settings'", others);
            rc != SQLITE_OK)
            return failure(rc, db);
        if (others == 0) {
            if (int rc = sqlite3_exec(db, "PRAGMA application_id = 1400138851; PRAGMA user_version = 1", nullptr, nullptr,
                                      nullptr);
                rc != SQLITE_OK)
                return {Outcome::ReadOnly, errorText(db)};
            return {Outcome::Usable, {}};
        }
    }

    if (appId != kApplicationId) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "application id 0x%08llX, not a settings file",
                      static_cast<unsigned long long>(appId) & 0xFFFFFFFFull);
        return {Outcome::NotOurs, buf};
    }
    if (version != kFormatVersion)
        return {Outcome::NotOurs, "format version " + std::to_string(version) + ", this game reads " +
                                      std::to_string(kFormatVersion)};
    if (!hasOurTable(db)) return {Outcome::NotOurs, "its settings table has another layout"};

    // A file we may read but not write (read-only file or folder, a lock held elsewhere) shows
    // only when writing; rewriting the version finds out now rather than at the first setting.
    if (int rc = sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return {Outcome::ReadOnly, errorText(db)};
    return {Outcome::Usable, {}};
}

Check openFile(const fs::path& file, Connection& conn) {
    std::error_code ec;
    auto st = fs::status(file, ec);
    if (!ec && fs::exists(st) && !fs::is_regular_file(st)) return {Outcome::Unusable, "it is not a regular file"};

    int rc = sqlite3_open_v2(file.c_str(), &conn.handle(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return {Outcome::Unusable, errorText(conn.get())};
    sqlite3_extended_result_codes(conn.get(), 1);
    // Another running copy of the game may hold the lock for a moment.
    sqlite3_busy_timeout(conn.get(), 2000);
    return inspect(conn.get());
}

// Makes a rename or a new file in `dir` survive a power cut.
void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Renames without ever replacing an existing file; errno is EEXIST when `to` is taken.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: a hard link fails rather than replace.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    std::error_code ec;
    if (fs::exists(to, ec)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Moves a bad file, and the journal files that belong to it, to the first free
// "<name>.corrupt-<time>[-N]". On failure returns nothing and says why in `error`.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + timeStamp();
    for (int n = 1; n <= 1000; ++n) {
        fs::path aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (renameNoReplace(file, aside)) {
            // A journal left next to a fresh file would be played back into it.
            for (const char* companion : {"-journal", "-wal", "-shm"}) {
                fs::path from = file.string() + companion;
                std::error_code ec;
                if (!fs::exists(from, ec)) continue;
                if (!renameNoReplace(from, aside.string() + companion)) {
                    error = "moved it to " + quoted(aside) + " but could not move " + quoted(from) + ": " +
                            std::strerror(errno);
                    return std::nullopt;
                }
            }
            syncFolder(file.parent_path());
            return aside;
        }
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return std::nullopt;
        }
    }
    error = "every name for it is taken";
    return std::nullopt;
}

sqlite3* openMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// Copies a readable settings file into memory so its values are there for this run.
sqlite3* copyToMemory(sqlite3* source) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

int bindKeyAndType(sqlite3_stmt* stmt, const std::string& key, const char* type) {
    int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc == SQLITE_OK && type) rc = sqlite3_bind_text(stmt, 2, type, -1, SQLITE_STATIC);
    return rc;
}

} // namespace

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file, Log& log) {
    const std::string memoryNote = "; settings are kept in memory for this run only";
    try {
        std::error_code ec;
        fs::path target = file.is_absolute() ? file : fs::absolute(file, ec);
        if (ec || file.empty()) {
            log.error("settings: cannot use " + quoted(file) + ": not a usable path" + memoryNote);
            return inMemory(log);
        }
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            log.error("settings: cannot create the folder " + quoted(target.parent_path()) + " for " +
                      quoted(target) + ": " + ec.message() + memoryNote);
            return inMemory(log);
        }

        for (bool movedOne = false;;) {
            Connection conn;
            Check check = openFile(target, conn);
            switch (check.outcome) {
            case Outcome::Usable:
                syncFolder(target.parent_path());
                return std::unique_ptr<SettingsStore>(new SettingsStore(conn.release(), target, log));

            case Outcome::ReadOnly:
                if (sqlite3* copy = copyToMemory(conn.get())) {
                    log.error("settings: cannot write to " + quoted(target) + " (" + check.reason +
                              "); its settings are read, but changes are kept in memory for this run only");
                    return std::unique_ptr<SettingsStore>(new SettingsStore(copy, {}, log));
                }
                log.error("settings: cannot use " + quoted(target) + ": " + check.reason + memoryNote);
                return inMemory(log);

            case Outcome::Unusable:
                log.error("settings: cannot use " + quoted(target) + ": " + check.reason + memoryNote);
                return inMemory(log);

            case Outcome::NotOurs: {
                conn.close(); // the file must not be open while it is renamed
                if (movedOne) {
                    log.error("settings: the fresh file " + quoted(target) + " is not usable either (" +
                              check.reason + ")" + memoryNote);
                    return inMemory(log);
                }
                std::string error;
                auto aside = moveAside(target, error);
                if (!aside) {
                    log.error("settings: " + quoted(target) + " is not a settings database (" + check.reason +
                              ") and could not be moved aside (" + error + "); it is left as it is" +
                              memoryNote);
                    return inMemory(log);
                }
                log.error("settings: " + quoted(target) + " is not a settings database (" + check.reason +
                          "); moved it to " + quoted(*aside) + " and started a fresh one");
                movedOne = true;
                break;
            }
            }
        }
    } catch (const std::exception& e) {
        log.error("settings: cannot use " + quoted(file) + ": " + e.what() + memoryNote);
        return inMemory(log);
    }
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory(Log& log) {
    sqlite3* db = openMemory();
    if (!db) log.error("settings: cannot make an in-memory store; settings will read as their defaults");
    return std::unique_ptr<SettingsStore>(new SettingsStore(db, {}, log));
}

SettingsStore::SettingsStore(sqlite3* db, std::filesystem::path file, Log& log)
    : db_(db), file_(std::move(file)), log_(log) {
    if (!db_) return;
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&select_, "SELECT type, value FROM settings WHERE key = ?1"},
        {&upsert_, "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&delete_, "DELETE FROM settings WHERE key = ?1"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
            log_.error("settings: cannot prepare a statement: " + errorText(db_));
            *s.stmt = nullptr;
        }
    }
}

SettingsStore::~SettingsStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
}

bool SettingsStore::findRow(const std::string& key, const char* type) const {
    if (!select_) return false;
    if (bindKeyAndType(select_, key, nullptr) != SQLITE_OK) {
        reportError("read", key);
        return false;
    }
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        if (!type) return true;
        const unsigned char* stored = sqlite3_column_text(select_, 0);
        return stored && std::strcmp(reinterpret_cast<const char*>(stored), type) == 0;
    }
    if (rc != SQLITE_DONE) reportError("read", key);
    return false;
}

int SettingsStore::getInt(const std::string& key, int def) const {
    ResetOnExit reset(select_);
    if (!findRow(key, "int") || sqlite3_column_type(select_, 1) != SQLITE_INTEGER) return def;
    sqlite3_int64 v = sqlite3_column_int64(select_, 1);
    return v < INT_MIN || v > INT_MAX ? def : static_cast<int>(v);
}

float SettingsStore::getFloat(const std::string& key, float def) const {
    ResetOnExit reset(select_);
    if (!findRow(key, "float")) return def;
    int t = sqlite3_column_type(select_, 1);
    // A whole number typed in with the sqlite3 tool is still a float setting.
    if (t != SQLITE_FLOAT && t != SQLITE_INTEGER) return def;
    return static_cast<float>(sqlite3_column_double(select_, 1));
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) const {
    ResetOnExit reset(select_);
    if (!findRow(key, "string") || sqlite3_column_type(select_, 1) != SQLITE_TEXT) return def;
    const unsigned char* text = sqlite3_column_text(select_, 1);
    int size = sqlite3_column_bytes(select_, 1);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : def;
}

bool SettingsStore::hasKey(const std::string& key) const {
    ResetOnExit reset(select_);
    return findRow(key, nullptr);
}

void SettingsStore::setInt(const std::string& key, int value) {
    ResetOnExit reset(upsert_);
    int rc = bindKeyAndType(upsert_, key, "int");
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, value);
    write(upsert_, key, rc);
}

void SettingsStore::setFloat(const std::string& key, float value) {
    ResetOnExit reset(upsert_);
    int rc = bindKeyAndType(upsert_, key, "float");
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    write(upsert_, key, rc);
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    ResetOnExit reset(upsert_);
    int rc = bindKeyAndType(upsert_, key, "string");
    if (rc == SQLITE_OK) rc = sqlite3_bind_text64(upsert_, 3, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    write(upsert_, key, rc);
}

void SettingsStore::deleteKey(const std::string& key) {
    ResetOnExit reset(delete_);
    write(delete_, key, bindKeyAndType(delete_, key, nullptr));
}

void SettingsStore::write(sqlite3_stmt* stmt, const std::string& key, int bindRc) {
    if (!stmt) {
        log_.error("settings: cannot store '" + key + "': the settings store is unavailable");
        return;
    }
    // Outside a transaction each statement commits on its own, synced before step returns.
    int rc = bindRc == SQLITE_OK ? sqlite3_step(stmt) : bindRc;
    if (rc != SQLITE_DONE) reportError("store", key);
}

void SettingsStore::reportError(const char* what, const std::string& key) const {
    std::string where = file_.empty() ? std::string("memory") : quoted(file_);
    log_.error(std::string("settings: cannot ") + what + " '" + key + "' in " + where + ": " + errorText(db_));
}

} // namespace sc
