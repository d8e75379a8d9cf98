#pragma once

#include <limits>
#include <string_view>

// Every key the game keeps in the preference store, declared once with its kind, its default
// on read and, for numbers, the range a sound value lies in. Cached keys go through
// PlayerPrefsMgr; a direct key is read and written on the platform store at once
// (engine::PlatformStore), bypassing the cache.

// A stored number outside [min, max] can only come from a damaged or edited store: the declared
// reads clamp it into the range with one error, so the arithmetic built on it never overflows.
struct StoredIntKey {
    std::string_view name;
    int defaultValue;
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
};

struct StoredStringKey {
    std::string_view name;
    std::string_view defaultValue;
};

struct StoredDirectIntKey {
    std::string_view name;
    int defaultValue;
};

namespace Keys {

inline constexpr int kIntMax = std::numeric_limits<int>::max();
// Far beyond any level a player can reach, and small enough that the level arithmetic (theme
// prices, the next level) stays well inside an int.
inline constexpr int kMaxLevel = 1000000;
// Stars of one level play: a link scores the cells of its line, a board has at most 42 links.
inline constexpr int kMaxStars = 100000;
// A level's time budget (the presets give 140 to 280 s; an hour leaves room for revives).
inline constexpr int kMaxTimeMs = 3600000;
// The six board backgrounds.
inline constexpr int kMaxBgID = 5;
// The plain coin reward of one result: a coin for every four stars, at most one for every five
// seconds left.
inline constexpr int kMaxReward = kMaxStars / 4 + kMaxTimeMs / 5000;

// Wallet.
inline constexpr StoredIntKey MyDataCoinNum{"MyDataCoinNum", 0, 0, kIntMax};
inline constexpr StoredIntKey MyDataSound{"MyDataSound", 1, 0, 1};
inline constexpr StoredIntKey MyDataMusic{"MyDataMusic", 1, 0, 1};
inline constexpr StoredIntKey Bom_Num{"Bom_Num", 1, 0, kIntMax};
inline constexpr StoredIntKey Refash_Num{"Refash_Num", 1, 0, kIntMax};
inline constexpr StoredIntKey Tip_Num{"Tip_Num", 1, 0, kIntMax};
// Tasks and achievements (the map wrapper's JSON).
inline constexpr StoredStringKey Task{"Task", ""};
// The rating prompt has been answered.
inline constexpr StoredIntKey jumpOk{"jumpOk", 0, 0, 1};
// The interface language chosen by the player.
inline constexpr StoredStringKey lge{"lge", ""};
// Controller: the tutorial has been offered; the level number.
inline constexpr StoredIntKey IsGuide{"IsGuide", 0, 0, 1};
inline constexpr StoredIntKey LLKMaxNum{"LLKMaxNum", 1, 1, kMaxLevel};
// The saved board (list wrapper's JSON), its stars, background and clock. The time left may
// run a step below zero before the level play ends.
inline constexpr StoredStringKey BoxData{"BoxData", ""};
inline constexpr StoredIntKey StarNum{"StarNum", 0, 0, kMaxStars};
inline constexpr StoredIntKey BgID{"BgID", 0, 0, kMaxBgID};
inline constexpr StoredIntKey BoxMaxTime{"BoxMaxTime", 0, 0, kMaxTimeMs};
inline constexpr StoredIntKey BoxCurTime{"BoxCurTime", 0, -kMaxTimeMs, kMaxTimeMs};
// The result of a level while its window is on screen: the level it is for (0: none), whether
// it was won, and the coins it still owes. A game ended on the window settles it at the next start.
inline constexpr StoredIntKey ResultLv{"ResultLv", 0, 0, kMaxLevel};
inline constexpr StoredIntKey ResultWin{"ResultWin", 0, 0, 1};
inline constexpr StoredIntKey ResultCoins{"ResultCoins", 0, 0, kMaxReward};
// Tile themes: unlock state and switched-off list (list wrapper's JSON).
inline constexpr StoredStringKey LvStatus{"LvStatus", ""};
inline constexpr StoredStringKey LvClose{"LvClose", ""};
// The accessibility options, each off by default: reduced motion (1: on), the level clock's
// pace (0: as designed, 1: half speed, 2: stopped) and the text size in percent (100, 125 or
// 150). The board keeps whether its level was played on a calmer clock, so the result and the
// leaderboard know.
inline constexpr StoredIntKey AccessMotion{"AccessMotion", 0, 0, 1};
inline constexpr StoredIntKey AccessClock{"AccessClock", 0, 0, 2};
inline constexpr StoredIntKey AccessText{"AccessText", 100, 100, 150};
inline constexpr StoredIntKey BoxCalm{"BoxCalm", 0, 0, 1};
// More options, each off (or as designed) by default: the high-contrast look (1: on), one-switch
// play's step in seconds (0: off) and the music's and the effects' volume in percent.
inline constexpr StoredIntKey AccessContrast{"AccessContrast", 0, 0, 1};
inline constexpr StoredIntKey AccessSwitch{"AccessSwitch", 0, 0, 10};
inline constexpr StoredIntKey VolumeMusic{"VolumeMusic", 100, 0, 100};
inline constexpr StoredIntKey VolumeSound{"VolumeSound", 100, 0, 100};
// Speech, off by default (1: the game speaks what has the focus).
inline constexpr StoredIntKey AccessSpeech{"AccessSpeech", 0, 0, 1};
// The bomb-tile tip has been shown; written straight to the platform store.
inline constexpr StoredDirectIntKey BomTipWnd{"BomTipWnd", 0};

inline constexpr StoredIntKey kIntKeys[] = {
    MyDataCoinNum, MyDataSound, MyDataMusic,  Bom_Num,      Refash_Num, Tip_Num,    jumpOk,
    IsGuide,       LLKMaxNum,   StarNum,      BgID,         BoxMaxTime, BoxCurTime, ResultLv,
    ResultWin,     ResultCoins, AccessMotion, AccessClock,  AccessText, BoxCalm,    AccessContrast,
    AccessSwitch,  VolumeMusic, VolumeSound,  AccessSpeech,
};
inline constexpr StoredStringKey kStringKeys[] = {Task, lge, BoxData, LvStatus, LvClose};
inline constexpr StoredDirectIntKey kDirectIntKeys[] = {BomTipWnd};

}  // namespace Keys
