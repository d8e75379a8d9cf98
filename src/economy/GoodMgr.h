#pragma once

// When a finished level offers the rating window: on the 4th, 7th, 10th … level change of a run,
// until the player has once gone to the store from it ("jumpOk", for good).
class GoodMgr {
  public:
    static constexpr int kFirstPrompt = 4;
    static constexpr int kPromptEvery = 3;

    // Counts one level change; whether to show the rating window now.
    static bool JumpGoodWnd();
    // The player went to the store: never ask again. Always true.
    static bool JumGoodOk();

    static inline int GoodOk = 0;
    static inline int lvAdd = 0;
    static inline bool init = false;

    static void ResetForTests();
};
