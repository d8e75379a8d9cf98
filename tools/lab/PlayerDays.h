#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LabBot.h"

namespace lab {

// How a simulated player spends the first days: sessions of a fixed length each day.
struct DayPlan {
    int days = 7;
    int sessionsPerDay = 3;
    double sessionMinutes = 15;
};

// One level play in a player's days, with the wallet after it was paid.
struct DayLevel {
    int day = 0;
    int session = 0;
    // Minutes of play since install when the result was paid.
    double minute = 0;
    int level = 0;
    bool won = false;
    int balance = 0;
    int levelCoins = 0;
    int giftCoins = 0;
    int taskCoins = 0;
    int toolSpend = 0;
};

// When a theme that is not free from the start could first be bought, and when it became free.
struct ThemeWait {
    int slot = 0;
    int freeAfterLevel = 0;
    // -1 when it never happened within the days.
    double affordableMinute = -1;
    int affordableLevel = -1;
    int priceThen = 0;
    double freeMinute = -1;
};

struct DaySummary {
    int day = 0;
    double minutes = 0;
    int levels = 0;
    int wins = 0;
    int levelCoins = 0;
    int giftCoins = 0;
    int taskCoins = 0;
    int toolSpend = 0;
    int videos = 0;
    int interstitials = 0;
    int dailyTasksDone = 0;
    int achievementsDone = 0;
    int balance = 0;
    int maxLevel = 0;
};

struct PlayerRun {
    std::string profile;
    std::vector<DayLevel> levels;
    std::vector<ThemeWait> themes;
    std::vector<DaySummary> days;
};

class LabWorld;

// Plays a fresh install's first days with the bot through the real wallet, themes, tasks and the
// level logic; the world is reset first.
PlayerRun PlayDays(LabWorld& world, const BotProfile& bot, const DayPlan& plan, std::uint32_t seed);

}  // namespace lab
