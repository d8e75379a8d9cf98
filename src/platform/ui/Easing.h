#pragma once

#include <optional>
#include <string_view>

namespace ui {

enum class EaseType {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// Maps progress t in [0, 1] to eased progress; 0 and 1 map to themselves for every kind (back and
// elastic overshoot in between).
float Ease(EaseType type, float t);

// Data names: "linear", "quadIn", "quadOut", ... "bounceInOut" (case-insensitive).
std::optional<EaseType> ParseEase(std::string_view name);
const char* EaseName(EaseType type);

}  // namespace ui
