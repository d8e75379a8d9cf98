#pragma once

#include <array>
#include <vector>

#include "puzzle/LLLKAction.h"

class LLLBox;

// The shift rules: a 16-level cycle of what happens after a link, and the four shifts that pack
// every column or row of the board against one edge.
class LLLookAction {
  public:
    using Select = int (*)(const LLLBox* A, const LLLBox* B);

    LLLookAction();

    Select _LeftSelect = nullptr;
    Select _RightSelect = nullptr;
    Select _DownSelect = nullptr;
    Select _UpSelect = nullptr;
    // Row r serves the levels with (level - 1) mod 16 = r; a row's actions are used in turn.
    std::array<std::vector<LLLKAction>, 16> _Actions;
    // How many times Change has run, over every level of the run; never reset.
    int n = 0;

    // True on the levels whose row starts with RANDOMBOM: a bomb tile is armed at each shuffle.
    bool isBomModel(int _Lv) const;
    // Applies the level's rule after a link; true when a shift ran. Shifts leave _Box sorted in
    // the order the shift took the tiles.
    bool Change(int _Lv, std::vector<LLLBox*>& _Box, int _MaxWidth, int _MaxHeight);

    bool OnDown(std::vector<LLLBox*>& _Box, int _MaxWidth, int _MaxHeight) const;
    bool OnUp(std::vector<LLLBox*>& _Box, int _MaxWidth, int _MaxHeight) const;
    bool OnLeft(std::vector<LLLBox*>& _Box, int _MaxWidth, int _MaxHeight) const;
    bool OnRight(std::vector<LLLBox*>& _Box, int _MaxWidth, int _MaxHeight) const;

    static bool FindBox(const std::vector<LLLBox*>& _Box, int x, int y);

    // Column key X * 1000 + Y ascending; RightSelect is its reverse.
    static int LeftSelect(const LLLBox* A, const LLLBox* B);
    static int RightSelect(const LLLBox* A, const LLLBox* B);
    // Row key Y * 1000 + X ascending; DownSelect is its reverse.
    static int UpSelect(const LLLBox* A, const LLLBox* B);
    static int DownSelect(const LLLBox* A, const LLLBox* B);

    // The row of a level; levels below 1 (a damaged level number) wrap like the others.
    static int RowOf(int _Lv);
};
