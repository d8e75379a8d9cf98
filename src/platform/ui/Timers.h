#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/Repeat.h"

namespace ui {

class GObject;
class TweenManager;

// Interval timers and delayed calls of the toolkit, run with the tweens in the same pass.
//
// The ordinary form takes an owner: the timer ends for good, uncalled, when the owner is
// disposed, so a window's timers cannot outlive it. The Unbound form is for the few calls that
// must outlive any window (a sound due later); its callback must not reach into interface objects.
//
// repeat: n > 0 fires n times; engine::kRepeatForever fires until removed. Zero fires never and
// is reported. A long frame fires every interval it covers. Timers are not tweens: GTween::Kill of
// the owner leaves them alone (use Remove or RemoveOwnedBy).
class Timers {
  public:
    explicit Timers(TweenManager& manager) : manager_(manager) {}

    std::uint64_t Add(GObject& owner, float interval, int repeat, std::function<void()> callback);
    std::uint64_t CallLater(GObject& owner, float delay, std::function<void()> callback);
    std::uint64_t AddUnbound(float interval, int repeat, std::function<void()> callback);
    std::uint64_t CallLaterUnbound(float delay, std::function<void()> callback);

    void Remove(std::uint64_t id);
    bool Exists(std::uint64_t id) const;
    // Removes every timer the owner has; returns how many.
    int RemoveOwnedBy(const GObject& owner);

  private:
    std::uint64_t Start(GObject* owner, float interval, int repeat, std::function<void()> callback);

    TweenManager& manager_;
};

}  // namespace ui
