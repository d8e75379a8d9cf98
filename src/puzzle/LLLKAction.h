#pragma once

#include <cstdint>

// What a level does after each link.
enum class LLLKAction : std::int32_t {
    NONE = 0,
    RANDOMBOM = 1,
    DOWN = 2,
    UP = 3,
    LEFT = 4,
    RIGHT = 5,
};
