#include "puzzle/BomCountdown.h"

#include <cmath>

#include "foundation/AccessOptions.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/CheckedNumber.h"
#include "platform/engine/FrameLoop.h"
#include "puzzle/ILLLookWnd.h"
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

int BomCountdown::ElapsedMs(double frameMs) {
    // Rounded to whole microseconds first: a frame time carried in float or double seconds is
    // off by far less than that, so whole milliseconds come out whole.
    const double us = std::round(frameMs * 1000.0);
    return engine::ClampToInteger<int>(std::floor(us / 1000.0), 0);
}

double BomCountdown::FrameMs() {
    if (auto* timers = Tesk::Time::TimeMgr::Instance()) {
        return timers->Loop().deltaTimeMs();
    }
    return 16.0;
}

BomCountdown::Step BomCountdown::Advance(double frameMs) {
    if (tile_ == nullptr) {
        return {};
    }
    if (tile_->_maxtime == 0) {
        tile_ = nullptr;
        return {State::Ended, -1};
    }
    tile_->_BomTime = engine::SaturatingSub(tile_->_BomTime, ElapsedMs(frameMs));
    if (tile_->_BomTime < 0) {
        return {State::Exploded, -1};
    }
    const int seconds = tile_->_BomTime / 1000;
    if (seconds <= 9 && seconds != shown_) {
        shown_ = seconds;
        return {State::Counting, seconds};
    }
    return {State::Counting, -1};
}

BomCountdown::Step BomCountdown::CountDown(ILLLookWnd& wnd) {
    // A calmer clock slows the bomb's countdown with the level's.
    const Step step =
        Advance(access_options::ClockLoss(access_options::Clock(), ElapsedMs(FrameMs()), carry_));
    if (step.state == State::Ended) {
        wnd.SetDestroyBom();
    }
    return step;
}
