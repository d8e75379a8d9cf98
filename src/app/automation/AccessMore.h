#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace automation {

// The "access" command's more options: high_contrast (bool), switch_seconds (0, 1, 2, 3, 5),
// music_volume and sound_volume (0 to 100, in steps of 10).
struct MoreAccess {
    bool contrast = false;
    int switchSeconds = 0;
    int music = 100;
    int effects = 100;
};

MoreAccess CurrentMoreAccess();
// Reads one member of "set" into `more`: false when the name is none of these options; throws
// CommandError for a bad value.
bool ReadMoreAccess(const std::string& name, const nlohmann::json& value, MoreAccess& more);
void ApplyMoreAccess(const MoreAccess& more);
void AddMoreAccess(nlohmann::json& options);

}  // namespace automation
