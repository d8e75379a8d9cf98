#include "foundation/AccessOptions.h"

#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"

namespace access_options {

bool ReducedMotion() {
    return PlayerPrefsMgr::GetInt(Keys::AccessMotion) == 1;
}

void ReducedMotion(bool on) {
    PlayerPrefsMgr::SetInt(Keys::AccessMotion, on ? 1 : 0);
}

ClockPace Clock() {
    // The declared read clamps a damaged value into the range of the three paces.
    return static_cast<ClockPace>(PlayerPrefsMgr::GetInt(Keys::AccessClock));
}

void Clock(ClockPace pace) {
    PlayerPrefsMgr::SetInt(Keys::AccessClock, static_cast<int>(pace));
}

std::string ClockName(ClockPace pace) {
    switch (pace) {
        case ClockPace::Half:
            return "half";
        case ClockPace::Stopped:
            return "stopped";
        case ClockPace::Normal:
            break;
    }
    return "normal";
}

bool ParseClock(const std::string& name, ClockPace& pace) {
    for (const ClockPace p : {ClockPace::Normal, ClockPace::Half, ClockPace::Stopped}) {
        if (ClockName(p) == name) {
            pace = p;
            return true;
        }
    }
    return false;
}

int ClockLoss(ClockPace pace, int tick, int& carry) {
    switch (pace) {
        case ClockPace::Stopped:
            return 0;
        case ClockPace::Half: {
            const int twice = tick + carry;
            carry = twice % 2;
            return twice / 2;
        }
        case ClockPace::Normal:
            break;
    }
    return tick;
}

}  // namespace access_options
