/*
 * Plays levels and whole days with bots and checks the rows that come out. gtest builds the
 * fixture, and so the world, anew for each test. Play resets that world before each play and gives
 * the play a seed made of run seed, level and play number. Rows joins the results into one text,
 * so two runs compare in a single check. The day test goes through PlayDays instead and holds its
 * rows against the wallet left in MyData.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LabBot.h"
#include "LabCsv.h"
#include "LevelRun.h"
#include "PlayerDays.h"
#include "economy/MyData.h"

namespace {

class LabTest : public ::testing::Test {
  protected:
    lab::LabWorld world{PELMORA_SOURCE_ASSETS};

    // The rows of level plays 0..plays-1 of levels first..last by the bot.
    std::vector<lab::LevelResult> Play(const lab::BotProfile& bot, int first, int last, int plays,
                                       std::uint32_t runSeed) {
        std::vector<lab::LevelResult> out;
        for (int lv = first; lv <= last; ++lv) {
            for (int play = 0; play < plays; ++play) {
                // Reset for each play, not each level: plays of one level start alike and differ
                // only in their seed.
                world.Reset(0);
                out.push_back(lab::PlayLevel(bot, lv, lab::PlaySeed(runSeed, lv, play)));
            }
        }
        return out;
    }

    static std::string Rows(const std::vector<lab::LevelResult>& results) {
        std::string csv;
        for (const lab::LevelResult& r : results) {
            csv += lab::LevelRow("bot", r);
        }
        return csv;
    }
};

TEST_F(LabTest, APerfectPlayerClearsEveryBoardOfTheCycleThroughTheGamesRules) {
    // Levels 1 to 22: every shift rule, the bomb levels and all three board sizes.
    const std::vector<lab::LevelResult> results = Play(*lab::FindProfile("perfect"), 1, 22, 5, 11);
    for (const lab::LevelResult& r : results) {
        SCOPED_TRACE("level " + std::to_string(r.level) + " seed " + std::to_string(r.seed));
        EXPECT_TRUE(r.won);
        // A link takes two tiles, so a board of 84 needs 42 links; tiles removed any other way
        // would leave the count short.
        EXPECT_EQ(r.links * 2, r.width * r.height);
        EXPECT_GT(r.secondsLeft, 0);
        EXPECT_GT(r.stars, 0);
        EXPECT_EQ(r.revives + r.hints + r.bombTools + r.reshuffleTools + r.stuckWithoutMove, 0);
        EXPECT_GE(r.dealAttempts, 1);
    }
    // Rows run by level, then play: five for each level from 1, so index 100 is the first play of
    // level 21.
    const lab::LevelResult& level21 = results[20 * 5];
    EXPECT_EQ(level21.width * level21.height, 84) << "level 21 is on the 7 x 12 board";
}

TEST_F(LabTest, TheSameSeedPlaysTheSameLevelsAndAnotherSeedOthers) {
    const lab::BotProfile& bot = *lab::FindProfile("casual");
    const std::string first = Rows(Play(bot, 1, 8, 6, 3));
    EXPECT_EQ(Rows(Play(bot, 1, 8, 6, 3)), first);
    EXPECT_NE(Rows(Play(bot, 1, 8, 6, 4)), first);
}

TEST_F(LabTest, ABotTooSlowForTheClockLosesAfterItsRevivesAndTheBombGoesOff) {
    // With spread, hints, bomb tools and doubling at zero, luck is out of the result. A revive
    // chance of 1 capped at one revive makes exactly one certain.
    lab::BotProfile slow = *lab::FindProfile("casual");
    slow.name = "slow";
    slow.pairMedian = 40;
    slow.pairSpread = 0;
    slow.hintAfter = 0;
    slow.bombBelowShare = 0;
    slow.reviveChance = 1;
    slow.maxRevives = 1;
    slow.doubleChance = 0;
    // Level 2 has no bomb; level 3 arms one at 100 s, before the 140-160 s budget runs out.
    for (const lab::LevelResult& r : Play(slow, 2, 3, 3, 5)) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_FALSE(r.won);
        EXPECT_EQ(r.revives, 1);
        EXPECT_EQ(r.videos, 1);
        EXPECT_EQ(r.coins, 1) << "a lost level pays one coin";
        // Checks both ways: an explosion on level 3, none on level 2.
        EXPECT_EQ(r.bombExplosions > 0, r.level == 3);
    }
}

TEST_F(LabTest, AFirstDaysRunPaysWhatItRecordsAndDoesDailyTasks) {
    lab::DayPlan plan;
    plan.days = 2;
    plan.sessionsPerDay = 2;
    plan.sessionMinutes = 10;
    const lab::PlayerRun run = lab::PlayDays(world, *lab::FindProfile("casual"), plan, 21);
    ASSERT_EQ(run.days.size(), 2u);
    long paid = 0;
    for (const lab::DayLevel& l : run.levels) {
        // Income is added and tool purchases taken off, so a coin that moves without its row
        // breaks the match below.
        paid += l.levelCoins + l.giftCoins + l.taskCoins - l.toolSpend;
    }
    EXPECT_EQ(paid, MyData::_CoinNum()) << "the wallet holds exactly what the rows say";
    EXPECT_EQ(run.levels.back().balance, MyData::_CoinNum());
    int gifts = 0;
    for (const lab::DaySummary& d : run.days) {
        EXPECT_GT(d.dailyTasksDone, 0) << "day " << d.day;
        EXPECT_GE(d.minutes, plan.sessionsPerDay * plan.sessionMinutes);
        // Counts days that paid a gift, not the gifts.
        gifts += d.giftCoins > 0 ? 1 : 0;
    }
    EXPECT_GT(gifts, 0) << "forty minutes of play see the fifteen-minute gift";
    EXPECT_GT(run.days.back().maxLevel, 5);
    EXPECT_EQ(lab::ThemeRows(run, 0).empty(), run.themes.empty());
}

}  // namespace
