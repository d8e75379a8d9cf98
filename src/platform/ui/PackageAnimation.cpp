/*
 * Reads a gear's tween and a transition's labels from JSON and hands them to the Gear or
 * Transition. A value of the wrong overall shape is refused and leaves the target untouched.
 * Within a well-shaped object each bad member only adds to the fault text, while the sound ones
 * are still applied.
 */
#include "platform/ui/PackageAnimation.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/CheckedNumber.h"
#include "platform/ui/Gear.h"
#include "platform/ui/Transition.h"

namespace ui {

namespace {

// A number of seconds, at least 0, or nothing.
std::optional<float> Seconds(const nlohmann::json& v) {
    std::optional<float> s = engine::JsonFloat(v);
    if (!s || *s < 0)
        return std::nullopt;
    return s;
}

// Joins faults with "; ", with no separator before the first.
void Add(std::string& faults, const std::string& fault) {
    faults += (faults.empty() ? "" : "; ") + fault;
}

}  // namespace

std::string ReadGearTween(const nlohmann::json& value, Gear& gear) {
    if (value.is_boolean()) {
        gear.SetTween(value.get<bool>());
        return {};
    }
    if (!value.is_object())
        return "gear \"tween\" must be true, false or {duration, ease, delay}";
    // These defaults stand for members that are absent or faulty.
    float duration = Gear::kDefaultTweenDuration;
    float delay = 0;
    EaseType ease = EaseType::QuadOut;
    std::string fault;
    if (auto it = value.find("duration"); it != value.end()) {
        if (auto s = Seconds(*it)) {
            duration = *s;
        } else {
            Add(fault, "gear tween \"duration\" must be a number of seconds");
        }
    }
    if (auto it = value.find("delay"); it != value.end()) {
        if (auto s = Seconds(*it)) {
            delay = *s;
        } else {
            Add(fault, "gear tween \"delay\" must be a number of seconds");
        }
    }
    if (auto it = value.find("ease"); it != value.end()) {
        std::optional<EaseType> e =
            it->is_string() ? ParseEase(it->get<std::string>()) : std::nullopt;
        if (e) {
            ease = *e;
        } else {
            // A list or an object is named by its kind only: it may nest deeper than a message.
            Add(fault, "gear tween names an unknown easing " +
                           (it->is_primitive()
                                ? it->dump()
                                : std::string(it->is_array() ? "(a list)" : "(an object)")));
        }
    }
    // The tween is switched on even after a fault: {"duration": -1, "delay": 0.2} reports the
    // duration, then eases over the default 0.3 seconds after a 0.2 second delay.
    gear.SetTween(true, duration, ease, delay);
    return fault;
}

std::string ReadTransitionLabels(const nlohmann::json& value, Transition& transition) {
    if (!value.is_object())
        return "\"labels\" must map names to times";
    std::string fault;
    for (const auto& [name, time] : value.items()) {
        std::optional<float> t = Seconds(time);
        // A bad label is skipped and reported, and the loop goes on to the others. A time of 0 is
        // accepted.
        if (name.empty() || !t) {
            Add(fault, "label \"" + name + "\" needs a name and a time of at least 0");
            continue;
        }
        transition.AddLabel(name, *t);
    }
    return fault;
}

}  // namespace ui
