#pragma once

#include <cstdint>
#include <functional>

namespace ui {

class GObject;
class TweenManager;

// Interval timers and delayed calls of the toolkit, run with the tweens in the same pass. A timer
// bound to an owner stops for good when the owner is disposed.
class Timers {
  public:
    explicit Timers(TweenManager& manager) : manager_(manager) {}

    // Fires every interval seconds; repeat 0 fires until removed, n > 0 fires n times. A long frame
    // fires every interval it covers.
    std::uint64_t Add(float interval, int repeat, std::function<void()> callback,
                      GObject* owner = nullptr);
    std::uint64_t CallLater(float delay, std::function<void()> callback, GObject* owner = nullptr);
    void Remove(std::uint64_t id);
    bool Exists(std::uint64_t id) const;

  private:
    TweenManager& manager_;
};

}  // namespace ui
