#pragma once

// What a daily task or an achievement counts. The values are stored with the task state, so they
// never change.
enum class TaskType : int {
    None = 0,
    LOOK_ADS_EVE_DAY = 1,
    SHARE_GAME_EVE_DAY = 2,
    COMPLETE_LV_EVE_DAY = 3,
    USE_TOOLS_EVE_DAY = 4,
    CLAIM_COIN_EVE_DAY = 5,
    COMPLETE_LV_I = 10,
    COMPLETE_LV_SUPER = 11,
    ONLINE_TIME = 12,
    LOCK_THEME = 20,
    USE_COIN = 28,
    USE_TIP = 36,
    USE_BOM = 44,
    USE_REFASH = 52,
    USE_PASS = 58,
    LOOK_ADS = 68,
    COMPLETE_LV = 77,
    CLEAR_BOM = 86,
    CONTINUE = 94,
    COMPLETE_EVEDAY = 101,
};
