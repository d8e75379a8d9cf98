/*
 * Drives the games service through its static calls and checks what it keeps in its SQLite file. A
 * test configures the service, opens a folder, signs in by advancing the service's clock, then
 * reports scores and steps; Reset followed by Open stands for a restart. File permissions are
 * tested in a forked child that gives up root and sends back what it read and logged through a
 * pipe. Other tests edit or damage the file directly and compare its bytes before and after.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/sdk/GamesService.h"
#include "support/TempDir.h"

namespace {

using sdk::GamesService;

class GamesServiceTest : public ::testing::Test {
  protected:
    // Also called in the middle of a test, after a Reset, to put the same settings back before the
    // service is used again.
    void SetUp() override {
        engine::Log::SetEcho(false);
        GamesService::Reset();
        GamesService::Settings s;
        s.delaySeconds = 0.3;
        s.playerName = "Mira";
        GamesService::Configure(s);
    }
    void TearDown() override {
        GamesService::Reset();
        engine::Log::SetEcho(true);
    }
    // Works for a delay between 0.2 and 0.4 seconds: with the 0.3 of SetUp the first step of 0.2
    // must bring no answer and the second, at 0.4, must. Returns what the callback was told, so a
    // refused sign-in gives false without failing the helper.
    static bool SignIn() {
        bool outcome = false;
        bool answered = false;
        GamesService::Authenticate(false, [&](bool ok) {
            outcome = ok;
            answered = true;
        });
        GamesService::Advance(0.2);
        EXPECT_FALSE(answered) << "the answer comes after the configured delay";
        GamesService::Advance(0.2);
        EXPECT_TRUE(answered);
        return outcome;
    }
    // Name and score are joined into one string, so comparing two results covers the names, the
    // scores and their order at once. The player's own row is left out because its score changes
    // during a test.
    static std::vector<std::string> Rivals(const std::string& board) {
        std::vector<std::string> names;
        for (const auto& r : GamesService::LoadScores(board, 100)) {
            if (!r.isPlayer) {
                names.push_back(r.name + "=" + std::to_string(r.score));
            }
        }
        return names;
    }
    std::string File() const { return dir.File(GamesService::kFileName); }
    // A file of this build holding 3 steps of the achievement "a".
    void ThreeSteps() {
        ASSERT_TRUE(GamesService::Open(dir.path()));
        ASSERT_TRUE(SignIn());
        GamesService::DefineAchievements({{"a", "icon", 10}});
        ASSERT_TRUE(GamesService::IncrementSteps("a", 3));
        // The service lets go of the folder before the caller changes permissions or edits the
        // file; SetUp then configures it for the next Open.
        GamesService::Reset();
        SetUp();
    }
    // Reads in binary so that two results can be compared byte for byte. A file that cannot be
    // opened gives an empty string.
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Runs SQL on the file directly, as another program would.
    void Sql(const std::string& sql) const {
        // sqlite3_exec runs several statements separated by semicolons, which the schema cases
        // rely on.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    // The names in the folder that are not the file itself or its journals.
    std::vector<std::string> Others() const {
        // A file moved aside shows up in this list. The -wal and -shm files are SQLite's own and
        // may come and go with a connection, so they do not count.
        std::vector<std::string> out;
        const std::string file = GamesService::kFileName;
        for (const auto& name : dir.Names()) {
            if (name != file && name != file + "-wal" && name != file + "-shm") {
                out.push_back(name);
            }
        }
        return out;
    }
    // A new fixture is built for each test, and this member is destroyed after TearDown has reset
    // the service.
    testsupport::TempDir dir{"games"};
};

// What a run in a child process as an ordinary player saw: the errors it logged and the steps
// of "a" it read. Root passes every permission, so a child of root runs as "nobody".
struct PlayerRun {
    std::vector<std::string> errors;
    // Stays -1 when the child sent nothing, which keeps that apart from a child that read 0 steps.
    int steps = -1;
};

// The child writes the steps on the first line and one logged error on each line after it; the
// parent splits the text the same way, so an error message must not contain a line break.
PlayerRun RunAsPlayer(const std::string& dataDir) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The groups go first and the user last: after setuid the process is no longer root and
        // could not change its groups. 65534 is used as the user and group "nobody".
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            // _exit ends the child without running destructors or exit handlers, so its copy of
            // the fixture and the test runner does nothing on the way out.
            _exit(3);
        }
        engine::LogCapture log;
        GamesService::Reset();
        GamesService::Settings s;
        // With no delay, the Advance below is enough to complete the sign-in.
        s.delaySeconds = 0;
        GamesService::Configure(s);
        GamesService::Open(dataDir);
        GamesService::Authenticate(false, nullptr);
        GamesService::Advance(1);
        GamesService::DefineAchievements({{"a", "icon", 10}});
        // Read before the increment below, so it is the number found in the file and not one this
        // run added.
        std::string out = std::to_string(GamesService::Achievement("a").steps) + "\n";
        // Playing on in this run does not add a message.
        GamesService::IncrementSteps("a", 1);
        GamesService::ReportScore("board", 5);
        GamesService::LoadScores("board", 10);
        for (const auto& e : log.Entries()) {
            if (e.type == engine::LogType::Error) {
                out += e.text + "\n";
            }
        }
        GamesService::Reset();
        const bool written =
            write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        _exit(written ? 0 : 4);
    }
    // The parent must close its copy of the write end, or the read loop would never see the end of
    // the data.
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n = 0; (n = read(fds[0], buf, sizeof buf)) > 0;) {
        text.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained, so a child with much to write is not stuck on a
    // full pipe while the parent waits for it.
    waitpid(pid, &status, 0);
    // Exit code 3 means the child could not give up root, 4 that its result was not written whole.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    PlayerRun run;
    std::istringstream lines(text);
    std::string line;
    if (std::getline(lines, line)) {
        run.steps = std::stoi(line);
    }
    while (std::getline(lines, line)) {
        run.errors.push_back(line);
    }
    return run;
}

TEST_F(GamesServiceTest, TheBestLevelAndTheRivalsOutliveARestart) {
    ASSERT_TRUE(GamesService::Open(dir.path()));
    EXPECT_FALSE(GamesService::ReportScore("board", 9)) << "signed out: dropped";
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(GamesService::PlayerName(), "Mira");
    EXPECT_TRUE(GamesService::ReportScore("board", 12));
    // A score below the best is still accepted, but 12 must remain the player's score after the
    // restart below.
    EXPECT_TRUE(GamesService::ReportScore("board", 7));
    const auto rivals = Rivals("board");
    EXPECT_GE(rivals.size(), 20u);

    GamesService::Reset();
    // No sign-in follows this Open: the player's score and the board can be read from the file
    // while signed out.
    ASSERT_TRUE(GamesService::Open(dir.path()));
    EXPECT_EQ(GamesService::PlayerScore("board"), 12);
    EXPECT_EQ(Rivals("board"), rivals) << "made up once per install";
    const auto rows = GamesService::LoadScores("board", 25);
    ASSERT_LE(rows.size(), 25u);
    int players = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        players += rows[i].isPlayer ? 1 : 0;
        if (i > 0) {
            EXPECT_GE(rows[i - 1].score, rows[i].score);
            // Scores may not rise from row to row and ranks may not fall; equal neighbours are
            // allowed in both.
            EXPECT_LE(rows[i - 1].rank, rows[i].rank);
        }
    }
    EXPECT_EQ(players, 1);
}

TEST_F(GamesServiceTest, SignInFailsOrWaitsAsConfigured) {
    GamesService::Open({});
    // Starts from the current settings, which keeps the 0.3 second delay that SignIn counts on.
    GamesService::Settings s = GamesService::settings();
    s.signIn = GamesService::SignIn::Fail;
    GamesService::Configure(s);
    EXPECT_FALSE(SignIn());
    EXPECT_FALSE(GamesService::Authenticated());
    EXPECT_EQ(GamesService::PlayerName(), "");

    s.signIn = GamesService::SignIn::Wait;
    GamesService::Configure(s);
    bool answered = false;
    GamesService::Authenticate(true, [&](bool) { answered = true; });
    // An hour on the service's clock, far past the delay, must still bring no answer.
    GamesService::Advance(3600);
    EXPECT_FALSE(answered);

    GamesService::Reset();
    GamesService::Open({});
    s.signIn = GamesService::SignIn::Succeed;
    GamesService::Configure(s);
    EXPECT_TRUE(SignIn());
}

TEST_F(GamesServiceTest, StepsCountToTheTotalAndUnlock) {
    GamesService::Open({});
    // The second "steps" entry has a total of 9. The first must win, which the unlock at 6 shows
    // further down.
    GamesService::DefineAchievements(
        {{"steps", "icon", 6}, {"once", "icon", 0}, {"steps", "x", 9}});
    ASSERT_EQ(GamesService::Achievements().size(), 2u) << "an id is defined once";
    EXPECT_FALSE(GamesService::IncrementSteps("steps", 1)) << "signed out: dropped";
    ASSERT_TRUE(SignIn());
    GamesService::IncrementSteps("steps", 1);
    GamesService::IncrementSteps("steps", 2);
    EXPECT_EQ(GamesService::Achievement("steps").steps, 3);
    EXPECT_FALSE(GamesService::Achievement("steps").unlocked);
    GamesService::IncrementSteps("steps", 3);
    // The steps go 1, 3, 6; these three more must leave 6, not 9, because counting stops at the
    // total.
    GamesService::IncrementSteps("steps", 3);
    EXPECT_EQ(GamesService::Achievement("steps").steps, 6);
    EXPECT_TRUE(GamesService::Achievement("steps").unlocked);

    GamesService::ReportProgress("once", 100);
    // A lower report after 100 percent must neither lower the progress nor lock the achievement
    // again.
    GamesService::ReportProgress("once", 20);
    EXPECT_TRUE(GamesService::Achievement("once").unlocked);
    EXPECT_DOUBLE_EQ(GamesService::Achievement("once").percent, 100);
}

TEST_F(GamesServiceTest, ADamagedFileIsMovedAsideAndAFreshOneStarted) {
    {
        // A run of x has no SQLite header, so the file cannot be taken for a database. The inner
        // block closes the stream, so the bytes are on disk before Open.
        std::ofstream out(dir.File(GamesService::kFileName), std::ios::binary);
        out << std::string(4096, 'x');
    }
    engine::LogCapture log;
    ASSERT_TRUE(GamesService::Open(dir.path()));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    ASSERT_TRUE(SignIn());
    EXPECT_TRUE(GamesService::ReportScore("board", 3));
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        aside += e.path().filename().string().find(".damaged-") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(aside, 1);
}

// A file the player may not open, or a folder the game may not write, is not damage: the file
// stays as it is, the log says so once (never "moved aside"), and once the permission is back
// every step is there.
TEST_F(GamesServiceTest, AFileOutOfReachIsLeftAsItIs) {
    // The steps column tells reading from writing: a file that can be read but not written still
    // yields its 3 steps, while an unreadable or damaged one yields 0.
    const struct {
        const char* what;
        mode_t file;
        mode_t folder;
        bool damaged;
        int steps;  // read in the run that cannot write
    } cases[] = {
        {"a file the player may not read", 0000, 0777, false, 0},
        {"a file the player may not write", 0444, 0777, false, 3},
        {"a read-only folder", 0644, 0555, false, 3},
        {"a damaged file in a read-only folder", 0644, 0555, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One test runs all four cases in the same folder, so it is emptied and made again to keep
        // files of one case out of the next.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directory(dir.path());
        if (c.damaged) {
            std::ofstream(File(), std::ios::binary) << std::string(4096, 'x');
        } else {
            ThreeSteps();
        }
        // Taken before the permissions change, while the file can still be read.
        const std::string before = Bytes(File());
        // The player owns the file; the permissions say what the player may do with it.
        if (geteuid() == 0) {
            // Needed only as root, because the child then runs as 65534; otherwise the child is
            // the same user that made the file.
            ASSERT_EQ(chown(File().c_str(), 65534, 65534), 0);
        }
        chmod(File().c_str(), c.file);
        chmod(dir.path().c_str(), c.folder);
        const PlayerRun run = RunAsPlayer(dir.path());
        // The permissions are restored before the checks, since a non-root parent could not read
        // the bytes or clear the folder otherwise.
        chmod(dir.path().c_str(), 0755);
        chmod(File().c_str(), 0644);
        ASSERT_EQ(run.errors.size(), 1u);
        EXPECT_EQ(run.errors[0].find("moved aside to"), std::string::npos) << run.errors[0];
        EXPECT_NE(run.errors[0].find("left as it is"), std::string::npos) << run.errors[0];
        EXPECT_EQ(run.steps, c.steps);
        EXPECT_TRUE(Bytes(File()) == before) << "the file is untouched";
        EXPECT_EQ(Others(), std::vector<std::string>()) << "nothing moved, nothing made";
        if (!c.damaged) {
            engine::LogCapture log;
            ASSERT_TRUE(GamesService::Open(dir.path()));
            // The child added one step in its run; 3 rather than 4 shows that it did not reach the
            // file.
            EXPECT_EQ(GamesService::Achievement("a").steps, 3) << "the permission is back";
            EXPECT_EQ(log.Count(engine::LogType::Error), 0);
            GamesService::Reset();
        }
    }
}

// The schema is checked when the file opens: the file of the build before schema numbers is
// used as it is, one of another schema is moved aside with one message, one of a newer build is
// left for it, and text where a number belongs is named rather than read as 0.
TEST_F(GamesServiceTest, TheSchemaIsCheckedWhenTheFileOpens) {
    // Here steps is what must be read after the SQL has run: 3 where the file is still used as it
    // is, 0 where its value is not taken over.
    const struct {
        const char* what;
        std::string sql;
        const char* message;  // nullptr: no message
        int steps;
        bool movedAside;
    } cases[] = {
        {"the build before schema numbers", "PRAGMA user_version=0;", nullptr, 3, false},
        {"another schema",
         "DROP TABLE achievements; CREATE TABLE achievements(id TEXT PRIMARY KEY, progress "
         "INTEGER); INSERT INTO achievements VALUES('a', 7);",
         "is not ours (its table achievements has the columns id, progress)", 0, true},
        {"a newer schema", "PRAGMA user_version=9;", "newer version", 0, false},
        {"text where numbers belong",
         "UPDATE achievements SET steps='three'; "
         "UPDATE scores SET score='many' WHERE rival=1 AND player='rival:0';",
         "text where numbers belong in 2 rows", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directory(dir.path());
        ThreeSteps();
        ASSERT_TRUE(GamesService::Open(dir.path()));
        ASSERT_TRUE(SignIn());
        // The last case changes the row of a rival, so one must be stored first. Its message
        // counts 2 rows: one achievement and this score.
        GamesService::LoadScores("board", 10);  // makes the rivals up
        GamesService::Reset();
        SetUp();
        Sql(c.sql);
        const std::string before = Bytes(File());

        engine::LogCapture log;
        ASSERT_TRUE(GamesService::Open(dir.path()));
        ASSERT_TRUE(SignIn());
        GamesService::DefineAchievements({{"a", "icon", 10}});
        EXPECT_EQ(GamesService::Achievement("a").steps, c.steps);
        // Playing on works and adds no message.
        EXPECT_TRUE(GamesService::IncrementSteps("a", 2));
        // Gives 5 for the oldest schema and 2 for the other cases, so play continues even where
        // the file itself is left alone.
        EXPECT_EQ(GamesService::Achievement("a").steps, c.steps + 2);
        EXPECT_TRUE(GamesService::ReportScore("board", 40));
        EXPECT_EQ(GamesService::PlayerScore("board"), 40);
        for (const auto& row : GamesService::LoadScores("board", 40)) {
            // The score that was turned into text must not turn up on the board as 0.
            EXPECT_GT(row.score, 0) << row.name;
        }
        // Reset comes before the log and file checks, so a message or write made while closing is
        // counted too.
        GamesService::Reset();
        EXPECT_EQ(log.Count(engine::LogType::Error), c.message ? 1 : 0);
        if (c.message != nullptr) {
            EXPECT_TRUE(log.Contains(c.message));
        }
        const auto others = Others();
        if (c.movedAside) {
            EXPECT_EQ(others.size(), 1u);
            // The size is tested again because EXPECT_EQ does not stop the test, and others[0]
            // needs an element to exist.
            EXPECT_TRUE(others.size() == 1 && Bytes(dir.File(others[0])) == before)
                << "kept whole beside";
        } else {
            EXPECT_EQ(others, std::vector<std::string>());
        }
        if (std::string(c.what) == "a newer schema") {
            // The steps and the score of this run were accepted and read back above, yet none of
            // them may have been written here.
            EXPECT_TRUE(Bytes(File()) == before) << "left for the build that wrote it";
        }
        if (std::string(c.what) == "the build before schema numbers") {
            log.Clear();
            ASSERT_TRUE(GamesService::Open(dir.path()));
            // The 3 steps from the old file plus the 2 added in this run, read again after the
            // Reset.
            EXPECT_EQ(GamesService::Achievement("a").steps, 5) << "kept in the file";
            EXPECT_EQ(log.Count(engine::LogType::Error), 0);
        }
    }
}

}  // namespace
