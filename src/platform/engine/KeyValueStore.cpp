#include "platform/engine/KeyValueStore.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/engine/Log.h"

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS int_values("
    "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS string_values("
    "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;";

bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Reading the header first catches a file that is plainly something else even before SQLite
// would look at it (SQLite reads lazily).
bool HasSqliteHeader(const std::string& path, bool& emptyFile) {
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    emptyFile = in.gcount() == 0;
    return in.gcount() == 16 && std::memcmp(header, "SQLite format 3", 16) == 0;
}

std::string TimestampSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

// Moves the damaged file and its journal files aside; a stale journal must not be replayed into
// the fresh store. Returns the new name of the main file.
std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string base = path + ".damaged-" + TimestampSuffix();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        // Cannot rename (e.g. a read-only folder): remove instead so the game can still start.
        fs::remove(path, ec);
    }
    for (const char* extra : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + extra, ec)) {
            fs::rename(path + extra, target + extra, ec);
            if (ec) {
                fs::remove(path + extra, ec);
            }
        }
    }
    return target;
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

enum class OpenResult { Ok, Damaged, Failed };

// Opens the file and runs SQLite's quick check. Damaged means the file is not a usable
// database; Failed means it could not be reached at all (locked, no permission), in which case
// it must be left where it is.
OpenResult OpenChecked(const std::string& path, sqlite3*& out, std::string& why) {
    out = nullptr;
    why.clear();
    bool emptyFile = true;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !HasSqliteHeader(path, emptyFile) && !emptyFile) {
        why = "not an SQLite database";
        return OpenResult::Damaged;
    }
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, DbCloser> db(raw);
    if (rc != SQLITE_OK) {
        why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        if (!IsDamageCode(rc)) {
            why = "cannot open: " + why;
            return OpenResult::Failed;
        }
        return OpenResult::Damaged;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), 2000);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            if (text == nullptr || std::strcmp(reinterpret_cast<const char*>(text), "ok") != 0) {
                why = std::string("failed its check: ") +
                      (text ? reinterpret_cast<const char*>(text) : "?");
            }
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db.get());
        if (!IsDamageCode(rc)) {
            why = "cannot read: " + why;
            return OpenResult::Failed;
        }
        return OpenResult::Damaged;
    }
    if (!why.empty()) {
        return OpenResult::Damaged;
    }
    out = db.release();
    return OpenResult::Ok;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        sqlite3* db = nullptr;
        const OpenResult result = OpenChecked(path, db, why);
        if (result == OpenResult::Failed) {
            Log::Error("Preference store " + path + ": " + why);
            return nullptr;
        }
        if (result == OpenResult::Ok) {
            std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, path));
            if (store->Exec("PRAGMA journal_mode=WAL") &&
                store->Exec("PRAGMA synchronous=NORMAL") && store->Exec(kSchema) &&
                store->Prepare()) {
                return store;
            }
            const int code = sqlite3_errcode(db) & 0xff;
            why = std::string("unusable: ") + sqlite3_errmsg(db);
            // A file that is busy, locked by another copy of the game, read-only or on a full
            // disk is healthy: moving it aside would lose the player's progress.
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_READONLY ||
                code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN ||
                code == SQLITE_PERM) {
                Log::Error("Preference store " + path + ": " + why);
                return nullptr;
            }
            // A database, but not one of ours (its tables do not fit): treat it as damaged.
            store.reset();
        }
        if (attempt == 0) {
            const std::string moved = MoveAside(path);
            Log::Error("Preference store " + path + " is damaged (" + why + "); moved to " + moved +
                       " and started a fresh store");
        }
    }
    Log::Error("Preference store " + path + ": cannot create a fresh store");
    return nullptr;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        Log::Error("Preference store: cannot open an in-memory store");
        return nullptr;
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, {}));
    if (!store->Exec(kSchema) || !store->Prepare()) {
        return nullptr;
    }
    return store;
}

KeyValueStore::KeyValueStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() {
    for (sqlite3_stmt* s : {getInt_, getString_, putInt_, putString_, delInt_, delString_, begin_,
                            commit_, rollback_}) {
        sqlite3_finalize(s);
    }
    sqlite3_close(db_);
}

bool KeyValueStore::Prepare() {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const all[] = {
        {&getInt_, "SELECT value FROM int_values WHERE key = ?1"},
        {&getString_, "SELECT value FROM string_values WHERE key = ?1"},
        {&putInt_,
         "INSERT INTO int_values(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&putString_,
         "INSERT INTO string_values(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&delInt_, "DELETE FROM int_values WHERE key = ?1"},
        {&delString_, "DELETE FROM string_values WHERE key = ?1"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& s : all) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) !=
            SQLITE_OK) {
            return false;
        }
    }
    return true;
}

bool KeyValueStore::Exec(const char* sql) const {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(std::string("Preference store: ") + (err ? err : "failed") + " in " + sql);
        sqlite3_free(err);
        return false;
    }
    return true;
}

void KeyValueStore::LogFailure(const char* what) const {
    Log::Error(std::string("Preference store: ") + what + " failed: " + sqlite3_errmsg(db_));
}

bool KeyValueStore::Step(sqlite3_stmt* stmt, const char* what) const {
    const int rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        LogFailure(what);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

namespace {

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::optional<int> KeyValueStore::FindInt(std::string_view key) const {
    BindKey(getInt_, key);
    std::optional<int> result;
    const int rc = sqlite3_step(getInt_);
    if (rc == SQLITE_ROW) {
        const sqlite3_int64 v = sqlite3_column_int64(getInt_, 0);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            result = static_cast<int>(v);
        } else {
            Log::Error("Preference store: int value of \"" + std::string(key) +
                       "\" is out of range; ignored");
        }
    } else if (rc != SQLITE_DONE) {
        LogFailure("read");
    }
    sqlite3_reset(getInt_);
    sqlite3_clear_bindings(getInt_);
    return result;
}

std::optional<std::string> KeyValueStore::FindString(std::string_view key) const {
    BindKey(getString_, key);
    std::optional<std::string> result;
    const int rc = sqlite3_step(getString_);
    if (rc == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(getString_, 0));
        const int size = sqlite3_column_bytes(getString_, 0);
        result = text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    } else if (rc != SQLITE_DONE) {
        LogFailure("read");
    }
    sqlite3_reset(getString_);
    sqlite3_clear_bindings(getString_);
    return result;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (auto v = FindString(key)) {
        return std::move(*v);
    }
    return std::string(defaultValue);
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    BindKey(putInt_, key);
    sqlite3_bind_int(putInt_, 2, value);
    return Step(putInt_, "write");
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    BindKey(putString_, key);
    sqlite3_bind_text(putString_, 2, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    return Step(putString_, "write");
}

bool KeyValueStore::Write(const Batch& batch) {
    if (batch.empty()) {
        return true;
    }
    if (!Step(begin_, "begin")) {
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : batch.ints) {
        ok = ok && SetInt(key, value);
    }
    for (const auto& [key, value] : batch.strings) {
        ok = ok && SetString(key, value);
    }
    if (ok && Step(commit_, "commit")) {
        return true;
    }
    if (!sqlite3_get_autocommit(db_)) {
        Step(rollback_, "rollback");
    }
    return false;
}

bool KeyValueStore::DeleteInt(std::string_view key) {
    BindKey(delInt_, key);
    return Step(delInt_, "delete");
}

bool KeyValueStore::DeleteString(std::string_view key) {
    BindKey(delString_, key);
    return Step(delString_, "delete");
}

bool KeyValueStore::DeleteAll() {
    if (!Step(begin_, "begin")) {
        return false;
    }
    if (Exec("DELETE FROM int_values; DELETE FROM string_values;") && Step(commit_, "commit")) {
        return true;
    }
    if (!sqlite3_get_autocommit(db_)) {
        Step(rollback_, "rollback");
    }
    return false;
}

void KeyValueStore::SetBusyTimeoutMs(int ms) {
    sqlite3_busy_timeout(db_, ms);
}

std::string KeyValueStore::JournalMode() const {
    sqlite3_stmt* stmt = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        mode = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
    return mode;
}

}  // namespace engine
