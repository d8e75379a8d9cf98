/*
 * Picks the action that follows a link from the level's row and packs the tiles against one edge.
 * Change takes the row from the level and the action from the running count n, then hands over to
 * one of four shifts. Each shift sorts the caller's list with its own comparator and moves the
 * tiles in place, one cell at a time.
 */
#include "puzzle/LLLookAction.h"

#include <algorithm>

#include "puzzle/LLLBox.h"

namespace {

int Compare(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// X decides and Y breaks ties as long as Y stays below 1000: cell (3, 5) gives 3005, before (4, 1)
// with 4001.
int ColumnKey(const LLLBox* box) {
    return box->X * 1000 + box->Y;
}
int RowKey(const LLLBox* box) {
    return box->Y * 1000 + box->X;
}

void SortBy(std::vector<LLLBox*>& boxes, LLLookAction::Select select) {
    std::sort(boxes.begin(), boxes.end(),
              [select](const LLLBox* a, const LLLBox* b) { return select(a, b) < 0; });
}

}  // namespace

LLLookAction::LLLookAction()
    : _LeftSelect(&LeftSelect),
      _RightSelect(&RightSelect),
      _DownSelect(&DownSelect),
      _UpSelect(&UpSelect) {
    using A = LLLKAction;
    // No row may be empty, since isBomModel reads its front and Change divides by its size.
    _Actions = {{
        {A::NONE},
        {A::DOWN},
        {A::RANDOMBOM},
        {A::NONE},
        {A::UP},
        {A::DOWN, A::LEFT, A::UP, A::RIGHT},
        {A::NONE},
        {A::UP, A::DOWN},
        {A::RANDOMBOM},
        {A::NONE},
        {A::RANDOMBOM},
        {A::LEFT},
        {A::NONE},
        {A::RIGHT},
        {A::RANDOMBOM},
        {A::UP, A::LEFT, A::DOWN, A::RIGHT},
    }};
}

// Level 17 gives row 0 again; level 0 gives -1, which wraps to 15.
int LLLookAction::RowOf(int _Lv) {
    const int row = (_Lv - 1) % 16;
    return row < 0 ? row + 16 : row;
}

bool LLLookAction::isBomModel(int _Lv) const {
    return _Actions[static_cast<std::size_t>(RowOf(_Lv))].front() == LLLKAction::RANDOMBOM;
}

bool LLLookAction::Change(int _Lv, std::vector<LLLBox*>& _Box, int _MaxWidth, int _MaxHeight) {
    const auto& row = _Actions[static_cast<std::size_t>(RowOf(_Lv))];
    // As n runs on across levels, a level can start mid-row: with n at 6, a row of four starts at
    // its third action.
    const LLLKAction action = row[static_cast<std::size_t>(n) % row.size()];
    ++n;
    switch (action) {
        case LLLKAction::DOWN:
            return OnDown(_Box, _MaxWidth, _MaxHeight);
        case LLLKAction::UP:
            return OnUp(_Box, _MaxWidth, _MaxHeight);
        case LLLKAction::LEFT:
            return OnLeft(_Box, _MaxWidth, _MaxHeight);
        case LLLKAction::RIGHT:
            return OnRight(_Box, _MaxWidth, _MaxHeight);
        case LLLKAction::NONE:
        case LLLKAction::RANDOMBOM:
            break;
    }
    return false;
}

bool LLLookAction::OnDown(std::vector<LLLBox*>& _Box, int /*_MaxWidth*/, int _MaxHeight) const {
    // The lowest tiles must move first. With height 7, tiles at Y 2 and 5 end at 6 and 7; in the
    // opposite order the upper one would stop at 4.
    SortBy(_Box, _DownSelect);
    for (LLLBox* box : _Box) {
        while (box->Y + 1 <= _MaxHeight && !FindBox(_Box, box->X, box->Y + 1)) {
            box->Y += 1;
        }
    }
    // True for a board with tiles, even if none of them moved.
    return !_Box.empty();
}

bool LLLookAction::OnUp(std::vector<LLLBox*>& _Box, int /*_MaxWidth*/, int /*_MaxHeight*/) const {
    SortBy(_Box, _UpSelect);
    for (LLLBox* box : _Box) {
        while (box->Y - 1 >= 1 && !FindBox(_Box, box->X, box->Y - 1)) {
            box->Y -= 1;
        }
    }
    return !_Box.empty();
}

bool LLLookAction::OnLeft(std::vector<LLLBox*>& _Box, int /*_MaxWidth*/, int /*_MaxHeight*/) const {
    // The leftmost tiles settle first, so the later ones close up behind them.
    SortBy(_Box, _LeftSelect);
    for (LLLBox* box : _Box) {
        while (box->X - 1 >= 1 && !FindBox(_Box, box->X - 1, box->Y)) {
            box->X -= 1;
        }
    }
    return !_Box.empty();
}

bool LLLookAction::OnRight(std::vector<LLLBox*>& _Box, int _MaxWidth, int /*_MaxHeight*/) const {
    SortBy(_Box, _RightSelect);
    for (LLLBox* box : _Box) {
        while (box->X + 1 <= _MaxWidth && !FindBox(_Box, box->X + 1, box->Y)) {
            box->X += 1;
        }
    }
    return !_Box.empty();
}

bool LLLookAction::FindBox(const std::vector<LLLBox*>& _Box, int x, int y) {
    return std::any_of(_Box.begin(), _Box.end(),
                       [x, y](const LLLBox* box) { return box->X == x && box->Y == y; });
}

int LLLookAction::LeftSelect(const LLLBox* A, const LLLBox* B) {
    return Compare(ColumnKey(A), ColumnKey(B));
}

int LLLookAction::RightSelect(const LLLBox* A, const LLLBox* B) {
    return -LeftSelect(A, B);
}

int LLLookAction::UpSelect(const LLLBox* A, const LLLBox* B) {
    return Compare(RowKey(A), RowKey(B));
}

int LLLookAction::DownSelect(const LLLBox* A, const LLLBox* B) {
    return -UpSelect(A, B);
}
