/*
 * Turns raw bytes into text fit for a URL in two independent ways, percent escapes and base64url
 * digits, each in one pass over the input and with no state kept between calls.
 */
#include "platform/engine/Url.h"

namespace engine {

std::string PercentEncode(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that b >> 4 stays within 0 to 15 as an index into kHex for bytes from 0x80
        // up.
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                                (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' ||
                                b == '~';
        // Bytes of a multi-byte character are escaped even when `keep` holds them: é (C3 A9)
        // becomes %C3%A9.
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

namespace engine {

std::string Base64UrlEncode(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const auto n = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i]) << 16 |
                                                  static_cast<std::uint8_t>(bytes[i + 1]) << 8 |
                                                  static_cast<std::uint8_t>(bytes[i + 2]));
        for (const int shift : {18, 12, 6, 0}) {
            out.push_back(kDigits[(n >> shift) & 63]);
        }
    }
    // One byte left gives two digits, two give three. A lone 'f' (0x66) becomes 0x660000, whose
    // top digits are 25 and 32: "Zg".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const auto n =
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i]) << 16 |
                                       (two ? static_cast<std::uint8_t>(bytes[i + 1]) << 8 : 0));
        out.push_back(kDigits[(n >> 18) & 63]);
        out.push_back(kDigits[(n >> 12) & 63]);
        if (two) {
            out.push_back(kDigits[(n >> 6) & 63]);
        }
    }
    return out;
}

}  // namespace engine
