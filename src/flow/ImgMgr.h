#pragma once

#include <array>
#include <string>
#include <vector>

// The tile themes: which of the 23 picture sets are free, bought or switched off, and the current
// level number, from which the free slots and the theme of each new board follow.
class ImgMgr {
  public:
    static constexpr int kSlots = 23;
    using SlotArray = std::array<int, kSlots>;

    // The level now being played or to be played next, 1-based.
    static int _MaxLv;
    // For each slot in display order, the picture set it stands for.
    static const SlotArray Sort;
    // For each slot, the level after which it is free.
    static const SlotArray Lvs;
    // 1 when the slot was bought early.
    static SlotArray LvStatus;
    // 1 when the slot takes part in the draw, 0 when the player switched it off.
    static SlotArray LvClose;

    static int _MaxNum() { return kSlots; }

    static bool IsOpen(int i);
    static int GetRandomImg();
    static int GetOpenCoin(int index);
    static int GetNextLv();
    static int GetIndex();
    static int GetLv(int index) { return Lvs[static_cast<std::size_t>(index)]; }
    static int GetStatus(int index) { return LvStatus[static_cast<std::size_t>(index)]; }
    static int GetOpen(int index) { return LvClose[static_cast<std::size_t>(index)]; }
    static void SetStatus(int index);
    static void SetOpen(int index);
    static int GetAllOpenNum();
    // The fewest themes the player can keep in use: the theme window refuses to switch one off
    // below it.
    static constexpr int kMinInUse = 3;
    // A damaged save can leave fewer than kMinInUse themes in use (only locked ones marked on):
    // logs one error, switches free slots back on in slot order until kMinInUse are, and saves.
    // False when nothing had to change.
    static bool KeepEnoughInUse();

    static void Save();
    static void Open();

    // Back to the built-in values of a fresh install (level 1, nothing bought, all switched on).
    static void ResetDefaults();

  private:
    static int FirstAheadSlot();
    static std::vector<int> _RandomRange;
};
