#pragma once

#include <cstdint>

#include "platform/engine/Clock.h"

namespace render {

// Real time from SDL's performance counter, for the windowed frame loop.
class PerformanceClock : public engine::Clock {
  public:
    PerformanceClock();
    std::int64_t NowMicroseconds() const override;

  private:
    std::uint64_t frequency_;
    std::uint64_t origin_;
};

}  // namespace render
