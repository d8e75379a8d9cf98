#pragma once

#include "app/replay/ReplayFormat.h"

class AppShell;

namespace replay {

// Hands one input to the running game the way the window does (touches, keys and pad buttons,
// focus, minimising, closing), so that a playback goes through the same steps as the play.
// Records that are not inputs are ignored.
// Returns whether a key was taken (other inputs: true).
bool ApplyInput(AppShell& shell, const Record& input);

}  // namespace replay
