#include "LabCsv.h"

#include <cstdio>
#include <initializer_list>

namespace lab {

namespace {

std::string Num(double v) {
    // Three decimals: 12.34567 becomes 12.346. Text past 31 characters would be cut, not run over
    // the buffer.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// Cells go in as they are, without quotes, so a comma or newline inside one would shift the
// columns. A comma is added only once the line holds text, so the first cell must not be empty.
std::string Join(std::initializer_list<std::string> cells) {
    std::string line;
    for (const std::string& c : cells) {
        if (!line.empty()) {
            line += ',';
        }
        line += c;
    }
    return line + "\n";
}

std::string I(int v) {
    return std::to_string(v);
}

}  // namespace

std::string LevelHeader() {
    return "profile,level,seed,width,height,shift,bomb_level,won,budget_s,seconds_left,stars,coins,"
           "doubled_by_video,forced_reshuffles,deal_attempts,hints,bomb_tools,reshuffle_tools,"
           "revives,bomb_explosions,bombs_defused_by_reshuffle,links,wrong_picks,videos,stuck_"
           "without_move,play_s\n";
}

std::string LevelRow(const std::string& profile, const LevelResult& r) {
    // Flags become 1 or 0, so their mean over many rows is a rate. The seed does not go through I,
    // because seeds from PlaySeed can lie above the int limit of 2147483647.
    return Join({profile,
                 I(r.level),
                 std::to_string(r.seed),
                 I(r.width),
                 I(r.height),
                 r.shift,
                 I(r.bombLevel ? 1 : 0),
                 I(r.won ? 1 : 0),
                 I(r.budgetSeconds),
                 I(r.secondsLeft),
                 I(r.stars),
                 I(r.coins),
                 I(r.doubledByVideo ? 1 : 0),
                 I(r.forcedReshuffles),
                 I(r.dealAttempts),
                 I(r.hints),
                 I(r.bombTools),
                 I(r.reshuffleTools),
                 I(r.revives),
                 I(r.bombExplosions),
                 I(r.bombsDefusedByReshuffle),
                 I(r.links),
                 I(r.wrongPicks),
                 I(r.videos),
                 I(r.stuckWithoutMove),
                 Num(r.playSeconds)});
}

std::string DayLevelHeader() {
    return "profile,player,day,session,minute,level,won,balance,level_coins,gift_coins,task_coins,"
           "tool_spend\n";
}

std::string DayLevelRows(const PlayerRun& run, int player) {
    // One line per level in the order of the list; an empty list gives an empty string.
    std::string out;
    for (const DayLevel& l : run.levels) {
        out += Join({run.profile, I(player), I(l.day), I(l.session), Num(l.minute), I(l.level),
                     I(l.won ? 1 : 0), I(l.balance), I(l.levelCoins), I(l.giftCoins),
                     I(l.taskCoins), I(l.toolSpend)});
    }
    return out;
}

std::string DaySummaryHeader() {
    return "profile,player,day,minutes,levels,wins,level_coins,gift_coins,task_coins,tool_spend,"
           "videos,interstitials,daily_tasks_done,achievements_done,balance,max_level\n";
}

std::string DaySummaryRows(const PlayerRun& run, int player) {
    std::string out;
    for (const DaySummary& d : run.days) {
        out += Join({run.profile, I(player), I(d.day), Num(d.minutes), I(d.levels), I(d.wins),
                     I(d.levelCoins), I(d.giftCoins), I(d.taskCoins), I(d.toolSpend), I(d.videos),
                     I(d.interstitials), I(d.dailyTasksDone), I(d.achievementsDone), I(d.balance),
                     I(d.maxLevel)});
    }
    return out;
}

std::string ThemeHeader() {
    return "profile,player,slot,free_after_level,affordable_minute,affordable_level,price_then,"
           "free_minute\n";
}

std::string ThemeRows(const PlayerRun& run, int player) {
    // Profile and player number are repeated on each line, so a row can still be told apart once
    // the parts of several workers are joined.
    std::string out;
    for (const ThemeWait& t : run.themes) {
        out +=
            Join({run.profile, I(player), I(t.slot), I(t.freeAfterLevel), Num(t.affordableMinute),
                  I(t.affordableLevel), I(t.priceThen), Num(t.freeMinute)});
    }
    return out;
}

}  // namespace lab
