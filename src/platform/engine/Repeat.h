#pragma once

namespace engine {

// The one value that means "repeat without end" for every repeat or loop count of the game and
// the toolkit: tween repeats, animation rounds, toolkit timers and the timer manager's loops.
// Zero never means "forever" anywhere.
inline constexpr int kRepeatForever = -1;

}  // namespace engine
