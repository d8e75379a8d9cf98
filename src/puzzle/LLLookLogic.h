#pragma once

#include <cstdint>
#include <vector>

#include "puzzle/AStarCom.h"
#include "puzzle/IAstarBox.h"
#include "puzzle/LLKGuideMgr.h"
#include "puzzle/LLLookAction.h"
#include "puzzle/Point.h"

class LLLBox;

// The level logic of the connect puzzle. It owns the board list, the search grid, the shift
// rules and the tutorial boards for as long as the puzzle controller keeps it.
//
// The tiles in _Box are lent by the tile pool, which keeps their memory (see PoolBase): a tile
// that leaves the board is given back with PoolsMgr::Reset by whoever takes it off screen.
class LLLookLogic {
  public:
    LLLookLogic();
    LLLookLogic(const LLLookLogic&) = delete;
    LLLookLogic& operator=(const LLLookLogic&) = delete;

    std::uint8_t _MaxWidth = 0;
    std::uint8_t _MaxHeight = 0;
    // Tiles per picture on a new board.
    std::uint8_t _SameImgNum = 4;
    // The tiles on the board. The order decides which pair a hint shows, which tile becomes the
    // bomb and the order of the saved board.
    std::vector<LLLBox*> _Box;
    AStarCom _AStar;
    LLLookAction _Action;
    LLKGuideMgr _GuideMgr;
    // The tutorial step; never reset by the logic.
    int _Step = 0;
    // Scratch list of the board's tiles handed to the search.
    std::vector<IAstarBox*> _FindBox;

    // Searches a line between two tiles of the board (the corner search, or the grid search with
    // isAstar). Pictures are not compared.
    bool GetLinePoint(const LLLBox* boxA, const LLLBox* boxB, std::vector<Point*>& points,
                      bool isAstar);
    // Finds the first pair of equal pictures, in list order, that can be linked; points is its
    // line from the earlier tile to the later one. False, with points empty, when none links.
    bool DrawLine(std::vector<Point*>& points);

  private:
    void FillFindBox();

    // Pictures of the board in list order, kept between calls of DrawLine.
    std::vector<int> pictures_;
};
