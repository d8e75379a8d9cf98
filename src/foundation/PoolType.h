#pragma once

#include <cstdint>

// The pooled kinds. Each name is also the name of the class whose objects the kind's pool holds.
enum class PoolType : std::int32_t {
    LLLBox = 0,
    FlyEffect = 1,
    Firework = 2,
    Lipao = 3,
    BoxBom = 4,
    Bom = 5,
    DragEffect = 6,
    Star = 7,
    // The count of kinds, and the kind of a pool that was given none.
    Max = 8,
};

// "LLLBox", "FlyEffect", …; "Max" for Max and for values outside the enumeration.
const char* PoolTypeName(PoolType type);
