/*
 * Turns a tutorial step into a fixed board of pooled tiles, collected in one list that the next
 * call overwrites.
 */
#include "puzzle/LLKGuideMgr.h"

#include "puzzle/LLLBox.h"
#include "puzzle/PoolExt.h"

namespace {

struct GuideTile {
    int x;
    int y;
    int picture;
};

constexpr GuideTile kBoards[3][4] = {
    {{3, 5, 4}, {3, 6, 5}, {5, 6, 5}, {5, 7, 7}},
    {{3, 6, 8}, {2, 6, 7}, {5, 6, 7}, {4, 6, 3}},
    {{3, 6, 7}, {4, 6, 8}, {3, 7, 8}, {4, 7, 9}},
};

// Every tutorial tile shows a picture of the first set.
constexpr int kGuideSet = 1;

}  // namespace

std::vector<LLLBox*>& LLKGuideMgr::GetGuilde(bool isGuide, int& _Step) {
    _Data.clear();
    if (!isGuide) {
        return _Data;
    }
    if (_Step >= 0 && _Step < 3) {
        for (const GuideTile& tile : kBoards[_Step]) {
            if (LLLBox* box = PoolExt::GetLLLBox(kGuideSet, tile.picture, tile.x, tile.y)) {
                _Data.push_back(box);
            }
        }
    }
    // The step advances even without a board: the call at step 3 returns an empty list and leaves
    // 4, at which LLLookLogic::Init ends the tutorial.
    _Step += 1;
    return _Data;
}
