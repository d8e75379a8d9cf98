#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Types.h"

namespace ui {
class GComponent;
}

// The tutorial's pointing finger: one for the process, made on first use from "Guide" of the
// package "Game" as a child of the interface root, untouchable, with its tip at its origin.
class Yindao {
  public:
    // Shows the finger tapping at start (root coordinates); callback, if any, runs when done.
    // JustOnlyUse marks the tap as the idle finger's (it sets _Touching while it runs).
    static void OnTouch(ui::Vec2 start, const std::function<void()>& callback, bool JustOnlyUse);
    // Ends the finger's animation, completing every step of it, and parks it off screen.
    static void Stop();

    // The finger while it exists, else none.
    static ui::GComponent* _Yindao();
    // True while a tap animation of the idle finger runs.
    static bool _Touching;

    // Where the finger waits while it is not showing.
    static constexpr float kParked = -5000;

    // Forgets the finger (the root that owned it is gone).
    static void Reset();

  private:
    static ui::GComponent* finger_;
    static std::weak_ptr<void> fingerLife_;
};
