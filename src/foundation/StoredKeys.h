#pragma once

#include <string_view>

// Every key the game keeps in the preference store, declared once with its kind and its default
// on read. Cached keys go through PlayerPrefsMgr; a direct key is read and written on the
// platform store at once (engine::PlatformStore), bypassing the cache.

struct StoredIntKey {
    std::string_view name;
    int defaultValue;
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

// Wallet.
inline constexpr StoredIntKey MyDataCoinNum{"MyDataCoinNum", 0};
inline constexpr StoredIntKey MyDataSound{"MyDataSound", 1};
inline constexpr StoredIntKey MyDataMusic{"MyDataMusic", 1};
inline constexpr StoredIntKey Bom_Num{"Bom_Num", 1};
inline constexpr StoredIntKey Refash_Num{"Refash_Num", 1};
inline constexpr StoredIntKey Tip_Num{"Tip_Num", 1};
// Tasks and achievements (the map wrapper's JSON).
inline constexpr StoredStringKey Task{"Task", ""};
// The rating prompt has been answered.
inline constexpr StoredIntKey jumpOk{"jumpOk", 0};
// The interface language chosen by the player.
inline constexpr StoredStringKey lge{"lge", ""};
// Controller: the tutorial has been offered; the level number.
inline constexpr StoredIntKey IsGuide{"IsGuide", 0};
inline constexpr StoredIntKey LLKMaxNum{"LLKMaxNum", 1};
// The saved board (list wrapper's JSON), its stars, background and clock.
inline constexpr StoredStringKey BoxData{"BoxData", ""};
inline constexpr StoredIntKey StarNum{"StarNum", 0};
inline constexpr StoredIntKey BgID{"BgID", 0};
inline constexpr StoredIntKey BoxMaxTime{"BoxMaxTime", 0};
inline constexpr StoredIntKey BoxCurTime{"BoxCurTime", 0};
// Tile themes: unlock state and switched-off list (list wrapper's JSON).
inline constexpr StoredStringKey LvStatus{"LvStatus", ""};
inline constexpr StoredStringKey LvClose{"LvClose", ""};
// The bomb-tile tip has been shown; written straight to the platform store.
inline constexpr StoredDirectIntKey BomTipWnd{"BomTipWnd", 0};

inline constexpr StoredIntKey kIntKeys[] = {
    MyDataCoinNum, MyDataSound, MyDataMusic, Bom_Num, Refash_Num, Tip_Num,    jumpOk,
    IsGuide,       LLKMaxNum,   StarNum,     BgID,    BoxMaxTime, BoxCurTime,
};
inline constexpr StoredStringKey kStringKeys[] = {Task, lge, BoxData, LvStatus, LvClose};
inline constexpr StoredDirectIntKey kDirectIntKeys[] = {BomTipWnd};

}  // namespace Keys
