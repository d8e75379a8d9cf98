#pragma once

// One-switch play. While its step is set (the accessibility option), the focus moves on by
// itself every step, as Tab would: through the buttons of the window on top, and on the board
// through its rows, their tiles and its buttons. The one switch chooses, as accept would: the
// accept key of a keyboard or a gamepad, or a touch anywhere on the screen (which then touches
// nothing else). A choice starts the wait for the next step again. Off, keys and touches are as
// ever.
namespace switch_scan {

// The game adds it once at start-up.
void InstallSwitchScan();

// The time between two checks of the wait, in seconds.
inline constexpr float kTick = 0.1f;

}  // namespace switch_scan
