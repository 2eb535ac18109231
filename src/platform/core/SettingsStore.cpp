#include "platform/core/SettingsStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace sc {

// One stored setting as read from the file; `problem` says why its value cannot be used.
struct SettingsRow {
    std::string key;
    std::optional<SettingsStore::Value> value;
    std::string problem;
};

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
    Damaged,  // ours, but parts cannot be read: carry the rows that can into a fresh file
    NotOurs,  // not SQLite, or someone else's database: move it aside
    Unusable, // cannot be opened at all; left alone
};

using Value = SettingsStore::Value;
using Row = SettingsRow;

struct Check {
    Outcome outcome;
    std::string reason;
    std::vector<Row> rows; // what could be read
};

// Damage means the file is not ours to keep using; any other failure (locks, permissions, I/O)
// says nothing about the file, so it is left where it is.
Check failure(int rc, sqlite3* db) {
    int primary = rc & 0xff;
    Outcome o = primary == SQLITE_NOTADB ? Outcome::NotOurs : primary == SQLITE_CORRUPT ? Outcome::Damaged : Outcome::Unusable;
    return {o, errorText(db), {}};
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

std::string columnText(sqlite3_stmt* stmt, int i) {
    const unsigned char* t = sqlite3_column_text(stmt, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt, i))) : "";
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
        if (columnText(s.get(), 0) != c.name || columnText(s.get(), 1) != c.type ||
            sqlite3_column_int(s.get(), 2) != c.notNull || sqlite3_column_int(s.get(), 3) != c.pk)
            return false;
    }
    return n == std::size(expected);
}

const char* kindOf(int columnType) {
    switch (columnType) {
    case SQLITE_INTEGER: return "a whole number";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "bytes";
    default: return "nothing";
    }
}

// The value of a row (key, type, value) when it fits its type.
Row rowFrom(sqlite3_stmt* stmt) {
    Row row{columnText(stmt, 0), std::nullopt, {}};
    const std::string type = columnText(stmt, 1);
    const int kind = sqlite3_column_type(stmt, 2);
    if (type == "int" && kind == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v >= INT_MIN && v <= INT_MAX) row.value = static_cast<int>(v);
    } else if (type == "float" && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
        // A whole number typed in with the sqlite3 tool is still a float setting.
        double v = sqlite3_column_double(stmt, 2);
        if (std::isfinite(v) && std::fabs(v) <= FLT_MAX) row.value = static_cast<float>(v);
    } else if (type == "string" && kind == SQLITE_TEXT) {
        row.value = columnText(stmt, 2);
    }
    if (!row.value)
        row.problem = "is stored as '" + type.substr(0, 20) + "' but holds " + kindOf(kind) +
                      (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT ? " that does not fit" : "");
    return row;
}

// Reads rows until the end or the first that cannot be read; SQLITE_DONE when all were read.
int readRows(sqlite3* db, const char* sql, std::vector<Row>& rows) {
    Statement s(db, sql);
    if (s.prepareRc() != SQLITE_OK) return s.prepareRc();
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        if (sqlite3_column_type(s.get(), 0) == SQLITE_TEXT) rows.push_back(rowFrom(s.get()));
    return rc;
}

// What can still be read of a damaged settings table: its rows in storage order, which needs
// neither the key index nor anything past the first unreadable page.
Check salvage(sqlite3* db, std::string reason) {
    Check c{Outcome::Damaged, std::move(reason), {}};
    readRows(db, "SELECT key, type, value FROM settings NOT INDEXED", c.rows);
    return c;
}

// Decides whether an open connection is a settings database we can use, makes an empty file
// into one, and reads its rows.
Check inspect(sqlite3* db) {
    if (int rc = sqlite3_exec(db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return failure(rc, db);

    long long appId = 0, version = 0, objects = 0;
    for (auto [sql, out] : {std::pair{"PRAGMA application_id", &appId},
                            std::pair{"PRAGMA user_version", &version},
                            std::pair{"SELECT count(*) FROM sqlite_schema", &objects}}) {
        if (int rc = queryInt(db, sql, *out); rc != SQLITE_OK) return failure(rc, db);
    }

    if (appId == 0 && version == 0 && objects == 0) {
        if (int rc = sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return failure(rc, db);
        // A new (or empty) file: making the table is also the proof that we can write.
        if (int rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            Check c = failure(rc, db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return {Outcome::Unusable, c.reason, {}};
        }
        return {Outcome::Usable, {}, {}};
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
                rc != SQLITE_OK) {
                Check c{Outcome::ReadOnly, errorText(db), {}};
                readRows(db, "SELECT key, type, value FROM settings", c.rows);
                return c;
            }
            appId = kApplicationId; // and checked like any other from here on
            version = kFormatVersion;
        }
    }

    if (appId != kApplicationId) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "application id 0x%08llX, not a settings file",
                      static_cast<unsigned long long>(appId) & 0xFFFFFFFFull);
        return {Outcome::NotOurs, buf, {}};
    }
    if (version != kFormatVersion)
        return {Outcome::NotOurs,
                "format version " + std::to_string(version) + ", this game reads " + std::to_string(kFormatVersion), {}};
    if (!hasOurTable(db)) return {Outcome::NotOurs, "its settings table has another layout", {}};

    // The full check: the quick one does not compare the key index with the table, and a
    // broken index loses rows to lookups and lets writes go nowhere.
    {
        Statement s(db, "PRAGMA integrity_check(1)");
        if (s.prepareRc() != SQLITE_OK) return failure(s.prepareRc(), db);
        int rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) {
            Check c = failure(rc, db);
            return c.outcome == Outcome::Damaged ? salvage(db, "damaged: " + c.reason) : c;
        }
        std::string verdict = columnText(s.get(), 0);
        if (verdict != "ok") return salvage(db, "damaged: " + verdict.substr(0, 80));
    }

    Check c{Outcome::Usable, {}, {}};
    if (int rc = readRows(db, "SELECT key, type, value FROM settings", c.rows); rc != SQLITE_DONE) {
        Check f = failure(rc, db);
        return f.outcome == Outcome::Damaged ? salvage(db, "damaged: " + f.reason) : f;
    }

    if (int rc = sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        Check f = failure(rc, db);
        f.rows = std::move(c.rows);
        return f.outcome == Outcome::Unusable ? Check{Outcome::ReadOnly, f.reason, std::move(f.rows)} : f;
    }
    // A file we may read but not write (read-only file or folder, a read-only header) shows
    // only when writing; rewriting the version finds out now rather than
    // at the first setting.
    if (int rc = sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        // Another program writing says nothing about whether we may: the file stays ours, and
        // changes wait for the lock like any write that finds it taken.
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return c;
        return {Outcome::ReadOnly, errorText(db), std::move(c.rows)};
    }
    return c;
}

Check openFile(const fs::path& file, Connection& conn) {
    std::error_code ec;
    auto st = fs::status(file, ec);
    if (!ec && fs::exists(st) && !fs::is_regular_file(st)) return {Outcome::Unusable, "it is not a regular file", {}};

    int rc = sqlite3_open_v2(file.c_str(), &conn.handle(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return {Outcome::Unusable, errorText(conn.get()), {}};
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

int bindKey(sqlite3_stmt* stmt, const std::string& key) {
    return sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

const char* typeName(const Value& v) {
    static const char* const kNames[] = {"int", "float", "string"};
    return kNames[v.index()];
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Once open, a write waits this long for another program's lock before it is left for later.
constexpr int kWriteLockWaitMs = 3;
constexpr double kRetrySeconds = 1.0;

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

        std::optional<Check> carried; // the damaged file's rows, for the fresh one
        std::string movedNote;        // said once the fresh file works
        for (;;) {
            Connection conn;
            Check check = openFile(target, conn);
            std::vector<Row>& rows = carried ? carried->rows : check.rows;
            switch (check.outcome) {
            case Outcome::Usable: {
                syncFolder(target.parent_path());
                sqlite3_busy_timeout(conn.get(), kWriteLockWaitMs);
                std::unique_ptr<SettingsStore> store(new SettingsStore(conn.release(), target, log));
                if (!movedNote.empty()) {
                    if (carried) movedNote += " and carried its " + std::to_string(rows.size()) + " readable settings into a fresh one";
                    else movedNote += " and started a fresh one";
                    log.error(movedNote);
                }
                store->load(rows, carried.has_value());
                return store;
            }

            case Outcome::ReadOnly: {
                log.error("settings: cannot write to " + quoted(target) + " (" + check.reason +
                          "); its settings are read, but changes are kept in memory for this run only");
                std::unique_ptr<SettingsStore> store(new SettingsStore(nullptr, {}, log));
                store->load(rows, false);
                return store;
            }

            case Outcome::Unusable: {
                log.error("settings: cannot use " + quoted(target) + ": " + check.reason + memoryNote);
                std::unique_ptr<SettingsStore> store(new SettingsStore(nullptr, {}, log));
                store->load(rows, false);
                return store;
            }

            case Outcome::Damaged:
            case Outcome::NotOurs: {
                conn.close(); // the file must not be open while it is renamed
                if (!movedNote.empty()) {
                    log.error("settings: the fresh file " + quoted(target) + " is not usable either (" +
                              check.reason + ")" + memoryNote);
                    std::unique_ptr<SettingsStore> store(new SettingsStore(nullptr, {}, log));
                    store->load(rows, false);
                    return store;
                }
                const bool damaged = check.outcome == Outcome::Damaged;
                std::string error;
                auto aside = moveAside(target, error);
                if (!aside) {
                    log.error("settings: " + quoted(target) + (damaged ? " is damaged (" : " is not a settings database (") +
                              check.reason + ") and could not be moved aside (" + error + "); it is left as it is" +
                              (damaged ? "; its readable settings are kept in memory for this run only" : memoryNote));
                    std::unique_ptr<SettingsStore> store(new SettingsStore(nullptr, {}, log));
                    store->load(check.rows, false);
                    return store;
                }
                movedNote = "settings: " + quoted(target) + (damaged ? " is damaged (" : " is not a settings database (") +
                            check.reason + "); moved it to " + quoted(*aside);
                if (damaged) carried = std::move(check);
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
    return std::unique_ptr<SettingsStore>(new SettingsStore(nullptr, {}, log));
}

SettingsStore::SettingsStore(sqlite3* db, std::filesystem::path file, Log& log)
    : db_(db), file_(std::move(file)), log_(log) {
    if (!db_) return;
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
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
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
}

void SettingsStore::load(std::vector<Row>& rows, bool writeAll) {
    const std::string where = file_.empty() ? std::string("the settings") : quoted(file_);
    for (Row& r : rows) {
        if (!r.value) {
            log_.error("settings: '" + r.key.substr(0, 60) + "' in " + where + " " + r.problem + "; it reads as its default");
            continue;
        }
        if (writeAll) waiting_.insert_or_assign(r.key, *r.value);
        values_.insert_or_assign(std::move(r.key), std::move(*r.value));
    }
    if (writeAll && !storeWaiting()) log_.error("settings: cannot store the carried settings in " + where + " yet: " +
                                                errorText(db_) + "; trying again");
}

const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int SettingsStore::getInt(std::string_view key, int def) const {
    const Value* v = find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    const Value* v = find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : def;
}

std::string SettingsStore::getString(std::string_view key, const std::string& def) const {
    const Value* v = find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : def;
}

bool SettingsStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

void SettingsStore::setInt(std::string_view key, int value) { put(key, Value(value)); }
void SettingsStore::setFloat(std::string_view key, float value) { put(key, Value(value)); }
void SettingsStore::setString(std::string_view key, const std::string& value) { put(key, Value(value)); }
void SettingsStore::deleteKey(std::string_view key) { put(key, std::nullopt); }

void SettingsStore::put(std::string_view key, std::optional<Value> value) {
    // Set again as it stands (a scene's start often does): the file holds it already, or its
    // write waits, and a write would cost a sync to disk for nothing.
    if (value)
        if (const Value* now = find(key); now && *now == *value) return;
    std::string k(key);
    if (value) values_.insert_or_assign(k, *value);
    else if (auto it = values_.find(k); it != values_.end()) values_.erase(it);
    if (!db_) return;
    // Once a write waits, later ones wait behind it: the file catches up in one go.
    if (!waiting_.empty()) {
        waiting_.insert_or_assign(std::move(k), std::move(value));
        return;
    }
    if (writeRow(k, value) == SQLITE_DONE) return;
    log_.error("settings: cannot store '" + k.substr(0, 60) + "' in " + quoted(file_) + ": " + errorText(db_) +
               "; it is kept in memory and tried again");
    waiting_.insert_or_assign(std::move(k), std::move(value));
    lastTry_ = steadySeconds();
}

int SettingsStore::writeRow(const std::string& key, const std::optional<Value>& value) {
    sqlite3_stmt* stmt = value ? upsert_ : delete_;
    if (!stmt) return SQLITE_MISUSE;
    ResetOnExit reset(stmt);
    int rc = bindKey(stmt, key);
    if (rc == SQLITE_OK && value) {
        rc = sqlite3_bind_text(stmt, 2, typeName(*value), -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) {
            if (auto* i = std::get_if<int>(&*value)) rc = sqlite3_bind_int64(stmt, 3, *i);
            else if (auto* f = std::get_if<float>(&*value)) rc = sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            else {
                const auto& s = std::get<std::string>(*value);
                rc = sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
        }
    }
    // Outside a transaction each statement commits on its own, synced before step returns.
    return rc == SQLITE_OK ? sqlite3_step(stmt) : rc;
}

bool SettingsStore::storeWaiting() {
    lastTry_ = steadySeconds();
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    for (const auto& [key, value] : waiting_) {
        if (writeRow(key, value) != SQLITE_DONE) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    waiting_.clear();
    return true;
}

void SettingsStore::retryWaitingWrites() {
    if (waiting_.empty() || !db_) return;
    if (steadySeconds() - lastTry_ < kRetrySeconds) return;
    const size_t count = waiting_.size();
    if (storeWaiting())
        log_.write("settings: stored " + std::to_string(count) + " waiting change" + (count == 1 ? "" : "s") + " in " +
                   quoted(file_));
}

} // namespace sc
