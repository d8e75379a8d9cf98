#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace render {

// What a picture file's header says about it, read before any decoder sees the bytes: a small
// file can claim a huge picture, and the decoder would allocate for the claim.
struct ImageHeader {
    enum class Format { None, Png, Jpeg };
    Format format = Format::None;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Colour components per pixel as stored (JPEG: 1, 3 or 4; PNG: after expansion to RGBA, 4).
    int components = 0;
    // A progressive JPEG keeps the coefficients of the whole picture while it decodes.
    bool progressive = false;
    // Why the header cannot be read, when format is None.
    std::string error;

    // An upper bound of the memory the decoder and the conversion to 32-bit pixels take for
    // this picture, in bytes.
    std::uint64_t DecodeBytes() const;
};

// Reads the header of a PNG or JPEG file held in memory.
ImageHeader ReadImageHeader(std::string_view bytes);

}  // namespace render
