/*
 * Keeps scores and achievements in a SQLite database and plays the part of an online games
 * service, sign-in included. Authenticate only queues a request; Advance moves a private clock and
 * answers what is due, and the reporting methods refuse to write until a sign-in has succeeded.
 * Open supplies the database, and without one reads give defaults. A board gets made-up rivals the
 * first time it is scored or loaded. Contents given to StartFrom replace the tables at the next
 * Open and supply the user name; they outlive Reset, which drops the rest of the shared state.
 */
#include "platform/sdk/GamesService.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/StaticReset.h"
#include "platform/sdk/GamesDatabase.h"

namespace sdk {
namespace {

// Hands Reset to the engine's reset during static initialisation. The state is a function-local
// static, so it can be reached however early that happens.
const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values, &GamesService::Reset);

struct Pending {
    // In seconds on the clock that Advance drives, not wall time, so a request cannot fall due
    // while nothing calls Advance.
    double due = 0;
    std::function<void(bool)> done;
};

struct State {
    sqlite3* db = nullptr;
    GamesService::Settings settings;
    bool authenticated = false;
    bool waiting = false;
    int popupGravity = GamesService::kGravityBottom;
    double now = 0;
    std::vector<Pending> pending;
    std::vector<GamesService::AchievementDef> defs;
};

State& S() {
    static State state;
    return state;
}

// Outlives Reset: a playback sets it before the game starts and plugs its services.
std::optional<GamesService::Contents>& Start() {
    static std::optional<GamesService::Contents> start;
    return start;
}

// SQLite keeps only the message of the latest call on the connection, so this has to run straight
// after the one that failed.
void LogDb(const char* what) {
    engine::Log::Error(std::string("GamesService: ") + what + ": " +
                       (S().db ? sqlite3_errmsg(S().db) : "no database"));
}

bool Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(S().db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        engine::Log::Error(std::string("GamesService: ") + (err ? err : "failed") + " in " + sql);
        // SQLite allocated the message, so it must be released with its own function and only
        // after the log line has used it.
        sqlite3_free(err);
        return false;
    }
    return true;
}

// A prepared statement that finalizes itself.
class Stmt {
  public:
    // A null statement is the single sign of failure: binds then do nothing and Step returns an
    // error, so callers need no check of their own. Having no database is silent; a failed prepare
    // is logged.
    explicit Stmt(const char* sql) {
        if (S().db == nullptr ||
            sqlite3_prepare_v2(S().db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            if (S().db != nullptr) {
                LogDb("a statement failed to prepare");
            }
            stmt_ = nullptr;
        }
    }
    // Finalizing null does nothing, so a statement that failed to prepare needs no special case.
    ~Stmt() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same statement twice.
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    Stmt& Text(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be passed.
        // Parameters count from 1, while the columns read below count from 0.
        if (stmt_)
            sqlite3_bind_text(stmt_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Int(int i, long long v) {
        if (stmt_)
            sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Stmt& Real(int i, double v) {
        if (stmt_)
            sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error (logged).
    int Step() {
        if (!stmt_)
            return SQLITE_ERROR;
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            LogDb("a statement failed");
        }
        return rc;
    }
    std::string ColText(int i) const {
        // The pointer holds only until the next step or finalize, hence the copy into a string. A
        // NULL column reads as empty.
        const unsigned char* t = sqlite3_column_text(stmt_, i);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    // SQLite converts on reading, so a text such as 'abc' would come back as 0. That is why the
    // queries test typeof first.
    long long ColInt(int i) const { return sqlite3_column_int64(stmt_, i); }
    double ColReal(int i) const { return sqlite3_column_double(stmt_, i); }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Joined with an entry of kSecond to make a rival's name, such as "Ka" and "ra" for "Kara". The
// two lists give 400 pairings; changing their order or length changes the names a given seed
// draws.
const char* const kFirst[] = {"Ka",  "Mi", "Lo", "Ren", "Sa",  "Tor", "Vel", "Ju", "Ari", "Bo",
                              "Ced", "Da", "El", "Fin", "Gus", "Ha",  "Ivo", "Ly", "Mar", "Nel"};
const char* const kSecond[] = {"ra", "no", "vi", "lin", "ko", "the", "ma",  "do", "sa",  "ric",
                               "na", "lo", "ti", "ber", "ya", "mo",  "ssa", "ro", "dan", "e"};

}  // namespace

bool GamesService::Open(const std::string& dataDir) {
    // Lets Open be called again, for another folder say, without leaking the earlier connection.
    Close();
    S().db = OpenGamesDatabase(dataDir, kFileName);
    if (S().db != nullptr && Start()) {
        const Contents& c = *Start();
        // The deletes and the inserts below share one transaction, so stopping before the COMMIT
        // leaves the earlier tables as they were.
        Exec("BEGIN; DELETE FROM scores; DELETE FROM achievements; DELETE FROM boards;");
        for (const Contents::Score& r : c.scores) {
            // When the contents hold the same board and player twice, the later entry wins.
            Stmt put(
                "INSERT OR REPLACE INTO scores(board, player, name, score, rival) "
                "VALUES(?1, ?2, ?3, ?4, ?5);");
            put.Text(1, r.board).Text(2, r.player).Text(3, r.name).Int(4, r.score);
            put.Int(5, r.rival ? 1 : 0).Step();
        }
        for (const AchievementState& a : c.achievements) {
            Stmt put(
                "INSERT OR REPLACE INTO achievements(id, steps, percent, unlocked) "
                "VALUES(?1, ?2, ?3, ?4);");
            put.Text(1, a.id).Int(2, a.steps).Real(3, a.percent).Int(4, a.unlocked ? 1 : 0);
            put.Step();
        }
        // A board listed here counts as already filled, so MakeRivals leaves its scores as given.
        // One that is not listed gets rivals at first use.
        for (const std::string& b : c.boards) {
            Stmt put("INSERT OR IGNORE INTO boards(board) VALUES(?1);");
            put.Text(1, b).Step();
        }
        Exec("COMMIT;");
    }
    return S().db != nullptr;
}

GamesService::Contents GamesService::Read() {
    Contents c;
    c.user = UserName();
    // Takes the tables in a form that StartFrom accepts. Rows with text in number columns are left
    // out, and the ordering makes equal tables give equal lists.
    Stmt scores(
        "SELECT board, player, name, score, rival FROM scores WHERE typeof(score)='integer' AND "
        "typeof(rival)='integer' ORDER BY board, player;");
    while (scores.Step() == SQLITE_ROW) {
        c.scores.push_back({scores.ColText(0), scores.ColText(1), scores.ColText(2),
                            scores.ColInt(3), scores.ColInt(4) != 0});
    }
    Stmt achievements(
        "SELECT id FROM achievements WHERE typeof(steps)='integer' AND "
        "typeof(percent) IN ('integer', 'real') AND typeof(unlocked)='integer' ORDER BY id;");
    while (achievements.Step() == SQLITE_ROW) {
        c.achievements.push_back(Achievement(achievements.ColText(0)));
    }
    Stmt boards("SELECT board FROM boards ORDER BY board;");
    while (boards.Step() == SQLITE_ROW) {
        c.boards.push_back(boards.ColText(0));
    }
    return c;
}

void GamesService::StartFrom(std::optional<Contents> contents) {
    // The user name applies at once, the tables only at the next Open. Passing nullopt goes back
    // to the stored file and the environment's name.
    Start() = std::move(contents);
}

void GamesService::Close() {
    if (S().db != nullptr) {
        // SQLite refuses to close a connection that has unfinalized statements, so no Stmt may be
        // alive when this is called.
        sqlite3_close(S().db);
        S().db = nullptr;
    }
}

bool GamesService::IsOpen() {
    return S().db != nullptr;
}

void GamesService::Configure(Settings settings) {
    S().settings = std::move(settings);
}

const GamesService::Settings& GamesService::settings() {
    return S().settings;
}

std::string GamesService::UserName() {
    if (Start()) {
        return Start()->user;
    }
    // The first variable that is set and not empty wins: with USER empty and LOGNAME "mia" the
    // result is "mia". The player's rows are keyed by this name, so another name means another
    // player.
    for (const char* var : {"USER", "LOGNAME", "USERNAME"}) {
        if (const char* v = std::getenv(var); v != nullptr && *v != '\0') {
            return v;
        }
    }
    return "Player";
}

std::string GamesService::PlayerName() {
    if (!S().authenticated) {
        return {};
    }
    if (!S().settings.playerName.empty()) {
        return S().settings.playerName;
    }
    std::string name = UserName();
    // Only plain a to z is raised, so "mia" becomes "Mia". The lead byte of a multi-byte UTF-8
    // letter lies outside that range and stays intact.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') {
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    }
    return name;
}

std::string GamesService::PlayerId() {
    // Built from the user name and not the configured player name, so renaming the player keeps
    // the scores. PlayerScore and LoadScores spell out the same prefix because they must find the
    // row while signed out; change all three together.
    return S().authenticated ? "local:" + UserName() : std::string();
}

void GamesService::Authenticate(bool /*interactive*/, std::function<void(bool)> done) {
    State& s = S();
    s.waiting = true;
    if (s.settings.signIn == SignIn::Wait) {
        // Keeps the request; it is never answered.
        s.pending.push_back({1e300, std::move(done)});
        return;
    }
    // Answered by a later Advance even with no delay, so the callback never runs inside this call.
    // With the clock at 10 and a delay of 0.5 it is due at 10.5; a negative delay counts as zero.
    s.pending.push_back({s.now + std::max(0.0, s.settings.delaySeconds), std::move(done)});
}

void GamesService::SetGravityForPopups(int gravity) {
    S().popupGravity = gravity;
}

int GamesService::GravityForPopups() {
    return S().popupGravity;
}

bool GamesService::Authenticated() {
    return S().authenticated;
}

void GamesService::SignOut() {
    S().authenticated = false;
}

void GamesService::Advance(double seconds) {
    State& s = S();
    // Negative time is ignored, so the clock never runs backwards.
    s.now += std::max(0.0, seconds);
    if (s.pending.empty()) {
        return;
    }
    // Due requests are moved out before any is answered. A callback may then call Authenticate
    // without upsetting the loop, and its new request waits for the next Advance.
    std::vector<Pending> due;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (it->due <= s.now) {
            due.push_back(std::move(*it));
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        // The setting is read when the answer is given, so a Configure call made after the request
        // still decides it.
        const bool ok = s.settings.signIn == SignIn::Succeed;
        // A failed answer does not sign out a player who is already in. The flag is set before the
        // callback, which can therefore report scores at once.
        s.authenticated = s.authenticated || ok;
        s.waiting = !s.pending.empty();
        if (p.done) {
            p.done(ok);
        }
    }
}

void GamesService::MakeRivals(const std::string& board) {
    {
        // The boards table records which boards have been filled, so a second call changes
        // nothing. The block finalizes this lookup before the writes begin.
        Stmt seen("SELECT 1 FROM boards WHERE board=?1;");
        seen.Text(1, board);
        if (seen.Step() == SQLITE_ROW) {
            return;
        }
    }
    // Looks, not rules: from the cosmetic generator's seed, which a played session draws fresh
    // and a replay keeps, and the board's name. Made once, the rivals stay for this install.
    std::uint32_t salt = 2166136261u;
    for (const char ch : board) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, so a name
        // gives the same salt on every platform. The product wraps as unsigned arithmetic.
        salt = (salt ^ static_cast<unsigned char>(ch)) * 16777619u;
    }
    std::mt19937 rng(engine::Random::Cosmetic().seed() ^ salt);
    Exec("BEGIN;");
    for (int i = 0; i < 30; ++i) {
        const std::string name = std::string(kFirst[rng() % std::size(kFirst)]) +
                                 kSecond[rng() % std::size(kSecond)] +
                                 (rng() % 3 == 0 ? std::to_string(rng() % 90 + 10) : "");
        // Most rivals sit in the first few hundred levels, a few far ahead.
        const double u = std::uniform_real_distribution<double>(0, 1)(rng);
        // Cubing pulls the scores down: u = 0.5 gives 1 + 75 = 76, and u = 0.9 gives 438. As u
        // stays below 1, scores run from 1 to 600.
        const long long score = 1 + static_cast<long long>(u * u * u * 600);
        Stmt put(
            "INSERT OR IGNORE INTO scores(board, player, name, score, rival) "
            "VALUES(?1, ?2, ?3, ?4, 1);");
        // The ids run from "rival:0" to "rival:29" and cannot meet a player's id, which starts
        // with "local:".
        put.Text(1, board).Text(2, "rival:" + std::to_string(i)).Text(3, name).Int(4, score);
        put.Step();
    }
    // Written in the same transaction as the rivals, so an interrupted run leaves neither and the
    // next call starts over.
    Stmt mark("INSERT INTO boards(board) VALUES(?1);");
    mark.Text(1, board);
    mark.Step();
    Exec("COMMIT;");
}

bool GamesService::ReportScore(const std::string& board, long long score) {
    if (!S().authenticated || S().db == nullptr) {
        return false;
    }
    MakeRivals(board);
    // Keeps the best score: reporting 12 and then 9 leaves 12, though the name is still updated. A
    // score stored as text is replaced outright, because SQLite ranks text above numbers and max
    // would keep it.
    Stmt put(
        "INSERT INTO scores(board, player, name, score, rival) VALUES(?1, ?2, ?3, ?4, 0) "
        "ON CONFLICT(board, player) DO UPDATE SET score=CASE typeof(score) WHEN 'integer' "
        "THEN max(score, excluded.score) ELSE excluded.score END, "
        "name=excluded.name;");
    put.Text(1, board).Text(2, PlayerId()).Text(3, PlayerName()).Int(4, score);
    // True means the statement ran, not that the best score went up.
    return put.Step() == SQLITE_DONE;
}

long long GamesService::PlayerScore(const std::string& board) {
    Stmt get("SELECT score FROM scores WHERE board=?1 AND player=?2 AND typeof(score)='integer';");
    get.Text(1, board).Text(2, "local:" + UserName());
    // Zero also stands for no row, a score stored as text, or no open database. No sign-in is
    // needed.
    return get.Step() == SQLITE_ROW ? get.ColInt(0) : 0;
}

std::vector<GamesService::ScoreRow> GamesService::LoadScores(const std::string& board, int rows) {
    std::vector<ScoreRow> all;
    if (S().db == nullptr || rows <= 0) {
        return all;
    }
    MakeRivals(board);
    const std::string me = "local:" + UserName();
    // On equal scores the player comes before the rivals, whose flag is 1, and names settle the
    // rest.
    Stmt get(
        "SELECT player, name, score FROM scores WHERE board=?1 AND typeof(score)='integer' "
        "ORDER BY score DESC, rival ASC, name ASC;");
    get.Text(1, board);
    while (get.Step() == SQLITE_ROW) {
        ScoreRow r;
        r.id = get.ColText(0);
        r.name = get.ColText(1);
        r.score = get.ColInt(2);
        r.isPlayer = r.id == me;
        all.push_back(std::move(r));
    }
    // The list's size stands for "the player has no row", which the window below tests for.
    std::size_t mine = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i].rank = static_cast<int>(i) + 1;
        // Equal scores share a rank.
        if (i > 0 && all[i].score == all[i - 1].score) {
            // Copies a rank already adjusted, so longer ties hold together: scores 50, 40, 40, 30
            // rank 1, 2, 2, 4. Ranks are set before the cut and so count the whole board.
            all[i].rank = all[i - 1].rank;
        }
        if (all[i].isPlayer) {
            mine = i;
        }
    }
    const auto count = static_cast<std::size_t>(rows);
    if (all.size() <= count) {
        return all;
    }
    // A window around the player, as the service's "around me" page starts.
    std::size_t first = 0;
    if (mine < all.size() && mine >= count / 2) {
        // Puts the player mid-window without running past the end. With 31 entries and 25 rows,
        // index 15 starts the window at 3 and index 20 at 6, the last start possible. An index
        // below 12 keeps the top of the board.
        first = std::min(mine - count / 2, all.size() - count);
    }
    return {all.begin() + static_cast<std::ptrdiff_t>(first),
            all.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

void GamesService::DefineAchievements(std::vector<AchievementDef> defs) {
    S().defs.clear();
    for (AchievementDef& d : defs) {
        // For a repeated id the first definition stays; empty ids are dropped. Stored progress is
        // not touched.
        const bool seen = std::any_of(S().defs.begin(), S().defs.end(),
                                      [&d](const AchievementDef& e) { return e.id == d.id; });
        if (!seen && !d.id.empty()) {
            S().defs.push_back(std::move(d));
        }
    }
}

const std::vector<GamesService::AchievementDef>& GamesService::Achievements() {
    return S().defs;
}

GamesService::AchievementState GamesService::Achievement(const std::string& id) {
    AchievementState a;
    a.id = id;
    // A row whose numbers are text (named in the log when the file opened) reads as missing.
    Stmt get(
        "SELECT steps, percent, unlocked FROM achievements WHERE id=?1 AND "
        "typeof(steps)='integer' AND typeof(percent) IN ('integer', 'real') AND "
        "typeof(unlocked)='integer';");
    get.Text(1, id);
    if (get.Step() == SQLITE_ROW) {
        // Clamped before the narrowing cast, so an out-of-range stored number cannot wrap into a
        // false or negative step count.
        a.steps = static_cast<int>(std::clamp<long long>(get.ColInt(0), 0, 1 << 30));
        a.percent = get.ColReal(1);
        a.unlocked = get.ColInt(2) != 0;
    }
    return a;
}

bool GamesService::ReportProgress(const std::string& achievement, double percent) {
    if (!S().authenticated || S().db == nullptr || achievement.empty()) {
        return false;
    }
    const double p = std::clamp(percent, 0.0, 100.0);
    // Percent and unlocked only rise: 60 followed by 40 leaves 60, and an unlocked achievement
    // stays so. Columns of the wrong type are replaced, while valid steps are kept.
    Stmt put(
        "INSERT INTO achievements(id, steps, percent, unlocked) VALUES(?1, 0, ?2, ?3) "
        "ON CONFLICT(id) DO UPDATE SET "
        "percent=CASE WHEN typeof(percent) IN ('integer', 'real') "
        "THEN max(percent, excluded.percent) ELSE excluded.percent END, "
        "unlocked=CASE typeof(unlocked) WHEN 'integer' "
        "THEN max(unlocked, excluded.unlocked) ELSE excluded.unlocked END, "
        "steps=CASE typeof(steps) WHEN 'integer' THEN steps ELSE 0 END;");
    put.Text(1, achievement).Real(2, p).Int(3, p >= 100 ? 1 : 0);
    return put.Step() == SQLITE_DONE;
}

bool GamesService::IncrementSteps(const std::string& achievement, int steps) {
    if (!S().authenticated || S().db == nullptr || achievement.empty() || steps <= 0) {
        return false;
    }
    // Stays 0 for an achievement with no definition or no step count. Its steps still add up, but
    // they neither unlock it nor change its percentage.
    int total = 0;
    for (const AchievementDef& d : S().defs) {
        if (d.id == achievement) {
            total = d.totalSteps;
        }
    }
    AchievementState a = Achievement(achievement);
    // Added in 64 bits, as a large increment could overflow int. With 8 of 10 steps stored, adding
    // 5 gives 13, which is capped to 10 and unlocks.
    const long long next = static_cast<long long>(a.steps) + steps;
    a.steps = static_cast<int>(total > 0 ? std::min<long long>(next, total)
                                         : std::min<long long>(next, 1 << 30));
    a.unlocked = a.unlocked || (total > 0 && a.steps >= total);
    a.percent = total > 0 ? 100.0 * a.steps / total : a.percent;
    // Replaces the whole row, so all four values have to be carried over from the state read
    // above. A row with text in a number column was read as missing and starts from zero.
    Stmt put(
        "INSERT OR REPLACE INTO achievements(id, steps, percent, unlocked) "
        "VALUES(?1, ?2, ?3, ?4);");
    put.Text(1, achievement).Int(2, a.steps).Real(3, a.percent).Int(4, a.unlocked ? 1 : 0);
    return put.Step() == SQLITE_DONE;
}

void GamesService::Reset() {
    // Has to precede the assignment, which would otherwise lose the only handle to the open
    // database. Requests still queued are dropped without an answer.
    Close();
    S() = State{};
}

}  // namespace sdk
