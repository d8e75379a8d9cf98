/*
 * Opens the SQLite database of scores, achievements and boards, with a fallback for a file that
 * cannot be used. OpenGamesDatabase looks at the raw bytes, opens the file, checks it, sets the
 * journal and makes missing tables; the first step to fail leaves a Verdict that picks the
 * fallback. A file out of reach or of a newer schema stays in place and the run works in memory,
 * on a copy where one can be read. A damaged or foreign file is moved aside and a fresh one takes
 * its name.
 */
#include "platform/sdk/GamesDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/SqliteFiles.h"

namespace sdk {

namespace {

namespace fs = std::filesystem;

// The column list must repeat the names of the create statement in the same order, because Check
// compares it exactly with what the file has.
struct Table {
    const char* name;
    std::vector<const char*> columns;
    const char* create;
};

// Changing a table here does not alter it in existing files, since the statements only make what
// is missing. Check would then find other columns there and the file would be moved aside as not
// ours.
const Table kTables[] = {
    {"scores",
     {"board", "player", "name", "score", "rival"},
     "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL, "
     "name TEXT NOT NULL, score INTEGER NOT NULL, rival INTEGER NOT NULL, "
     "PRIMARY KEY(board, player));"},
    {"achievements",
     {"id", "steps", "percent", "unlocked"},
     "CREATE TABLE IF NOT EXISTS achievements(id TEXT PRIMARY KEY, steps INTEGER NOT NULL, "
     "percent REAL NOT NULL, unlocked INTEGER NOT NULL);"},
    {"boards", {"board"}, "CREATE TABLE IF NOT EXISTS boards(board TEXT PRIMARY KEY);"},
};

// Rows whose numbers are text (or anything but a number); the service reads past them.
constexpr const char* kMistyped =
    "SELECT 'score of ' || quote(board) || ' for ' || quote(player) FROM scores "
    "WHERE typeof(score) != 'integer' OR typeof(rival) != 'integer' "
    "UNION ALL SELECT 'achievement ' || quote(id) FROM achievements "
    "WHERE typeof(steps) != 'integer' OR typeof(percent) NOT IN ('integer', 'real') "
    "OR typeof(unlocked) != 'integer';";

void Log(const std::string& path, const std::string& what) {
    engine::Log::Error("GamesService: " + path + " " + what);
}

bool IsDamage(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

enum class Verdict { Ok, Damaged, OtherSchema, Newer, NoAccess };

// The version is the file's user_version as Check read it; Prepare uses it to decide whether the
// schema must be stamped.
struct Probe {
    Verdict verdict = Verdict::Ok;
    std::string why;
    int version = 0;
};

std::string Errno(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Looks at the file before SQLite does: whether it can be read at all, and whether it starts as
// an SQLite file (SQLite itself reads lazily and would take other bytes for an empty database).
Probe LookAtFile(const std::string& path) {
    Probe p;
    // The path may be a link to something other than a file; without O_NONBLOCK, opening a pipe
    // that has no writer would hang here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A file that does not exist is no failure: the verdict stays Ok and SQLite creates it.
        if (errno != ENOENT) {
            p.verdict = Verdict::NoAccess;
            p.why = Errno(errno);
        }
        return p;
    }
    char header[16] = {};
    const ssize_t n = ::read(fd, header, sizeof header);
    // Saved at once, because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (n < 0) {
        p.verdict = Verdict::NoAccess;
        p.why = Errno(err);
    } else if (n > 0 && (n < 16 || std::memcmp(header, "SQLite format 3", 16) != 0)) {
        // The comparison covers 16 bytes, the 15 characters and the closing zero, which the file
        // header has too. A file of 1 to 15 bytes also ends up here; an empty one does not, as
        // SQLite takes it for a new database.
        p.verdict = Verdict::Damaged;
        p.why = "not an SQLite database";
    }
    return p;
}

// The verdict on an error of SQLite: damage, or a file that is there but out of reach.
Probe FromCode(sqlite3* db, int code) {
    Probe p;
    p.verdict = IsDamage(code) ? Verdict::Damaged : Verdict::NoAccess;
    // The handle can be null when the open itself failed, so the text then comes from the code
    // alone.
    p.why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return p;
}

// Returns the first column of every row, with NULL as an empty string. On an error rc holds the
// code and the rows read so far are returned, so callers that need a full answer test rc first.
std::vector<std::string> Column0(sqlite3* db, const std::string& sql, int& rc) {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        // Set back to OK because the loop condition steps again only then; the end of the rows
        // leaves SQLITE_DONE, which is turned into OK below.
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    return out;
}

// Runs SQLite's check and compares the tables with ours.
Probe Check(sqlite3* db) {
    int rc = SQLITE_OK;
    const auto check = Column0(db, "PRAGMA quick_check;", rc);
    if (rc != SQLITE_OK) {
        return FromCode(db, sqlite3_extended_errcode(db));
    }
    // A sound database answers with the single row "ok"; otherwise the rows describe the problems,
    // and the first goes into the log.
    if (check.empty() || check[0] != "ok") {
        return {Verdict::Damaged, "failed its check: " + (check.empty() ? "?" : check[0]), 0};
    }
    Probe p;
    const auto version = Column0(db, "PRAGMA user_version;", rc);
    if (rc == SQLITE_OK && !version.empty()) {
        // A new database has user_version 0, and a value that does not parse also leaves 0.
        std::from_chars(version[0].data(), version[0].data() + version[0].size(), p.version);
    }
    // Tested before the columns: a newer schema may well have other ones, and the file would
    // otherwise be taken for a foreign one and moved aside.
    if (p.version > kGamesSchemaVersion) {
        p.verdict = Verdict::Newer;
        p.why = "schema " + std::to_string(p.version);
        return p;
    }
    for (const Table& t : kTables) {
        const auto columns =
            Column0(db, std::string("SELECT name FROM pragma_table_info('") + t.name + "');", rc);
        if (rc != SQLITE_OK) {
            return FromCode(db, sqlite3_extended_errcode(db));
        }
        if (columns.empty()) {
            continue;  // made below
        }
        if (columns != std::vector<std::string>(t.columns.begin(), t.columns.end())) {
            std::string list;
            for (const auto& c : columns) {
                list += (list.empty() ? "" : ", ") + c;
            }
            p.verdict = Verdict::OtherSchema;
            p.why = std::string("its table ") + t.name + " has the columns " + list;
            return p;
        }
    }
    return p;
}

// Moves the file and its journals aside; false (with the reason) when the file cannot move, in
// which case nothing moved.
bool MoveAside(const std::string& path, const char* kind, std::string& target, std::string& why) {
    std::error_code ec;
    const std::string base = path + "." + kind + "-" + engine::SqliteAsideStamp();
    target = base;
    // A name already in use gets a number: base, then base-1, base-2 and so on. The link itself is
    // looked at, so a dangling link counts as taken.
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // A stale journal must not be replayed into the fresh file.
    for (const char* extra : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(fs::symlink_status(path + extra, ec))) {
            // The journals take the new name with the same endings, so SQLite still finds them
            // beside the file that was set aside.
            fs::rename(path + extra, target + extra, ec);
        }
    }
    return true;
}

bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Every result reports a score on the main thread: with the write-ahead journal a commit then
// only appends to it (kept by a killed process too), and the disk syncs only at checkpoints.
constexpr const char* kJournal = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";

// Makes the missing tables and stamps the schema; false when the file cannot take it.
bool Prepare(sqlite3* db, int version) {
    std::string sql;
    for (const Table& t : kTables) {
        sql += t.create;
    }
    if (version != kGamesSchemaVersion) {
        sql += "PRAGMA user_version=" + std::to_string(kGamesSchemaVersion) + ";";
    }
    // One transaction, so the tables and the stamp arrive together or not at all. With all tables
    // present and the version current, nothing in it changes the file.
    if (!Exec(db, "BEGIN;" + sql + "COMMIT;")) {
        // A statement that fails inside the transaction can leave it open; the rollback ends it
        // before the handle is used or closed.
        Exec(db, "ROLLBACK;");
        return false;
    }
    return true;
}

sqlite3* Memory() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || !Prepare(db, 0)) {
        // SQLite can hand out a handle even when opening fails, so it is closed in either case;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// A database in memory holding what can still be read of the file, when it can be read.
sqlite3* MemoryCopyOf(const std::string& path) {
    sqlite3* db = Memory();
    // A plain read-only open comes first, as it respects locks and the write-ahead journal. The
    // second tells SQLite that the file cannot change, which skips both and can work where the
    // journal's side files cannot be made.
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        const std::string uri = engine::SqliteFileUri(path);
        sqlite3* file = nullptr;
        if (db != nullptr &&
            sqlite3_open_v2((uri + query).c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                            nullptr) == SQLITE_OK &&
            Check(file).verdict == Verdict::Ok) {
            // The backup replaces the whole content of the memory database, its tables and version
            // included. A step of -1 copies all pages in one go.
            sqlite3_backup* copy = sqlite3_backup_init(db, "main", file, "main");
            const bool done = copy != nullptr && sqlite3_backup_step(copy, -1) == SQLITE_DONE;
            sqlite3_backup_finish(copy);
            sqlite3_close(file);
            if (done) {
                // Tables the file lacked are made in the copy. No schema version is -1, so the
                // stamp is always written.
                Prepare(db, -1);
                break;
            }
            continue;
        }
        sqlite3_close(file);
    }
    return db;
}

// Only reports; the rows stay as they are. Seven bad rows give the count 7, the first five by name
// and an ellipsis.
void NameMistyped(sqlite3* db, const std::string& path) {
    int rc = SQLITE_OK;
    const auto rows = Column0(db, kMistyped, rc);
    if (rows.empty()) {
        return;
    }
    std::string list;
    for (std::size_t i = 0; i < rows.size() && i < 5; ++i) {
        list += (i ? ", " : "") + rows[i];
    }
    Log(path, "holds text where numbers belong in " + std::to_string(rows.size()) +
                  (rows.size() == 1 ? " row (" : " rows (") + list +
                  (rows.size() > 5 ? ", …" : "") + "); they are read as missing");
}

}  // namespace

// The caller gets an open handle that nothing here keeps, so closing it is the caller's task. It
// is null when even a database in memory cannot be made.
sqlite3* OpenGamesDatabase(const std::string& dataDir, const char* fileName) {
    if (dataDir.empty()) {
        return Memory();
    }
    const std::string path = (fs::path(dataDir) / fileName).string();
    const std::string kept = "; it is left as it is and scores last for this run";
    std::error_code ec;
    // This is the type of the path itself, before anything is created; the NoAccess case uses it
    // to tell a file that could not be made from one that could not be opened.
    const auto type = fs::symlink_status(path, ec).type();
    if (type != fs::file_type::not_found && type != fs::file_type::regular &&
        type != fs::file_type::symlink) {
        Log(path, "is not a file" + kept);
        return Memory();
    }
    Probe probe = LookAtFile(path);
    sqlite3* db = nullptr;
    if (probe.verdict == Verdict::Ok) {
        const int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            probe = FromCode(db, rc);
        } else {
            sqlite3_extended_result_codes(db, 1);
            // Another connection's lock is waited for up to two seconds before a statement fails
            // as busy.
            sqlite3_busy_timeout(db, 2000);
            probe = Check(db);
            // SQLite may open a write-protected file read-only although writing was asked for, so
            // the open alone proves nothing. As NoAccess, its scores can still be copied into
            // memory.
            if (probe.verdict == Verdict::Ok && sqlite3_db_readonly(db, "main") == 1) {
                probe = {Verdict::NoAccess, "the file cannot be written", probe.version};
            }
            // The journal is switched only after the checks, so a file that is damaged, foreign or
            // newer is not converted.
            if (probe.verdict == Verdict::Ok && !Exec(db, kJournal)) {
                probe = FromCode(db, sqlite3_extended_errcode(db));
            }
            if (probe.verdict == Verdict::Ok && !Prepare(db, probe.version)) {
                probe = FromCode(db, sqlite3_extended_errcode(db));
            }
        }
        if (probe.verdict == Verdict::Ok) {
            NameMistyped(db, path);
            return db;
        }
        // Closed before the file is moved or opened again for the copy; a failed open may have
        // left a handle here as well.
        sqlite3_close(db);
        db = nullptr;
    }
    switch (probe.verdict) {
        case Verdict::NoAccess:
            if (type == fs::file_type::not_found) {
                Log(path, "cannot be made (" + probe.why + "); scores last for this run");
                return Memory();
            }
            Log(path, "cannot be opened (" + probe.why + ")" + kept);
            return MemoryCopyOf(path);
        case Verdict::Newer:
            Log(path, "was written by a newer version of the game (" + probe.why + ")" + kept);
            // No copy is tried here: Check gives the same verdict on the newer schema and would
            // refuse it.
            return Memory();
        case Verdict::Damaged:
        case Verdict::OtherSchema: {
            const bool damaged = probe.verdict == Verdict::Damaged;
            const std::string what =
                damaged ? "is damaged (" + probe.why + ")" : "is not ours (" + probe.why + ")";
            std::string target;
            std::string why;
            // Nothing has moved when this fails, so no fresh file may be opened at the path: it
            // would be the bad one again.
            if (!MoveAside(path, damaged ? "damaged" : "other", target, why)) {
                Log(path, what + " and cannot be moved aside (" + why + ")" + kept);
                return Memory();
            }
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                nullptr) != SQLITE_OK ||
                !Exec(db, kJournal) || !Prepare(db, 0)) {
                sqlite3_close(db);
                Log(path, what + "; moved aside to " + target +
                              ", but a fresh file cannot be made; scores last for this run");
                return Memory();
            }
            Log(path, what + "; moved aside to " + target + " and started afresh");
            return db;
        }
        case Verdict::Ok:
            break;
    }
    return Memory();
}

}  // namespace sdk
