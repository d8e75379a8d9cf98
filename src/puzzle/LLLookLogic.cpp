#include "puzzle/LLLookLogic.h"

#include "puzzle/LLLBox.h"

namespace {

// The largest board holds 84 tiles.
constexpr std::size_t kReservedTiles = 84;

}  // namespace

LLLookLogic::LLLookLogic() {
    _Box.reserve(kReservedTiles);
    _FindBox.reserve(kReservedTiles);
    pictures_.reserve(kReservedTiles);
}

void LLLookLogic::FillFindBox() {
    _FindBox.clear();
    for (LLLBox* box : _Box) {
        _FindBox.push_back(box);
    }
}

bool LLLookLogic::GetLinePoint(const LLLBox* boxA, const LLLBox* boxB, std::vector<Point*>& points,
                               bool isAstar) {
    FillFindBox();
    return _AStar.FindPath(_FindBox, boxA, boxB, _MaxWidth, _MaxHeight, points, isAstar);
}

bool LLLookLogic::DrawLine(std::vector<Point*>& points) {
    points.clear();
    const std::size_t count = _Box.size();
    if (count < 2) {
        return false;
    }
    // Every pair searches the same board, so the grid is laid out once and each search only
    // frees its two ends; the result is the one GetLinePoint gives for that pair.
    FillFindBox();
    _AStar.PrepareBoard(_FindBox, _MaxWidth, _MaxHeight);
    pictures_.clear();
    for (const LLLBox* box : _Box) {
        pictures_.push_back(box->_ImgIndex);
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const int picture = pictures_[i];
        for (std::size_t j = i + 1; j < count; ++j) {
            if (pictures_[j] == picture && _AStar.FindPreparedPath(_Box[i], _Box[j], points)) {
                return true;
            }
        }
    }
    points.clear();
    return false;
}
