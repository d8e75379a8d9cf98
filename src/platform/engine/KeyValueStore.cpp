/*
 * Keeps int and string values under text keys in an SQLite file, with one table for each type. An
 * ordinary open goes through a header test, SQLite's quick check, the schema and the preparing of
 * statements; a damaged file is moved aside for a fresh one, while a healthy file that cannot be
 * written stays in place and the cause goes back as a WriteProblem. Reads and writes then share
 * the prepared statements, so each use must reset its statement before the next. A failed Step or
 * Exec leaves its error codes in the store, from which NoteWrite derives the problem. A batch is
 * one transaction, and the host persists the files only after its commit.
 */
#include "platform/engine/KeyValueStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/engine/SqliteFiles.h"

namespace engine {
namespace {

// Run on every writable open, so it must leave existing tables alone. The tables are independent:
// one key may hold an int and a string at the same time.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS int_values("
    "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS string_values("
    "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;";

// Extended SQLite codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT. The mask lets this work before and after extended codes are
// switched on.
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
    // Also true when the file could not be opened for reading. OpenChecked then goes on to SQLite,
    // which reports the real cause, instead of calling the file damaged.
    emptyFile = in.gcount() == 0;
    // The text has 15 characters; the sixteenth byte compared is its terminating zero, which the
    // file header has too. A file of 1 to 15 bytes fails here without counting as empty.
    return in.gcount() == 16 && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// Moves the damaged file and its journal files aside; a stale journal must not be replayed into
// the fresh store. Returns the new name of the main file.
std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string base = path + ".damaged-" + SqliteAsideStamp();
    std::string target = base;
    std::error_code ec;
    // If the name is taken, "-1", "-2" and so on up to "-999" are tried, so that an earlier
    // damaged file is not replaced.
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        // Cannot rename (e.g. a read-only folder): remove instead so the game can still start.
        fs::remove(path, ec);
    }
    // The journals take the same new name as the main file, so SQLite can still match them to it.
    // One that cannot be renamed is removed, since it must not stay beside the fresh store.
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

// What a failed open or write means for the player: the file is healthy but cannot take writes.
KeyValueStore::WriteProblem Classify(int code, int systemErrno, const std::string& path) {
    using P = KeyValueStore::WriteProblem;
    // The tests run from the most specific to the least: folder, system error, SQLite code. For
    // example, SQLITE_CANTOPEN with ENOSPC gives DiskFull, though the code alone would give
    // ReadOnly. An in-memory store has an empty path and skips the folder test.
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_directory(path, ec)) {
        return P::NotAFile;
    }
    if (systemErrno == ENOSPC || systemErrno == EDQUOT) {
        return P::DiskFull;
    }
    if (systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM) {
        return P::ReadOnly;
    }
    switch (code & 0xff) {
        case SQLITE_FULL:
            return P::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return P::Locked;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            return P::ReadOnly;
        default:
            return P::Failed;
    }
}

// The start of the log line for a healthy file that cannot be opened for writing.
std::string RefusalText(KeyValueStore::WriteProblem problem) {
    return problem == KeyValueStore::WriteProblem::Locked ? "held by another process: "
                                                          : "cannot be opened for writing: ";
}

// SQLite can hand back a connection even when opening fails, and that one must be closed too.
// Closing null does nothing.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

enum class OpenResult { Ok, Damaged, Failed };

// Opens the file and runs SQLite's quick check. Damaged means the file is not a usable
// database; Failed means it could not be reached at all (locked, no permission), in which case
// it must be left where it is.
OpenResult OpenChecked(const std::string& path, sqlite3*& out, std::string& why,
                       KeyValueStore::WriteProblem& problem, int busyMs) {
    out = nullptr;
    why.clear();
    problem = KeyValueStore::WriteProblem::None;
    bool emptyFile = true;
    std::error_code ec;
    // An empty file is let through because SQLite treats it as a new database; a missing one is
    // created by the open below.
    if (std::filesystem::exists(path, ec) && !HasSqliteHeader(path, emptyFile) && !emptyFile) {
        why = "not an SQLite database";
        return OpenResult::Damaged;
    }
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, DbCloser> db(raw);
    if (rc != SQLITE_OK) {
        // There is no connection to ask when SQLite could not allocate one, so the text then comes
        // from the code alone.
        why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        if (!IsDamageCode(rc)) {
            problem = Classify(rc, raw ? sqlite3_system_errno(raw) : 0, path);
            why = RefusalText(problem) + why;
            return OpenResult::Failed;
        }
        return OpenResult::Damaged;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), busyMs);

    sqlite3_stmt* check = nullptr;
    // Opening does not yet read the file, so a lock or a damaged page may first show up in this
    // check.
    rc = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        // A sound database gives the single row "ok"; otherwise the rows describe faults, and the
        // first is kept. Setting rc to SQLITE_OK leaves the verdict to `why`, which is tested
        // after the statement is finalized.
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            if (text == nullptr || std::strcmp(reinterpret_cast<const char*>(text), "ok") != 0) {
                why = std::string("failed its check: ") +
                      (text ? reinterpret_cast<const char*>(text) : "?");
            }
            rc = SQLITE_OK;
        }
    }
    // Must come before any return: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(check);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db.get());
        if (!IsDamageCode(rc)) {
            problem = Classify(rc, sqlite3_system_errno(db.get()), path);
            why = RefusalText(problem) + why;
            return OpenResult::Failed;
        }
        return OpenResult::Damaged;
    }
    if (!why.empty()) {
        return OpenResult::Damaged;
    }
    // Only success hands the connection to the caller; on every other return it is closed here and
    // `out` stays null.
    out = db.release();
    return OpenResult::Ok;
}

}  // namespace

const char* KeyValueStore::WriteProblemName(WriteProblem problem) {
    switch (problem) {
        case WriteProblem::None:
            return "none";
        case WriteProblem::ReadOnly:
            return "read-only";
        case WriteProblem::Locked:
            return "locked";
        case WriteProblem::DiskFull:
            return "disk full";
        case WriteProblem::NotAFile:
            return "a folder";
        case WriteProblem::NoFolder:
            return "no data folder";
        // Leaves the switch for the last return, which also answers for a value outside the enum.
        case WriteProblem::Failed:
            break;
    }
    return "failed";
}

// With `failure` given, the reason for a file that is left in place goes there instead of to the
// log. Moving a damaged file aside is logged either way.
std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path, WriteProblem* problem,
                                                   std::string* failure) {
    WriteProblem p = WriteProblem::None;
    auto store = OpenWritable(path, p, failure, /*quiet=*/false);
    if (problem != nullptr) {
        *problem = p;
    }
    return store;
}

// The quiet form of opening: it logs nothing, does not wait for a lock and never moves the file
// aside. A damaged file gives null with WriteProblem::Failed.
std::unique_ptr<KeyValueStore> KeyValueStore::Reopen(const std::string& path,
                                                     WriteProblem& problem) {
    return OpenWritable(path, problem, nullptr, /*quiet=*/true);
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenWritable(const std::string& path,
                                                           WriteProblem& problem,
                                                           std::string* failure, bool quiet) {
    problem = WriteProblem::None;
    const auto logError = [quiet, failure](const std::string& text) {
        if (failure != nullptr) {
            *failure = text;
        } else if (!quiet) {
            Log::Error(text);
        }
    };
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        problem = WriteProblem::NotAFile;
        logError("Preference store " + path + " is a folder, not a file; it is left as it is");
        return nullptr;
    }
    // The second attempt exists for the fresh file: the first finds damage and moves the file
    // away, the second creates a new one at the same path. If that is unusable too, the loop ends
    // and the open fails.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        sqlite3* db = nullptr;
        // A retry runs during play, so it does not wait for another holder of the lock.
        const OpenResult result = OpenChecked(path, db, why, problem, quiet ? 0 : 2000);
        if (result == OpenResult::Failed) {
            logError("Preference store " + path + ": " + why);
            return nullptr;
        }
        if (result == OpenResult::Ok) {
            // The store owns the connection from here, so each way out that drops the store also
            // closes it.
            std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, path));
            store->quiet_ = quiet;
            // The order matters: the prepared statements name the tables, so the schema must be
            // there first. A table that already has the right name but other columns passes the
            // schema step unchanged and is caught by Prepare.
            if (store->Exec(
                    (std::string("PRAGMA journal_mode=") + host::StoreJournalMode()).c_str()) &&
                store->Exec("PRAGMA synchronous=NORMAL") && store->Exec(kSchema) &&
                store->Prepare()) {
                // Quiet holds only while opening. Later failures are logged, and later writes wait
                // up to 2000 ms for a lock even if this open did not wait.
                store->quiet_ = false;
                store->SetBusyTimeoutMs(2000);
                return store;
            }
            // The code and text must be read while the store still holds the connection; resetting
            // the store closes it.
            const int code = sqlite3_errcode(db) & 0xff;
            why = std::string("unusable: ") + sqlite3_errmsg(db);
            // A file that is busy, locked by another copy of the game, read-only or on a full
            // disk is healthy: moving it aside would lose the player's progress.
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_READONLY ||
                code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN ||
                code == SQLITE_PERM) {
                problem = Classify(sqlite3_extended_errcode(db), sqlite3_system_errno(db), path);
                logError("Preference store " + path + ": " + why);
                return nullptr;
            }
            // A database, but not one of ours (its tables do not fit): treat it as damaged.
            store.reset();
        }
        if (quiet) {
            // The caller still shows this file; it is never moved from under it.
            problem = WriteProblem::Failed;
            return nullptr;
        }
        if (attempt == 0) {
            // The connection is closed by now, either by OpenChecked or by the reset above, so the
            // file is not moved while this store has it open.
            const std::string moved = MoveAside(path);
            Log::Error("Preference store " + path + " is damaged (" + why + "); moved to " + moved +
                       " and started a fresh store");
        }
    }
    problem = WriteProblem::Failed;
    Log::Error("Preference store " + path + ": cannot create a fresh store");
    return nullptr;
}

// Creates and changes nothing: no schema, no journal mode. It gives null, without logging, for a
// missing or empty file, one without the SQLite header, or a database that lacks the expected
// tables.
std::unique_ptr<KeyValueStore> KeyValueStore::OpenReadOnly(const std::string& path) {
    std::error_code ec;
    bool emptyFile = true;
    if (!std::filesystem::is_regular_file(path, ec) || !HasSqliteHeader(path, emptyFile)) {
        return nullptr;
    }
    // The plain read-only form reads the write-ahead journal too, but needs its index file; a
    // read-only folder without one is read from the main file alone ("immutable").
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2((SqliteFileUri(path) + query).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::unique_ptr<sqlite3, DbCloser> db(raw);
        if (rc != SQLITE_OK) {
            continue;
        }
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), 500);
        sqlite3_stmt* check = nullptr;
        // A file that the plain form opens but cannot read fails here rather than at the open, and
        // the loop then goes on to the immutable form.
        bool ok =
            sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW;
        if (ok) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            ok = text != nullptr && std::strcmp(reinterpret_cast<const char*>(text), "ok") == 0;
        }
        sqlite3_finalize(check);
        if (!ok) {
            continue;
        }
        std::unique_ptr<KeyValueStore> store(new KeyValueStore(db.release(), path));
        store->readOnly_ = true;
        // Keeps a failure of the first form out of the log, since the second may still succeed.
        store->quiet_ = true;
        if (store->Prepare()) {
            store->quiet_ = false;
            return store;
        }
    }
    return nullptr;
}

// Needs no check, journal mode or path. The contents last only as long as the store.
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

// Takes ownership of the connection. The store can be used only once Prepare has succeeded.
KeyValueStore::KeyValueStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

// Statements go first, as SQLite will not close a connection that still has some. Finalizing null
// does nothing.
KeyValueStore::~KeyValueStore() {
    for (sqlite3_stmt* s :
         {getInt_, getString_, putInt_, putString_, delInt_, begin_, commit_, rollback_}) {
        sqlite3_finalize(s);
    }
    sqlite3_close(db_);
}

// Stops at the first statement that fails and leaves those already made to the destructor. BEGIN
// IMMEDIATE takes the write lock at once, so another writer is noticed at "begin" and not halfway
// through a batch. The upserts make a write to an existing key replace its value.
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
        // Recorded even when quiet, because Classify works from these two values.
        lastErrorCode_ = sqlite3_extended_errcode(db_);
        lastSystemErrno_ = sqlite3_system_errno(db_);
        if (quiet_) {
            sqlite3_free(err);
            return false;
        }
        const std::string text =
            std::string("Preference store: ") + (err ? err : "failed") + " in " + sql;
        // While capturing, the text is kept in captured_ in place of a log line; a later failure
        // overwrites it.
        if (capture_) {
            captured_ = text;
        } else {
            Log::Error(text);
        }
        sqlite3_free(err);
        return false;
    }
    return true;
}

// The message describes the connection's latest failed call, so this has to run before another
// SQLite call on the connection replaces it.
void KeyValueStore::LogFailure(const char* what) const {
    if (quiet_) {
        return;
    }
    const std::string text =
        std::string("Preference store: ") + what + " failed: " + sqlite3_errmsg(db_);
    if (capture_) {
        captured_ = text;
        return;
    }
    Log::Error(text);
}

// For statements whose rows are not needed, since the reset discards them; the Find methods step
// for themselves. The error is recorded and logged before the reset, and a success leaves the
// earlier error codes as they were.
bool KeyValueStore::Step(sqlite3_stmt* stmt, const char* what) const {
    const int rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        lastErrorCode_ = rc;
        lastSystemErrno_ = sqlite3_system_errno(db_);
        LogFailure(what);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

namespace {

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // The length is passed because a string_view need not end in a zero, and SQLITE_TRANSIENT
    // makes SQLite copy the bytes, so the caller's text need not outlive the call.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Empty for a missing key, a failed read and a value outside int alike; only the last two are
// logged.
std::optional<int> KeyValueStore::FindInt(std::string_view key) const {
    BindKey(getInt_, key);
    std::optional<int> result;
    const int rc = sqlite3_step(getInt_);
    if (rc == SQLITE_ROW) {
        // SQLite integers have 64 bits. A stored 2147483647 is returned, while 2147483648 is
        // reported and ignored instead of being cut down to a wrong number.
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
    // Needed on every path: a statement that is still stepping refuses new bindings and keeps its
    // read lock on the file.
    sqlite3_reset(getInt_);
    sqlite3_clear_bindings(getInt_);
    return result;
}

std::optional<std::string> KeyValueStore::FindString(std::string_view key) const {
    BindKey(getString_, key);
    std::optional<std::string> result;
    const int rc = sqlite3_step(getString_);
    if (rc == SQLITE_ROW) {
        // Taking the byte count keeps zero bytes inside the value. SQLite gives a null pointer for
        // a value of length zero, so a row with null is an empty string, not a missing key. The
        // text is copied because the pointer ends with the reset.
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

// The default also stands in when the read fails, not only when the key is missing; FindString
// logs that case.
std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (auto v = FindString(key)) {
        return std::move(*v);
    }
    return std::string(defaultValue);
}

// True means the caller must stop. The problem is set here because no statement runs, so there are
// no error codes to classify.
bool KeyValueStore::RefuseIfReadOnly(const char* what) {
    if (!readOnly_) {
        return false;
    }
    lastWriteProblem_ = WriteProblem::ReadOnly;
    if (!quiet_) {
        Log::Error(std::string("Preference store: ") + what +
                   " refused: the store is open for reading only");
    }
    return true;
}

void KeyValueStore::NoteWrite(bool ok) {
    // A failure is classified from the codes that the last failed Step or Exec left, so this must
    // follow that call before another failure overwrites them.
    lastWriteProblem_ = ok ? WriteProblem::None : Classify(lastErrorCode_, lastSystemErrno_, path_);
}

// Within Write this joins the open transaction; called alone, it is committed by itself.
bool KeyValueStore::SetInt(std::string_view key, int value) {
    if (RefuseIfReadOnly("write")) {
        return false;
    }
    BindKey(putInt_, key);
    sqlite3_bind_int(putInt_, 2, value);
    const bool ok = Step(putInt_, "write");
    NoteWrite(ok);
    return ok;
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (RefuseIfReadOnly("write")) {
        return false;
    }
    BindKey(putString_, key);
    sqlite3_bind_text(putString_, 2, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    const bool ok = Step(putString_, "write");
    NoteWrite(ok);
    return ok;
}

// All or nothing: after the first failure the remaining pairs are skipped and the transaction is
// undone. If a key occurs twice in one list, the later pair wins: ("a", 1) then ("a", 2) leaves 2.
bool KeyValueStore::Write(const Batch& batch) {
    if (batch.empty()) {
        return true;
    }
    if (RefuseIfReadOnly("write")) {
        return false;
    }
    if (!Step(begin_, "begin")) {
        NoteWrite(false);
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
        // Only after the commit, so that the host does not persist a half-written batch.
        host::PersistFiles();
        NoteWrite(true);
        return true;
    }
    // Comes before the rollback, which could itself fail and replace the codes of the real cause.
    NoteWrite(false);
    // On some errors, such as a full disk, SQLite may already have rolled back by itself;
    // autocommit is then on again, and a second ROLLBACK would only add an error.
    if (!sqlite3_get_autocommit(db_)) {
        Step(rollback_, "rollback");
    }
    return false;
}

// Deleting a key that does not exist also succeeds.
bool KeyValueStore::DeleteInt(std::string_view key) {
    if (RefuseIfReadOnly("delete")) {
        return false;
    }
    BindKey(delInt_, key);
    return Step(delInt_, "delete");
}

bool KeyValueStore::DeleteAll() {
    if (RefuseIfReadOnly("delete")) {
        return false;
    }
    if (!Step(begin_, "begin")) {
        return false;
    }
    // Both tables are cleared in the same transaction, and the commit is tried only if both
    // deletes worked, so a failure does not leave one table emptied.
    if (Exec("DELETE FROM int_values; DELETE FROM string_values;") && Step(commit_, "commit")) {
        host::PersistFiles();
        return true;
    }
    if (!sqlite3_get_autocommit(db_)) {
        Step(rollback_, "rollback");
    }
    return false;
}

// SQLite keeps this limit for the connection, not in the file. A write that would need more pages
// fails with SQLITE_FULL, which Classify reports as DiskFull.
void KeyValueStore::LimitPages(int pages) {
    Exec(("PRAGMA max_page_count=" + std::to_string(pages)).c_str());
}

// Zero or less makes a locked file fail at once.
void KeyValueStore::SetBusyTimeoutMs(int ms) {
    sqlite3_busy_timeout(db_, ms);
}

// Reads each table in key order with a statement of its own, leaving the shared ones alone. An
// error is logged and the rows read so far are kept; the other table is still read.
KeyValueStore::Batch KeyValueStore::ReadAll() const {
    Batch all;
    for (const bool ints : {true, false}) {
        sqlite3_stmt* stmt = nullptr;
        const char* sql = ints ? "SELECT key, value FROM int_values ORDER BY key"
                               : "SELECT key, value FROM string_values ORDER BY key";
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            LogFailure("read");
            sqlite3_finalize(stmt);
            continue;
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(stmt, 0);
            std::string name = key ? reinterpret_cast<const char*>(key) : "";
            if (ints) {
                const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
                // The same range rule as in FindInt, but a value outside it is left out without a
                // log line.
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                    all.ints.emplace_back(std::move(name), static_cast<int>(v));
                }
            } else {
                const unsigned char* text = sqlite3_column_text(stmt, 1);
                all.strings.emplace_back(std::move(name),
                                         text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        if (rc != SQLITE_DONE) {
            LogFailure("read");
        }
        sqlite3_finalize(stmt);
    }
    return all;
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
