/*
 * Handles the four options of the "access" command that are kept in access_play. A MoreAccess
 * value carries them between the steps: CurrentMoreAccess fills it from the live options,
 * ReadMoreAccess overwrites single fields from script input, and ApplyMoreAccess hands the result
 * to the setters. Reading input changes no live option, so a caller can still give up after an
 * error.
 */
#include "app/automation/AccessMore.h"

#include <algorithm>
#include <iterator>

#include "app/automation/ScriptRunner.h"
#include "foundation/AccessPlay.h"

namespace automation {

namespace {

int Volume(const std::string& name, const nlohmann::json& value) {
    // The type is tested first, since get<int> on a string throws the JSON library's own error.
    // With a step of 10, 35 leaves a remainder of 5 and is refused, while 0 and 100 pass.
    if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 100 ||
        value.get<int>() % access_play::kVolumeStep != 0) {
        throw CommandError("\"" + name + "\" is 0 to 100 in steps of 10");
    }
    return value.get<int>();
}

}  // namespace

MoreAccess CurrentMoreAccess() {
    // Filled by position, so the order must match the fields of MoreAccess; swapping the two
    // volumes would still compile.
    return {access_play::HighContrast(), access_play::SwitchSeconds(), access_play::MusicVolume(),
            access_play::EffectsVolume()};
}

bool ReadMoreAccess(const std::string& name, const nlohmann::json& value, MoreAccess& more) {
    if (name == "high_contrast") {
        if (!value.is_boolean()) {
            throw CommandError("\"high_contrast\" is true or false");
        }
        more.contrast = value.get<bool>();
    } else if (name == "switch_seconds") {
        const auto& steps = access_play::kSwitchSteps;
        if (!value.is_number_integer() ||
            std::find(std::begin(steps), std::end(steps), value.get<int>()) == std::end(steps)) {
            throw CommandError("\"switch_seconds\" is 0, 1, 2, 3 or 5");
        }
        more.switchSeconds = value.get<int>();
    } else if (name == "music_volume") {
        more.music = Volume(name, value);
    } else if (name == "sound_volume") {
        more.effects = Volume(name, value);
    } else {
        return false;
    }
    return true;
}

void ApplyMoreAccess(const MoreAccess& more) {
    // The contrast setter is called only on a real change; the three below get their value each
    // time, changed or not.
    if (more.contrast != access_play::HighContrast()) {
        access_play::HighContrast(more.contrast);
    }
    access_play::SwitchSeconds(more.switchSeconds);
    access_play::MusicVolume(more.music);
    access_play::EffectsVolume(more.effects);
}

void AddMoreAccess(nlohmann::json& options) {
    const MoreAccess more = CurrentMoreAccess();
    options["high_contrast"] = more.contrast;
    options["switch_seconds"] = more.switchSeconds;
    options["music_volume"] = more.music;
    options["sound_volume"] = more.effects;
}

}  // namespace automation
