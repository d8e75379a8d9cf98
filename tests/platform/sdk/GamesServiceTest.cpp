/*
 * Drives the games service through its static interface, moving time by hand with Advance instead
 * of waiting. The service keeps its state between calls, so the fixture resets it before and after
 * a test, and a Reset followed by Open on the same folder plays the part of a restart. Reports are
 * refused while signed out, so a test opens the service, signs in through SignIn, and then reports
 * and reads back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/sdk/GamesService.h"
#include "support/TempDir.h"

namespace {

using sdk::GamesService;

class GamesServiceTest : public ::testing::Test {
  protected:
    // The 0.3 s delay is tied to SignIn, which steps past it in two moves of 0.2 s; change one and
    // the other must follow.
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
    // The first step reaches 0.2 s, short of the 0.3 s delay, and the second reaches 0.4 s. The
    // callback writes to locals by reference, so it has to run before this method returns.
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
    // Joins name and score into one string, so comparing two lists checks names, scores and order
    // at once. The player's row is left out because its score changes with reports.
    static std::vector<std::string> Rivals(const std::string& board) {
        std::vector<std::string> names;
        for (const auto& r : GamesService::LoadScores(board, 100)) {
            if (!r.isPlayer) {
                names.push_back(r.name + "=" + std::to_string(r.score));
            }
        }
        return names;
    }
    testsupport::TempDir dir{"games"};
};

TEST_F(GamesServiceTest, TheBestLevelAndTheRivalsOutliveARestart) {
    ASSERT_TRUE(GamesService::Open(dir.path()));
    EXPECT_FALSE(GamesService::ReportScore("board", 9)) << "signed out: dropped";
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(GamesService::PlayerName(), "Mira");
    EXPECT_TRUE(GamesService::ReportScore("board", 12));
    // A lower score is still accepted, so true does not mean a new best; after the restart the
    // stored score is 12.
    EXPECT_TRUE(GamesService::ReportScore("board", 7));
    const auto rivals = Rivals("board");
    EXPECT_GE(rivals.size(), 20u);

    GamesService::Reset();
    ASSERT_TRUE(GamesService::Open(dir.path()));
    EXPECT_EQ(GamesService::PlayerScore("board"), 12);
    EXPECT_EQ(Rivals("board"), rivals) << "made up once per install";
    const auto rows = GamesService::LoadScores("board", 25);
    ASSERT_LE(rows.size(), 25u);
    int players = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        players += rows[i].isPlayer ? 1 : 0;
        // Scores may not rise and ranks may not fall from row to row; equal neighbours are allowed
        // for ties.
        if (i > 0) {
            EXPECT_GE(rows[i - 1].score, rows[i].score);
            EXPECT_LE(rows[i - 1].rank, rows[i].rank);
        }
    }
    EXPECT_EQ(players, 1);
}

TEST_F(GamesServiceTest, SignInFailsOrWaitsAsConfigured) {
    GamesService::Open({});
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
    GamesService::Advance(3600);
    EXPECT_FALSE(answered);

    // Clears the waiting request before the next sign-in. The local s still holds the 0.3 s delay
    // that SignIn counts on.
    GamesService::Reset();
    GamesService::Open({});
    s.signIn = GamesService::SignIn::Succeed;
    GamesService::Configure(s);
    EXPECT_TRUE(SignIn());
}

TEST_F(GamesServiceTest, StepsCountToTheTotalAndUnlock) {
    GamesService::Open({});
    // The third entry repeats an id with a total of 9; the first definition's 6 stays in force, as
    // the counts below show.
    GamesService::DefineAchievements(
        {{"steps", "icon", 6}, {"once", "icon", 0}, {"steps", "x", 9}});
    ASSERT_EQ(GamesService::Achievements().size(), 2u) << "an id is defined once";
    EXPECT_FALSE(GamesService::IncrementSteps("steps", 1)) << "signed out: dropped";
    ASSERT_TRUE(SignIn());
    GamesService::IncrementSteps("steps", 1);
    GamesService::IncrementSteps("steps", 2);
    EXPECT_EQ(GamesService::Achievement("steps").steps, 3);
    EXPECT_FALSE(GamesService::Achievement("steps").unlocked);
    // 3 + 3 reaches the total of 6 and unlocks; the next 3 would make 9, but the count stays at 6.
    GamesService::IncrementSteps("steps", 3);
    GamesService::IncrementSteps("steps", 3);
    EXPECT_EQ(GamesService::Achievement("steps").steps, 6);
    EXPECT_TRUE(GamesService::Achievement("steps").unlocked);

    GamesService::ReportProgress("once", 100);
    // A later, lower report takes back neither the unlock nor the 100 percent.
    GamesService::ReportProgress("once", 20);
    EXPECT_TRUE(GamesService::Achievement("once").unlocked);
    EXPECT_DOUBLE_EQ(GamesService::Achievement("once").percent, 100);
}

TEST_F(GamesServiceTest, ADamagedFileIsMovedAsideAndAFreshOneStarted) {
    {
        // The inner block closes the stream, so the bytes are written out before Open reads the
        // file.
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

}  // namespace
