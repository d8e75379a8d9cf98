#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace sdk {

// The games service's local stand-in: a signed-in player named after the user of this machine,
// leaderboards and achievement progress kept in "games.sqlite" in the data folder, and the
// service's own two screens (see GamesScreens.h). Sign-in answers on a later frame, after the
// configured delay, and succeeds unless configured to fail; configured to wait, it never
// answers. Reports made while signed out are dropped, as the service does.
class GamesService {
  public:
    static constexpr const char* kFileName = "games.sqlite";
    enum class SignIn { Succeed, Fail, Wait };

    struct Settings {
        SignIn signIn = SignIn::Succeed;
        // Seconds from the request to the answer.
        double delaySeconds = 0.3;
        // The player's name; empty: the user name of this machine.
        std::string playerName;
    };

    struct ScoreRow {
        int rank = 0;
        std::string name;
        std::string id;
        long long score = 0;
        bool isPlayer = false;
    };

    // An achievement as the service's console defines it.
    struct AchievementDef {
        std::string id;
        // The package picture shown beside it.
        std::string icon;
        // Steps to unlock an incremental achievement; 0: unlocked by a percent report.
        int totalSteps = 0;
    };
    struct AchievementState {
        std::string id;
        int steps = 0;
        double percent = 0;
        bool unlocked = false;
        bool operator==(const AchievementState&) const = default;
    };

    // Opens (or creates) the service's file in the folder; an empty folder keeps everything in
    // memory. A damaged file, or one of another schema, is moved aside with one error and a
    // fresh one started; a file out of reach is left as it is (see GamesDatabase.h). The rivals
    // of the leaderboards are made up the first time, so they stay the same for this install.
    static bool Open(const std::string& dataDir);
    static void Close();
    static bool IsOpen();

    static void Configure(Settings settings);
    static const Settings& settings();

    // Where the service's own pop-ups (a greeting after sign-in, an unlocked achievement) stand,
    // as a gravity value: 48 the top of the screen, 80 the bottom, where this service starts.
    static constexpr int kGravityTop = 48;
    static constexpr int kGravityBottom = 80;
    static void SetGravityForPopups(int gravity);
    static int GravityForPopups();

    // interactive: the service may show its sign-in screen (the local one has none).
    static void Authenticate(bool interactive, std::function<void(bool)> done);
    static bool Authenticated();
    static void SignOut();
    static std::string PlayerName();
    static std::string PlayerId();
    // The user name the player is named after ($USER, $LOGNAME, else "Player").
    static std::string UserName();

    // Keeps the player's best score on that board.
    static bool ReportScore(const std::string& board, long long score);
    static bool ReportProgress(const std::string& achievement, double percent);
    static bool IncrementSteps(const std::string& achievement, int steps);

    // Up to rows rows of the board, the player's row among them (when it has a score), in rank
    // order, rank 1 the best.
    static std::vector<ScoreRow> LoadScores(const std::string& board, int rows);
    static long long PlayerScore(const std::string& board);

    static void DefineAchievements(std::vector<AchievementDef> defs);
    static const std::vector<AchievementDef>& Achievements();
    static AchievementState Achievement(const std::string& id);

    // Delivers the answers that are due; the game's service component calls it every frame.
    static void Advance(double seconds);

    // Forgets the sign-in, pending answers and definitions, and closes the file.
    static void Reset();

    // What the service holds: its rows, and the user the player is named after. A replay
    // starts from them.
    struct Contents {
        struct Score {
            std::string board;
            std::string player;
            std::string name;
            long long score = 0;
            bool rival = false;
            bool operator==(const Score&) const = default;
        };
        std::string user;
        std::vector<Score> scores;
        std::vector<AchievementState> achievements;
        std::vector<std::string> boards;
        bool operator==(const Contents&) const = default;
    };
    // The open database's rows (in key order) and the user name; rows whose numbers are not
    // numbers are left out, as the service reads past them.
    static Contents Read();
    // From the next Open on, until it is cleared: the database starts with these rows, whatever
    // the file held, and the player is named after their user (a replay played back). Reset
    // keeps it.
    static void StartFrom(std::optional<Contents> contents);

  private:
    static void MakeRivals(const std::string& board);
};

}  // namespace sdk
