#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>

namespace engine {

// The source of time for the frame loop, in whole microseconds from an arbitrary origin. The
// value never goes backwards. Whole microseconds keep 16 ms steps exact, which float seconds
// would not.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMicroseconds() const = 0;
};

// Real time from the steady clock. The desktop loop may plug in its own clock (SDL's performance
// counter) through the same interface.
class SteadyClock : public Clock {
  public:
    std::int64_t NowMicroseconds() const override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// Time that moves only when told to; tests and the automation interface use it so that every
// timing rule can be checked exactly.
class ManualClock : public Clock {
  public:
    explicit ManualClock(std::int64_t startMicroseconds = 0) : now_(startMicroseconds) {}

    std::int64_t NowMicroseconds() const override { return now_; }

    void AdvanceMicroseconds(std::int64_t us) { now_ += us > 0 ? us : 0; }
    void AdvanceMs(std::int64_t ms) { AdvanceMicroseconds(ms * 1000); }
    void AdvanceSeconds(double seconds) { AdvanceMicroseconds(std::llround(seconds * 1e6)); }

  private:
    std::int64_t now_;
};

}  // namespace engine
