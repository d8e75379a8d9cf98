/*
 * Simulates a player's first days by nesting days, sessions and level plays, and returns a row per
 * level and a summary per day. Each play's result is paid into the wallet, advances the level if
 * won, may release a timed gift and ends with a claim of finished tasks. Wallet, level progress
 * and tasks are process-wide state that PlayLevel also works on, so the world is reset first and
 * the steps within a play depend on their order.
 */
#include "PlayerDays.h"

#include <algorithm>

#include "LevelRun.h"
#include "economy/MyData.h"
#include "economy/TaskCounter.h"
#include "economy/TaskMgr.h"
#include "flow/ImgMgr.h"
#include "flow/LLLookCtrl.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "windows/GameOverWnd.h"
#include "windows/OnlineRewradWnd.h"
#include "windows/ShopWnd.h"

namespace lab {

namespace {

// Seconds a player spends on what is not a level: the result window and its coin flight, a
// video, an interstitial.
constexpr double kResultSeconds = 6;
constexpr double kVideoSeconds = 30;
constexpr double kInterstitialSeconds = 6;
// Play time gathered in giftClock before a gift can be claimed: 900 seconds is 15 minutes.
constexpr double kGiftWaitSeconds = 900;

// Claims every claimable task; returns the coins and counts the daily ones and the others.
int ClaimTasks(int& daily, int& achievements) {
    int coins = 0;
    for (const TaskData& d : TaskMgr::_Data()) {
        if (!TaskMgr::IsClaimable(d._ID)) {
            continue;
        }
        const int paid = TaskMgr::Claim(d._ID);
        if (paid > 0) {
            coins += paid;
            MyData::AddTaskReward(paid);
        }
        // A claimed task is counted even when it paid nothing.
        ++(d.IsDaily == 1 ? daily : achievements);
    }
    return coins;
}

}  // namespace

PlayerRun PlayDays(LabWorld& world, const BotProfile& bot, const DayPlan& plan,
                   std::uint32_t seed) {
    world.Reset(0);
    PlayerRun run;
    run.profile = bot.name;
    // The day clock captures this variable by reference, so the day loop must advance it and not a
    // copy of its own. On day 3 the clock reads 20270103.
    int day = 1;
    // A calendar day per simulated day, so the daily tasks start over.
    TaskMgr::SetDayClock([&day] { return 20270100 + day; });
    engine::ManualClock clock;
    engine::FrameLoop loop(clock);
    loop.CreateObject("tasks").AddComponent<TaskMgr>();
    loop.Tick();

    // Only slots with an unlock level above 0 are tracked; -1 marks an event that has not happened
    // yet.
    for (int i = 0; i < ImgMgr::kSlots; ++i) {
        if (ImgMgr::GetLv(i) > 0) {
            run.themes.push_back({i, ImgMgr::GetLv(i), -1, -1, 0, -1});
        }
    }
    BotDice dice(seed ^ 0xDA75u);
    double minutes = 0;
    double giftClock = 0;
    // Runs on across sessions and days, so a retry of the same level hands PlaySeed a different
    // number.
    int play = 0;
    for (day = 1; day <= plan.days; ++day) {
        DaySummary sum;
        sum.day = day;
        for (int session = 1; session <= plan.sessionsPerDay; ++session) {
            // Coming back to the game greets the player with an interstitial.
            if (day > 1 || session > 1) {
                ++sum.interstitials;
                minutes += kInterstitialSeconds / 60;
            }
            double sessionSeconds = 0;
            int onlineMinutes = 0;
            // Tested only between levels, so a level begun just under the limit is played to its
            // end.
            while (sessionSeconds < plan.sessionMinutes * 60) {
                const int lv = ImgMgr::_MaxLv;
                // Read before the play, because the bot pays for tools during it; the difference
                // is taken before the level's coins are paid in.
                const int before = MyData::_CoinNum();
                const LevelResult r = PlayLevel(bot, lv, PlaySeed(seed, lv, play++));
                const int toolSpend = before - MyData::_CoinNum();
                DayLevel row;
                row.day = day;
                row.session = session;
                row.level = lv;
                row.won = r.won;
                row.toolSpend = toolSpend;
                row.levelCoins = r.coins;
                MyData::SetCoin(r.coins);
                for (int v = 0; v < r.videos; ++v) {
                    TaskMgr::CompleteLookAds();
                }
                // A 120 second play with one video takes 120 + 6 + 30 = 156 seconds.
                double spent = r.playSeconds + kResultSeconds + r.videos * kVideoSeconds;
                sum.videos += r.videos;
                if (lv >= GameOverWnd::kInterstitialFromLv) {
                    ++sum.interstitials;
                    spent += kInterstitialSeconds;
                }
                if (r.won) {
                    ++sum.wins;
                    // A loss leaves the level unchanged, so the next play retries it.
                    ImgMgr::_MaxLv = LLLookCtrl::NextLevel(lv);
                    PlayerPrefsMgr::SetInt(Keys::LLKMaxNum, ImgMgr::_MaxLv);
                }
                giftClock += spent;
                if (giftClock >= kGiftWaitSeconds) {
                    // The gift is claimed between levels once it is ready.
                    giftClock = 0;
                    // At most one gift falls due per level, and waiting time beyond the 900
                    // seconds is dropped.
                    int gift = ShopWnd::LeiJiaoCoin();
                    if (dice.Uniform() < bot.doubleChance) {
                        gift *= OnlineRewradWnd::kVideoFactor;
                        ++sum.videos;
                        TaskMgr::CompleteLookAds();
                        spent += kVideoSeconds;
                    }
                    MyData::SetCoin(gift);
                    ShopWnd::LeiJiao(ShopWnd::LeiJiao() + 1);
                    row.giftCoins = gift;
                }
                sessionSeconds += spent;
                minutes += spent / 60;
                // Reports just the newly completed minutes: going from 150 to 200 seconds raises
                // the count from 2 to 3.
                while (onlineMinutes < static_cast<int>(sessionSeconds / 60)) {
                    ++onlineMinutes;
                    TaskCounter::Complete(TaskType::ONLINE_TIME, 1, false);
                }
                // Claimed after the videos and online minutes are reported, so this play's
                // progress counts, and before the balance is read.
                row.taskCoins = ClaimTasks(sum.dailyTasksDone, sum.achievementsDone);
                row.minute = minutes;
                row.balance = MyData::_CoinNum();
                ++sum.levels;
                sum.levelCoins += row.levelCoins;
                sum.giftCoins += row.giftCoins;
                sum.taskCoins += row.taskCoins;
                sum.toolSpend += row.toolSpend;
                for (ThemeWait& t : run.themes) {
                    // A theme free after level 10 opens once the maximum level is 11. Testing this
                    // first keeps a theme that is already free from being recorded as affordable.
                    if (t.freeMinute < 0 && t.freeAfterLevel < ImgMgr::_MaxLv) {
                        t.freeMinute = minutes;
                    }
                    if (t.affordableMinute < 0 && t.freeMinute < 0) {
                        const int price = ImgMgr::GetOpenCoin(t.slot);
                        if (row.balance >= price) {
                            t.affordableMinute = minutes;
                            t.affordableLevel = ImgMgr::_MaxLv;
                            t.priceThen = price;
                        }
                    }
                }
                run.levels.push_back(row);
            }
            sum.minutes += sessionSeconds / 60;
        }
        sum.balance = MyData::_CoinNum();
        sum.maxLevel = ImgMgr::_MaxLv;
        run.days.push_back(sum);
    }
    loop.Quit();
    // The clock refers to the local day, so it must be removed before the function returns.
    TaskMgr::SetDayClock(nullptr);
    return run;
}

}  // namespace lab
