#include "puzzle/LLLookLogic.h"

#include "puzzle/LLLBox.h"

namespace {

// The largest board holds 84 tiles.
constexpr std::size_t kReservedTiles = 84;

}  // namespace

LLLookLogic::LLLookLogic() {
    _Box.reserve(kReservedTiles);
    _FindBox.reserve(kReservedTiles);
    nextSame_.reserve(kReservedTiles);
    pictureSlots_.reserve(2 * kReservedTiles);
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

void LLLookLogic::LinkSamePictures() {
    const std::size_t count = _Box.size();
    std::size_t slots = 64;
    while (slots < 2 * count) {
        slots *= 2;
    }
    pictureSlots_.assign(slots, {0, -1});
    nextSame_.assign(count, -1);
    // Walking the list backwards, each slot holds the earliest tile seen so far of its picture.
    for (std::size_t i = count; i-- > 0;) {
        const int picture = _Box[i]->_ImgIndex;
        std::size_t slot = (static_cast<std::uint32_t>(picture) * 2654435761u) & (slots - 1);
        while (pictureSlots_[slot].second != -1 && pictureSlots_[slot].first != picture) {
            slot = (slot + 1) & (slots - 1);
        }
        nextSame_[i] = pictureSlots_[slot].second;
        pictureSlots_[slot] = {picture, static_cast<int>(i)};
    }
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
    // Pairs are tried as a double loop over the list would meet them: by the earlier tile,
    // then by the later one.
    LinkSamePictures();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        for (int j = nextSame_[i]; j != -1; j = nextSame_[static_cast<std::size_t>(j)]) {
            if (_AStar.FindPreparedPath(_Box[i], _Box[static_cast<std::size_t>(j)], points)) {
                return true;
            }
        }
    }
    points.clear();
    return false;
}
