#pragma once

#include <string>

namespace engine {
class FrameLoop;
}

// Plugs the task manager and the games service into the rest of the game: the home screen's red
// dot and leaderboard seams, the wallet's leaderboard, and the service's achievements, titles,
// screens and settings from the configuration. Unplug undoes it (the end of a run).
void PlugGameServices(engine::FrameLoop& loop, const std::string& dataDir);
void UnplugGameServices();
