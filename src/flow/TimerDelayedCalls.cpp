#include "flow/TimerDelayedCalls.h"

#include <cmath>

#include "foundation/TimeMgr.h"

void TimerDelayedCalls::DelayedCall(float seconds, std::function<void()> act) {
    const int ms = static_cast<int>(std::lround(static_cast<double>(seconds) * 1000.0));
    std::weak_ptr<int> alive = alive_;
    Tesk::Time::TimeMgr::AddInterEvent(
        [alive, act = std::move(act)](int, float) {
            if (!alive.expired()) {
                act();
            }
        },
        ms, 1);
}
