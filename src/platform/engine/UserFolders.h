#pragma once

#include <functional>
#include <string>

namespace engine {

// Where a played game keeps what is the player's, after the XDG base directories:
//   data    $XDG_DATA_HOME/pelmora    (~/.local/share/pelmora): progress, downloads, the queue
//                                      of reports
//   config  $XDG_CONFIG_HOME/pelmora  (~/.config/pelmora): the player's own config.json
//   state   $XDG_STATE_HOME/pelmora   (~/.local/state/pelmora): the log and the window's place
// A variable that is unset, empty or not an absolute path counts as unset, as the XDG rules say.
// Empty folders when neither the variable nor HOME gives one.
struct UserFolders {
    std::string data;
    std::string config;
    std::string state;

    // Reads the variables through `env` (getenv by default).
    using Env = std::function<const char*(const char* name)>;
    static UserFolders FromEnvironment(const Env& env = {});

    // Earlier builds kept everything in $XDG_DATA_HOME/Pelmora (config.json with the progress).
    // Moves that folder to `data` when `data` does not hold anything yet, and a config.json found
    // in the data folder to `config` when there is none there; each move is logged. When a move
    // fails the old folder is used where it is (`data` then names it), so nothing is ever lost;
    // when both folders hold something the new one is used and the old one is left untouched.
    // Then makes the three folders.
    void AdoptEarlierFolder(const std::string& legacyData);

    // The folder the earlier builds used, for these variables.
    static std::string LegacyDataFolder(const Env& env = {});
};

}  // namespace engine
