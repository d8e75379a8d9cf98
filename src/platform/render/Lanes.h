#pragma once

// Eight 32-bit pixels a step in the compiler's vector types (SSE2 or wider, NEON or WebAssembly
// SIMD, whatever the target has), shared by the software blend loops.

#include <cstdint>
#include <cstring>

namespace render {

using Lanes [[gnu::vector_size(32)]] = std::uint32_t;
using ByteLanes [[gnu::vector_size(8)]] = std::uint8_t;

// Wide vectors go by reference: they are not passed by value across functions built for the
// baseline instruction set.
inline void LoadLanes(const std::uint32_t* p, Lanes& v) {
    std::memcpy(&v, p, sizeof v);
}
inline void StoreLanes(std::uint32_t* p, const Lanes& v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace render
