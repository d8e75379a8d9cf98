#pragma once

#include <string>

namespace render {

// The per-user folder where the game keeps the player's progress ($XDG_DATA_HOME/Pelmora on
// Linux, the app's private storage on Android), created if needed. Empty, with an error logged,
// when the system gives none.
std::string UserDataFolder();

}  // namespace render
