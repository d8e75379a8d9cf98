/*
 * Reports the microseconds since the object was built, by scaling SDL's counter by its frequency.
 */
#include "platform/render/PerformanceClock.h"

#include <SDL.h>

namespace render {

PerformanceClock::PerformanceClock()
    : frequency_(SDL_GetPerformanceFrequency()), origin_(SDL_GetPerformanceCounter()) {}

std::int64_t PerformanceClock::NowMicroseconds() const {
    const std::uint64_t ticks = SDL_GetPerformanceCounter() - origin_;
    // Split to avoid overflowing 64 bits with high-frequency counters.
    const std::uint64_t whole = ticks / frequency_;
    const std::uint64_t rest = ticks % frequency_;
    // At 10000000 ticks a second, 25000000 ticks split into 2 and 5000000, giving 2500000.
    return static_cast<std::int64_t>(whole * 1000000u + rest * 1000000u / frequency_);
}

}  // namespace render
