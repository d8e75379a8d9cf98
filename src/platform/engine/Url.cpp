/*
 * Percent-encodes text one byte at a time, so a multi-byte character becomes several %XX groups.
 */
#include "platform/engine/Url.h"

namespace engine {

std::string PercentEncode(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                                (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' ||
                                b == '~';
        // `keep` applies to ASCII only: bytes from 0x80 up are encoded whatever it holds, so "é"
        // (C3 A9) gives %C3%A9.
        if (unreserved || (b < 0x80 && keep.find(c) != std::string_view::npos)) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

}  // namespace engine
