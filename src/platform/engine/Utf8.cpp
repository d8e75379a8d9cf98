/*
 * Converts between UTF-8 bytes and code points, with all decoding done in Next. Next reports
 * malformed input through a flag as well as U+FFFD, because a text may contain a genuine,
 * well-formed U+FFFD. DecodeUtf8 ignores that flag, while IsValidUtf8 stops at the first failure.
 * ValidUtf8 rebuilds the text through DecodeUtf8 and AppendUtf8 only when that check fails.
 */
#include "platform/engine/Utf8.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes at pos as DecodeUtf8 does; `valid` says whether the bytes were well-formed.
char32_t Next(std::string_view s, std::size_t& pos, bool& valid) {
    valid = false;
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) {
        ++pos;
        valid = true;
        return lead;
    }
    // The number of continuation bytes, the lead's bits and the range the first continuation
    // byte must lie in: that range is what rules out overlong forms, surrogates and values past
    // U+10FFFF.
    std::size_t extra = 0;
    char32_t cp = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out, as they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
        // E0 followed by less than A0 would encode a value below U+0800; ED followed by more than
        // 9F would give a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
        // F0 followed by less than 90 would stay below U+10000; F4 followed by more than 8F would
        // pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        ++pos;
        return kReplacementCharacter;
    }
    // Counts the accepted bytes, lead included. The offending byte is not counted and is decoded
    // afresh: E2 82 41 gives one U+FFFD, then 'A'.
    std::size_t used = 1;
    for (std::size_t k = 1; k <= extra; ++k) {
        if (pos + k >= s.size()) {
            pos += used;
            return kReplacementCharacter;
        }
        const auto c = static_cast<unsigned char>(s[pos + k]);
        const bool fits = k == 1 ? (c >= low && c <= high) : IsContinuation(c);
        if (!fits) {
            pos += used;
            return kReplacementCharacter;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC (€).
        cp = (cp << 6) | (c & 0x3F);
        ++used;
    }
    pos += used;
    valid = true;
    return cp;
}

}  // namespace

char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    bool valid = false;
    return Next(s, pos, valid);
}

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    // An upper bound, as each code point uses at least one byte.
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        out.push_back(DecodeUtf8(s, pos));
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    bool valid = true;
    while (valid && pos < bytes.size()) {
        Next(bytes, pos, valid);
    }
    return valid;
}

std::string ValidUtf8(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + 8);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        AppendUtf8(out, DecodeUtf8(bytes, pos));
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Replaced before the length is chosen, so the replacement takes the three-byte branch as EF
    // BF BD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = kReplacementCharacter;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine
