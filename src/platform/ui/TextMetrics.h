#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Types.h"

namespace ui {

struct TextStyle {
    std::string font;  // family name; empty for the default face
    float size = 24;
    bool bold = false;
    float letterSpacing = 0;
    float lineSpacing = 0;
};

// Measures text for layout (auto-sized text fields). The renderer plugs in its font metrics;
// the default estimate keeps headless layout stable and close enough for tests.
class ITextMetrics {
  public:
    virtual ~ITextMetrics() = default;
    // Width and height of the text (plain, without markup) wrapped at maxWidth when it is above 0.
    virtual Vec2 Measure(std::string_view utf8, const TextStyle& style, float maxWidth) = 0;
    // Where the glyphs' ink lies inside the measured box (the same text, style and wrap): its
    // width is the box's, its top and bottom are those of the tallest glyphs. Metrics that know
    // no glyphs answer the whole box.
    virtual Rect Ink(std::string_view utf8, const TextStyle& style, float maxWidth) {
        const Vec2 box = Measure(utf8, style, maxWidth);
        return {0, 0, box.x, box.y};
    }
};

// Each character is a fixed fraction of the font size: 0.55 for Latin-like scripts (0.6 bold),
// 1.0 for wide scripts (CJK, emoji); lines are 1.25 font sizes high plus the line spacing.
class SimpleTextMetrics final : public ITextMetrics {
  public:
    Vec2 Measure(std::string_view utf8, const TextStyle& style, float maxWidth) override;
    static float CharWidth(char32_t cp, const TextStyle& style);
};

}  // namespace ui
