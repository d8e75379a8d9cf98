/*
 * Computes easing curves and translates their kinds to and from data names. Ease answers the two
 * ends itself and then picks a formula by kind, with the longer bounce and elastic curves in
 * helpers. The "in" forms of those two are the "out" forms run backwards, and their "in-out" forms
 * join both at half size. Name lookup in both directions walks one table.
 */
#include "platform/ui/Easing.h"

#include <cctype>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, split at about 0.364, 0.727 and 0.909. Each later branch
// shifts t to the middle of its arc and adds the arc's lowest value: t 0.5 becomes about -0.045,
// which gives 0.0156 + 0.75 = 0.7656.
float BounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine wave around 1 that fades as t grows. The formula alone would end near 1.0005 at t 1, so
// the upper guard makes the end exact.
float ElasticOut(float t) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    constexpr float period = 0.3f;
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * kPi) / period) + 1;
}

float ElasticIn(float t) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    return 1 - ElasticOut(1 - t);
}

struct Entry {
    EaseType type;
    const char* name;
};
// A new kind needs a row here as well as a case in Ease; without the row it cannot be parsed and
// EaseName calls it "linear".
constexpr Entry kNames[] = {
    {EaseType::Linear, "linear"},
    {EaseType::QuadIn, "quadIn"},
    {EaseType::QuadOut, "quadOut"},
    {EaseType::QuadInOut, "quadInOut"},
    {EaseType::CubicIn, "cubicIn"},
    {EaseType::CubicOut, "cubicOut"},
    {EaseType::CubicInOut, "cubicInOut"},
    {EaseType::BackIn, "backIn"},
    {EaseType::BackOut, "backOut"},
    {EaseType::BackInOut, "backInOut"},
    {EaseType::ElasticIn, "elasticIn"},
    {EaseType::ElasticOut, "elasticOut"},
    {EaseType::ElasticInOut, "elasticInOut"},
    {EaseType::BounceIn, "bounceIn"},
    {EaseType::BounceOut, "bounceOut"},
    {EaseType::BounceInOut, "bounceInOut"},
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

float Ease(EaseType type, float t) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    switch (type) {
        case EaseType::Linear:
            return t;
        case EaseType::QuadIn:
            return t * t;
        case EaseType::QuadOut:
            return t * (2 - t);
        case EaseType::QuadInOut:
            // Both halves give 0.5 at t 0.5, so the curve has no jump there.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case EaseType::CubicIn:
            return t * t * t;
        case EaseType::CubicOut: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case EaseType::CubicInOut: {
            if (t < 0.5f)
                return 4 * t * t * t;
            const float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case EaseType::BackIn:
            // Negative early on, which is the pull back: t 0.5 gives 0.25 * (1.351 - 1.702), about
            // -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case EaseType::BackOut: {
            const float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case EaseType::BackInOut: {
            // Each half is scaled by 0.5, so a larger constant is used to keep the overshoot
            // visible.
            constexpr float s = kBack * 1.525f;
            float u = t * 2;
            if (u < 1)
                return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case EaseType::ElasticIn:
            return ElasticIn(t);
        case EaseType::ElasticOut:
            return ElasticOut(t);
        case EaseType::ElasticInOut:
            // t is stretched so that each half runs a full curve: 0.75 becomes 0.5 of the "out"
            // part, whose result is halved and raised by 0.5.
            return t < 0.5f ? 0.5f * ElasticIn(t * 2) : 0.5f * ElasticOut(t * 2 - 1) + 0.5f;
        case EaseType::BounceIn:
            return 1 - BounceOut(1 - t);
        case EaseType::BounceOut:
            return BounceOut(t);
        case EaseType::BounceInOut:
            return t < 0.5f ? 0.5f * (1 - BounceOut(1 - t * 2))
                            : 0.5f * BounceOut(t * 2 - 1) + 0.5f;
    }
    // Reached only by a value that is none of the enumerators; it passes through as linear.
    return t;
}

std::optional<EaseType> ParseEase(std::string_view name) {
    for (const auto& e : kNames) {
        if (EqualsNoCase(name, e.name))
            return e.type;
    }
    return std::nullopt;
}

const char* EaseName(EaseType type) {
    for (const auto& e : kNames) {
        if (e.type == type)
            return e.name;
    }
    return "linear";
}

}  // namespace ui
