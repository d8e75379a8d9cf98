/*
 * Estimates text size from code points alone: one pass adds up character widths, closes a line at
 * a newline or before the character that would pass maxWidth, and returns the widest line with the
 * height of all lines.
 */
#include "platform/ui/TextMetrics.h"

#include <algorithm>

#include "platform/engine/Utf8.h"

namespace ui {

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
        const char32_t cp = engine::DecodeUtf8(utf8, pos);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        const float w = CharWidth(cp, style);
        // Lines break between any two characters, not at words. line > 0 lets a character wider
        // than maxWidth stay on its line instead of opening empty ones. Wide characters of size 20
        // in a maxWidth of 50 reach 20, then 40, then start a new line.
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
