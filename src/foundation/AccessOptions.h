#pragma once

#include <string>

// The player's accessibility options. Each is stored and off by default, so the game plays as
// designed until the player asks; each is read where it applies, so a change takes effect at once.
namespace access_options {

// How fast the level clock runs.
enum class ClockPace { Normal = 0, Half = 1, Stopped = 2 };

// No shaking, particles or flights (what flies jumps to its place), short fades instead of
// slides. The game's timings and payments stay as they are.
bool ReducedMotion();
void ReducedMotion(bool on);

ClockPace Clock();
void Clock(ClockPace pace);
// "normal", "half" or "stopped"; ParseClock reads them back and answers false for anything else.
std::string ClockName(ClockPace pace);
bool ParseClock(const std::string& name, ClockPace& pace);

// The size of every interface text in percent of its design: 100, 125 or 150. Setting it lays the
// interface out again at once; ApplyTextScale does so for the stored size (at start).
int TextScale();
void TextScale(int percent);
void ApplyTextScale();
// The sizes the player chooses from, smallest first.
inline constexpr int kTextScales[] = {100, 125, 150};

// The milliseconds a level clock loses in a step of `tick` ms at that pace. `carry` keeps the
// half millisecond an odd step leaves, so half speed is exact over any run of steps.
int ClockLoss(ClockPace pace, int tick, int& carry);

// The game speaks what has the focus, the windows' titles, the urgent clock and the result.
bool Speech();
void Speech(bool on);

}  // namespace access_options
