/*
 * Estimates the size of text without a font, from fixed proportions of the style's size. Measure
 * steps through the string with DecodeUtf8, adds up CharWidth for each code point and breaks lines
 * at newlines or at the width limit.
 */
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace ui {

// Needs pos inside s. Each path moves pos forward, so a caller's loop ends even on malformed
// input, which yields U+FFFD.
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(pos);
    int extra;
    char32_t cp;
    if (c < 0x80) {
        ++pos;
        return c;
    }
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // The sequence is cut off by the end of the string: the rest is consumed as one replacement
    // character.
    if (pos + extra >= s.size()) {
        pos = s.size();
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char n = byte(pos + i);
        if ((n & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence, so it is decoded afresh as a possible
            // start.
            pos += i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (n & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

float SimpleTextMetrics::CharWidth(char32_t cp, const TextStyle& style) {
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x1F000);
    const float factor = wide ? 1.0f : (style.bold ? 0.6f : 0.55f);
    return style.size * factor + style.letterSpacing;
}

Vec2 SimpleTextMetrics::Measure(std::string_view utf8, const TextStyle& style, float maxWidth) {
    const float lineHeight = style.size * 1.25f;
    float widest = 0;
    float line = 0;
    int lines = utf8.empty() ? 0 : 1;
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = DecodeUtf8(utf8, pos);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        const float w = CharWidth(cp, style);
        // Breaks between any two characters, not at words. At size 20 without letter spacing,
        // plain "abc" is 11 per letter; a limit of 30 leaves "ab" (22) and moves "c" down. The
        // line > 0 test keeps a character wider than the limit from leaving an empty line before
        // it.
        if (maxWidth > 0 && line > 0 && line + w > maxWidth) {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += w;
    }
    widest = std::max(widest, line);
    const float height = lines == 0
                             ? 0
                             : lineHeight * static_cast<float>(lines) +
                                   style.lineSpacing * static_cast<float>(std::max(0, lines - 1));
    return {widest, height};
}

}  // namespace ui
