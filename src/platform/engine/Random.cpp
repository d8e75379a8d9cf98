#include "platform/engine/Random.h"

namespace engine {

// bound must not be 0. For 6, limit is 4294967292, a multiple of 6, so the four draws from there
// up are thrown away and drawn again.
std::uint32_t RandomGenerator::Below(std::uint32_t bound) {
    // Rejection keeps every value equally likely.
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % bound);
    std::uint32_t v = 0;
    do {
        v = static_cast<std::uint32_t>(engine_());
    } while (v >= limit);
    return v % bound;
}

void RandomGenerator::Reseed(std::uint64_t salt) {
    // SplitMix64's steps spread the draw and the salt over every bit of the new seed.
    std::uint64_t z = static_cast<std::uint64_t>(engine_()) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 31)) + salt;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    engine_.seed(static_cast<std::uint32_t>(z ^ (z >> 32)));
}

int RandomGenerator::Range(int min, int max) {
    if (min == max) {
        return min;
    }
    if (min < max) {
        // Subtracted in 64 bits because max - min can overflow an int; the largest span,
        // 4294967295, still fits.
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
    }
    // Range(5, 2) has span 3 and gives 2 + 1 plus 0 to 2, that is 3, 4 or 5.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max);
    return static_cast<int>(static_cast<std::int64_t>(max) + 1 + Below(span));
}

float RandomGenerator::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 includes both ends.
    const std::uint32_t bits = static_cast<std::uint32_t>(engine_()) >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float RandomGenerator::Range(float min, float max) {
    return min + (max - min) * Value();
}

RandomGenerator& Random::Shared() {
    static RandomGenerator generator;
    return generator;
}

RandomGenerator& Random::Cosmetic() {
    static RandomGenerator generator(0x9E3779B9u);
    return generator;
}

}  // namespace engine
