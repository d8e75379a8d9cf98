/*
 * Offers scripts the "access" command, which reads the accessibility options and can change them.
 * A change runs in three stages: the current values are copied, the copies are overwritten member
 * by member from "set", and then the setters are called. Four options are handled here and the
 * other four go through the MoreAccess helpers. The answer is read back from the live options
 * after the setters have run.
 */
#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "app/automation/AccessMore.h"
#include "app/automation/Commands.h"
#include "foundation/AccessOptions.h"
#include "windows/SettingWnd.h"

namespace automation {

namespace {

// Reads the live options at each call, so it serves both the plain query and the answer after a
// change; AddMoreAccess writes its four keys into the same object.
nlohmann::json Options() {
    nlohmann::json options = {{"reduced_motion", access_options::ReducedMotion()},
                              {"clock", access_options::ClockName(access_options::Clock())},
                              {"text_scale", access_options::TextScale()},
                              {"speech", access_options::Speech()}};
    AddMoreAccess(options);
    return options;
}

}  // namespace

void RegisterAccessCommands(ScriptRunner& runner) {
    runner.Register(
        "access",
        [](const nlohmann::json& c) -> nlohmann::json {
            if (!c.contains("set")) {
                return Options();
            }
            const nlohmann::json& set = c["set"];
            if (!set.is_object()) {
                throw CommandError("\"set\" is an object of options");
            }
            // Checked whole before any is applied, so a bad command changes nothing.
            bool motion = access_options::ReducedMotion();
            // Starting from the present value means that a "set" without "clock" hands the setter
            // the pace already in force.
            access_options::ClockPace pace = access_options::Clock();
            int text = access_options::TextScale();
            MoreAccess more = CurrentMoreAccess();
            bool speech = access_options::Speech();
            for (const auto& [name, value] : set.items()) {
                if (name == "reduced_motion") {
                    if (!value.is_boolean()) {
                        throw CommandError("\"reduced_motion\" is true or false");
                    }
                    motion = value.get<bool>();
                } else if (name == "clock") {
                    if (!value.is_string() ||
                        !access_options::ParseClock(value.get<std::string>(), pace)) {
                        throw CommandError("\"clock\" is \"normal\", \"half\" or \"stopped\"");
                    }
                } else if (name == "text_scale") {
                    const auto& sizes = access_options::kTextScales;
                    // The integer test comes first because get<int> on a string would throw the
                    // JSON library's own error instead of a CommandError. 110 is an integer but
                    // not a listed size, so it is refused too.
                    if (!value.is_number_integer() ||
                        std::find(std::begin(sizes), std::end(sizes), value.get<int>()) ==
                            std::end(sizes)) {
                        throw CommandError("\"text_scale\" is 100, 125 or 150");
                    }
                    text = value.get<int>();
                } else if (name == "speech") {
                    if (!value.is_boolean()) {
                        throw CommandError("\"speech\" is true or false");
                    }
                    speech = value.get<bool>();
                } else if (!ReadMoreAccess(name, value, more)) {
                    // ReadMoreAccess gave false, so the name belongs to neither group; a bad value
                    // under a known name has already thrown its own message.
                    throw CommandError("no accessibility option \"" + name + "\"");
                }
            }
            access_options::ReducedMotion(motion);
            access_options::Clock(pace);
            ApplyMoreAccess(more);
            access_options::Speech(speech);
            // The text scale is set last and only when it differs, so {"speech": true} alone does
            // not call its setter.
            if (text != access_options::TextScale()) {
                access_options::TextScale(text);
            }
            // An open settings window shows the change at once, as after a tap.
            if (SettingWnd* settings = SettingWnd::Current()) {
                settings->ShowAccess();
            }
            return Options();
        },
        "{} the accessibility options: reduced_motion (bool), clock (\"normal\", \"half\", "
        "\"stopped\"), text_scale (100, 125, 150), speech (bool), high_contrast (bool), "
        "switch_seconds (0, 1, 2, 3, 5; 0 is off), music_volume and sound_volume (0 to 100 in "
        "steps of 10); {\"set\": {...}} changes the ones it names first");
}

}  // namespace automation
