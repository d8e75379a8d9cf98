#include "flow/TimerDelayedCalls.h"

#include <cmath>

#include "foundation/TimeMgr.h"

void TimerDelayedCalls::DelayedCall(float seconds, std::function<void()> act) {
    const int ms = static_cast<int>(std::lround(static_cast<double>(seconds) * 1000.0));
    // Owned by this object: calls still due when it goes are dropped uncalled.
    Tesk::Time::TimeMgr::AddInterEvent([act = std::move(act)](int, float) { act(); }, ms, 1,
                                       alive_);
}
