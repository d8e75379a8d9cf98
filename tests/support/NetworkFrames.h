#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"

namespace testsupport {

// Runs 16 ms frames on the manual clock until `done` holds, letting real time pass between
// frames for the transfers; gives up after a generous real-time limit. Returns whether `done`
// held.
inline bool RunFramesUntil(engine::FrameLoop& loop, engine::ManualClock& clock,
                           const std::function<bool()>& done, int limitMs = 10'000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        loop.RunForMs(clock, 16, 16);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
