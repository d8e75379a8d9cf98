#pragma once

#include <cstdint>
#include <string>

#include "LabBot.h"

namespace lab {

// What one level play by a bot came to.
struct LevelResult {
    int level = 0;
    std::uint32_t seed = 0;
    int width = 0;
    int height = 0;
    // The level's shift rule ("none", "down", "up", "left", "right", "up-down", "cycle-dlur",
    // "cycle-uldr") and whether a bomb tile is armed at each shuffle.
    std::string shift;
    bool bombLevel = false;
    bool won = false;
    // The budget and what was left of it when the board was cleared (0 when lost).
    int budgetSeconds = 0;
    int secondsLeft = 0;
    int stars = 0;
    // Coins the result paid (the doubled amount when the bot watched that video).
    int coins = 0;
    bool doubledByVideo = false;
    // Boards that had no linkable pair after a shift and were reshuffled by the game.
    int forcedReshuffles = 0;
    // Shuffles of the deal itself until a pair could be linked (1 when the first one could).
    int dealAttempts = 0;
    int hints = 0;
    int bombTools = 0;
    int reshuffleTools = 0;
    int revives = 0;
    int bombExplosions = 0;
    // Bomb countdowns a reshuffle's redraw cleared while they ran.
    int bombsDefusedByReshuffle = 0;
    int links = 0;
    int wrongPicks = 0;
    // Videos watched: revives and the doubled reward.
    int videos = 0;
    // Game time from the deal to the result, and the bot's searching before its first tap
    // (the level clock starts then).
    double playSeconds = 0;
    // The bot saw no linkable pair and had no tool left for it.
    int stuckWithoutMove = 0;
};

// A level play on a process whose game state the caller has set up (see LabWorld): deals level lv
// from the seed, plays it with the bot until the result and reports what happened. The wallet
// (coins and tool stock) is whatever the game's wallet holds; tools are paid from it.
LevelResult PlayLevel(const BotProfile& bot, int lv, std::uint32_t seed);

// The game state a lab process plays on: the preference store in memory, the tables read from
// the assets folder, a fresh install's wallet and themes. Reset() starts over.
class LabWorld {
  public:
    explicit LabWorld(const std::string& assets);
    ~LabWorld();
    LabWorld(const LabWorld&) = delete;
    LabWorld& operator=(const LabWorld&) = delete;

    // A fresh install's state again, with coins in the wallet.
    void Reset(int coins);
};

// The name of the shift rule of level lv.
std::string ShiftName(int lv);

}  // namespace lab
