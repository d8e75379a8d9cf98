#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ui {

class Gear;
class Transition;

// Readers of the package's animation members, kept apart from the component builder. Each
// returns the fault in words (empty when the member was sound) and applies what it could read.

// A gear's "tween": true or false, or { "duration": s, "ease": name, "delay": s }.
std::string ReadGearTween(const nlohmann::json& value, Gear& gear);
// A transition's "labels": { "name": time, ... } with times in seconds from its start.
std::string ReadTransitionLabels(const nlohmann::json& value, Transition& transition);

}  // namespace ui
