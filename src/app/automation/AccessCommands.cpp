#include <nlohmann/json.hpp>
#include <string>

#include "app/automation/Commands.h"
#include "foundation/AccessOptions.h"
#include "windows/SettingWnd.h"

namespace automation {

namespace {

nlohmann::json Options() {
    return {{"reduced_motion", access_options::ReducedMotion()},
            {"clock", access_options::ClockName(access_options::Clock())}};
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
            access_options::ClockPace pace = access_options::Clock();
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
                } else {
                    throw CommandError("no accessibility option \"" + name + "\"");
                }
            }
            access_options::ReducedMotion(motion);
            access_options::Clock(pace);
            // An open settings window shows the change at once, as after a tap.
            if (SettingWnd* settings = SettingWnd::Current()) {
                settings->ShowAccess();
            }
            return Options();
        },
        "{} the accessibility options: reduced_motion (bool) and clock (\"normal\", \"half\", "
        "\"stopped\"); {\"set\": {...}} changes the ones it names first");
}

}  // namespace automation
