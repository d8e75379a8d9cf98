/*
 * Plays the built program through whole sessions and checks the leaderboard, the sign-in and the
 * task counters. HeadlessGame writes the commands to a script, runs the program on it and hands
 * back the answers. The runs of one HeadlessGame share a data folder, so a second run acts as a
 * restart that finds what the first one saved. Within a script the order matters: presets come
 * before the clock moves, and time passes after a tap before its effect is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

// Runs the built program on one script of commands and returns its answers by command name (the
// last answer of each name).
class HeadlessGame {
  public:
    explicit HeadlessGame(const testsupport::TempDir& dir) : dir_(dir) {
        std::filesystem::create_directories(dir.File("data"));
    }
    // Answers come back in the order of the commands, one for each, so tests pick them by
    // position. A failed command is reported here, but the answers are still returned, so callers
    // assert the size before indexing.
    std::vector<nlohmann::json> Run(const std::vector<std::string>& commands,
                                    const std::string& args = {}) {
        // The counter gives each run a script file of its own, while the data folder stays the
        // same.
        const std::string script = dir_.File("script" + std::to_string(runs_++) + ".jsonl");
        {
            std::ofstream out(script);
            for (const std::string& c : commands) {
                out << c << "\n";
            }
        }
        const auto s = testsupport::RunHeadless(script, dir_.File("data"), args);
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(s.answers.size(), commands.size());
        for (const auto& a : s.answers) {
            EXPECT_TRUE(a.value("ok", false)) << a.dump();
        }
        return s.answers;
    }

  private:
    // Held by reference, so the folder must outlive this object; the tests declare it first.
    const testsupport::TempDir& dir_;
    int runs_ = 0;
};

const char* const kStart = R"({"cmd":"advance","ms":6000})";
const char* const kLeaderboardButton = R"({"cmd":"tap","path":"MainWnd/phbBtn"})";
// Leaves a second for the tap on the leaderboard button to take effect before "games" is asked.
const char* const kAnswer = R"({"cmd":"advance","ms":1000})";

// Gives the score of the first row marked as the player's, or -1 if there is none, which matches
// no score expected here.
long long PlayerRowScore(const nlohmann::json& games) {
    for (const auto& r : games["scores"]) {
        if (r["player"].get<bool>()) {
            return r["score"].get<long long>();
        }
    }
    return -1;
}

TEST(TaskCommandTest, TheLeaderboardShowsTheBestLevelAfterARestart) {
    testsupport::TempDir dir{"games-restart"};
    HeadlessGame game(dir);
    auto first = game.Run({R"({"cmd":"preset","values":{"LLKMaxNum":12,"IsGuide":1}})", kStart,
                           kLeaderboardButton, kAnswer, R"({"cmd":"games"})"});
    ASSERT_EQ(first.size(), 5u);
    EXPECT_TRUE(first[4]["signedIn"].get<bool>());
    EXPECT_EQ(first[4]["screens"], nlohmann::json::array({"GamesLeaderboard"}));
    EXPECT_EQ(PlayerRowScore(first[4]), 12);

    // A later run at a lower level (a new install of the level counter) keeps the best.
    auto second =
        game.Run({R"({"cmd":"preset","values":{"LLKMaxNum":4}})", kStart, R"({"cmd":"games"})",
                  kLeaderboardButton, kAnswer, R"({"cmd":"games"})"});
    ASSERT_EQ(second.size(), 6u);
    // The preset has just set the level to 4 and the leaderboard has not been tapped yet, so 12
    // can only come from what the first run left in the folder.
    EXPECT_EQ(second[2]["best"], 12) << "read from the service's file before any report";
    EXPECT_EQ(second[5]["screens"], nlohmann::json::array({"GamesLeaderboard"}));
    EXPECT_EQ(PlayerRowScore(second[5]), 12);
    // The same number of rows in both runs shows that the second did not add another row for the
    // player.
    EXPECT_EQ(first[4]["scores"].size(), second[5]["scores"].size());
}

TEST(TaskCommandTest, SignInFailingThenSucceeding) {
    testsupport::TempDir dir{"games-signin"};
    HeadlessGame game(dir);
    auto failed = game.Run({kStart, kLeaderboardButton, kAnswer, R"({"cmd":"games"})"},
                           "--config games.sign_in=fail");
    ASSERT_EQ(failed.size(), 4u);
    EXPECT_FALSE(failed[3]["signedIn"].get<bool>());
    EXPECT_EQ(failed[3]["screens"], nlohmann::json::array());

    // Without the option the same data folder signs in, so the earlier failure does not stick.
    auto ok = game.Run({kStart, kLeaderboardButton, kAnswer, R"({"cmd":"games"})"});
    ASSERT_EQ(ok.size(), 4u);
    EXPECT_TRUE(ok[3]["signedIn"].get<bool>());
    EXPECT_EQ(ok[3]["screens"], nlohmann::json::array({"GamesLeaderboard"}));
}

TEST(TaskCommandTest, TheProgramCountsLevelsAndMinutesAndKeepsThem) {
    testsupport::TempDir dir{"tasks-run"};
    HeadlessGame game(dir);
    auto run =
        game.Run({R"({"cmd":"preset","values":{"LLKMaxNum":6,"IsGuide":1}})", kStart,
                  R"({"cmd":"tap","path":"MainWnd/LoginBtn"})", R"({"cmd":"advance","ms":60000})",
                  R"({"cmd":"tasks"})", R"({"cmd":"quit"})"});
    ASSERT_GE(run.size(), 5u);
    const auto& tasks = run[4];
    // A type that is not in the list gives a null value. Looking up a field in it gives null
    // again, so the comparison fails and the test goes on.
    auto find = [](const nlohmann::json& list, const std::string& type) {
        for (const auto& t : list) {
            if (t["type"] == type) {
                return t;
            }
        }
        return nlohmann::json();
    };
    // The daily count starts from the preset level, 6, though no level is played in this run.
    EXPECT_EQ(find(tasks["daily"], "COMPLETE_LV_EVE_DAY")["count"], 6);
    EXPECT_EQ(find(tasks["daily"], "COMPLETE_LV_EVE_DAY")["state"], "claimable");
    EXPECT_EQ(find(tasks["achievements"], "COMPLETE_LV_I")["state"], "claimable");
    // The script advances 6 seconds on the start and 60 more after the tap, 66 in all, which count
    // as one full minute.
    EXPECT_EQ(find(tasks["achievements"], "ONLINE_TIME")["count"], 1);
    EXPECT_TRUE(tasks["red"].get<bool>());

    // The level count was saved on quit and is there in the next run; the minutes are not.
    auto next = game.Run({R"({"cmd":"advance","ms":100})", R"({"cmd":"tasks"})"});
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(find(next[1]["achievements"], "COMPLETE_LV")["count"], 6);
    EXPECT_EQ(find(next[1]["achievements"], "ONLINE_TIME")["count"], 0);
}

}  // namespace
