#pragma once

#include <string>

#include "app/AppShell.h"

namespace replay {

// A replay shown in a window, at the speed the player picks: space (or enter, or P) pauses and
// resumes, the right arrow steps one frame while paused, up and down double and halve the speed
// (x0.5 to x8), Tab and the left arrow seek 5 s of game time on and back, escape closes. A bar
// along the bottom shows where the playback is, its speed or that it is paused; a click or a drag
// on it seeks. Other touches on the window do nothing: the recording plays. A seek back plays the
// replay again from its start up to there, which takes a moment only for sessions of many minutes.
int WatchReplay(AppOptions options, const std::string& file);

}  // namespace replay
