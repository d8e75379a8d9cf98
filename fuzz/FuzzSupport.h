#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/Log.h"

namespace fuzzsupport {

// The fuzz input as text, bytes unchanged.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Reads a little-endian 32-bit number at offset; missing bytes count as zero.
inline std::int32_t Int32At(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (offset + i < size) {
            v |= static_cast<std::uint32_t>(data[offset + i]) << (8 * i);
        }
    }
    std::int32_t out = 0;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

// The log stays quiet: a fuzzer feeds bad input on purpose, and the messages would drown its own
// output. PELMORA_FUZZ_LOG=1 brings them back when a finding is replayed.
inline void QuietLog() {
    const char* verbose = std::getenv("PELMORA_FUZZ_LOG");
    engine::Log::SetEcho(verbose != nullptr && *verbose == '1');
}

// Stops the run as a finding: libFuzzer saves the input that got here.
[[noreturn]] inline void Finding(const char* what) {
    engine::Log::SetEcho(true);
    engine::Log::Error(std::string("fuzz finding: ") + what);
    std::abort();
}

}  // namespace fuzzsupport
