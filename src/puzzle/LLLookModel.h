#pragma once

#include <array>
#include <cstdint>

// One board preset: its size and the bounds of its time budget.
class LLLookModel {
  public:
    LLLookModel(std::uint8_t id, std::uint8_t _w, std::uint8_t h, int max, int min);

    std::uint8_t _ModelID = 0;
    std::uint8_t _MaxWidth = 0;
    std::uint8_t _MaxHeight = 0;
    // The budget drawn by the last GetTime, in ms.
    int _AllTime = 0;
    // The two bounds of the budget in seconds, handed to the range draw in this order. Each
    // preset stores the larger bound here, so the names read the wrong way round.
    int _MinTime = 0;
    int _MaxTime = 0;

    // Draws a budget of whole seconds, keeps it in _AllTime and returns it in ms.
    int GetTime();

    // The three presets: 5 x 8, 6 x 10 and 7 x 12 with budgets of 140-160, 200-220 and
    // 260-280 seconds.
    static std::array<LLLookModel, 3> Presets();
};
