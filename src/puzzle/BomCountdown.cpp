/*
 * Picks the bomb tile of a drawn board and takes each step's time off it, until the tile leaves
 * play or its time falls below zero.
 */
#include "puzzle/BomCountdown.h"

#include <cmath>

#include "platform/engine/CheckedNumber.h"
#include "puzzle/LLLBox.h"

BomCountdown BomCountdown::Of(const std::vector<LLLBox*>& box) {
    LLLBox* found = nullptr;
    for (LLLBox* b : box) {
        if (b != nullptr && b->_BomTime > 0) {
            found = b;
        }
    }
    return BomCountdown(found);
}

BomCountdown::Step BomCountdown::Advance(double frameMs) {
    if (tile_ == nullptr) {
        return {};
    }
    // Tested before the time is reduced, so a tile that left play ends the countdown rather than
    // exploding.
    if (tile_->_maxtime == 0) {
        tile_ = nullptr;
        return {State::Ended, -1};
    }
    // A 16 ms frame may arrive as 15.999… ms through floating-point seconds; it still counts 16.
    const int elapsed = engine::ClampToInteger<int>(std::floor(frameMs + 1e-6), 0);
    tile_->_BomTime = engine::SaturatingSub(tile_->_BomTime, elapsed);
    if (tile_->_BomTime < 0) {
        return {State::Exploded, -1};
    }
    const int seconds = tile_->_BomTime / 1000;
    // With 10000 ms left seconds is 10 and no digit is due; 9999 ms gives 9, returned once.
    if (seconds <= 9 && seconds != shown_) {
        shown_ = seconds;
        return {State::Counting, seconds};
    }
    return {State::Counting, -1};
}
