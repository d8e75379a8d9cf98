#include "platform/render/ImageHeader.h"

#include <cstring>

namespace render {

namespace {

std::uint32_t BigEndian(std::string_view b, std::size_t at, std::size_t bytes) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    }
    return v;
}

ImageHeader Refuse(std::string why) {
    ImageHeader h;
    h.error = std::move(why);
    return h;
}

// The signature, then the IHDR chunk first of all, as the format requires.
ImageHeader ReadPng(std::string_view b) {
    if (b.size() < 33 || b.substr(12, 4) != "IHDR" || BigEndian(b, 8, 4) != 13) {
        return Refuse("a PNG picture without its header chunk");
    }
    ImageHeader h;
    h.format = ImageHeader::Format::Png;
    h.width = BigEndian(b, 16, 4);
    h.height = BigEndian(b, 20, 4);
    h.components = 4;
    return h;
}

bool IsFrameMarker(unsigned char m) {
    // SOF0-SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the markers up to the frame header the way the decoder does: bytes between segments
// are skipped up to the next 0xFF, fill bytes 0xFF are skipped, FF 00 is no marker.
ImageHeader ReadJpeg(std::string_view b) {
    std::size_t at = 2;
    while (at < b.size()) {
        while (at < b.size() && static_cast<unsigned char>(b[at]) != 0xFF) {
            ++at;
        }
        while (at < b.size() && static_cast<unsigned char>(b[at]) == 0xFF) {
            ++at;
        }
        if (at >= b.size()) {
            break;
        }
        const auto marker = static_cast<unsigned char>(b[at++]);
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // no segment follows
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) {
            break;  // a picture, its end or its data before any frame header
        }
        if (at + 2 > b.size()) {
            break;
        }
        const std::uint32_t length = BigEndian(b, at, 2);
        if (length < 2 || at + length > b.size()) {
            break;
        }
        if (IsFrameMarker(marker)) {
            if (length < 8) {
                break;
            }
            ImageHeader h;
            h.format = ImageHeader::Format::Jpeg;
            h.height = BigEndian(b, at + 3, 2);
            h.width = BigEndian(b, at + 5, 2);
            h.components = static_cast<unsigned char>(b[at + 7]);
            h.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            return h;
        }
        at += length;
    }
    return Refuse("a JPEG picture without a frame header");
}

}  // namespace

std::uint64_t ImageHeader::DecodeBytes() const {
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height;
    const auto stored = static_cast<std::uint64_t>(components > 0 ? components : 4);
    // The decoded surface, its 32-bit copy and the texture's pixels; a progressive JPEG also
    // holds a 16-bit coefficient per pixel of every component, on sides rounded up to whole
    // blocks of up to 32 pixels.
    std::uint64_t bytes = pixels * (stored + 4 + 4);
    if (progressive) {
        const std::uint64_t padded = (static_cast<std::uint64_t>(width) + 31) * (height + 31ULL);
        bytes += padded * stored * 2;
    }
    return bytes;
}

ImageHeader ReadImageHeader(std::string_view bytes) {
    static constexpr char kPng[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) {
        return ReadPng(bytes);
    }
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
        return ReadJpeg(bytes);
    }
    return Refuse("not a PNG or JPEG picture");
}

}  // namespace render
