/*
 * Lays text out with TextLayout and reports its size as a box, or the height its glyphs really
 * cover. Both methods first turn the toolkit's style into the same layout style, so they agree on
 * font size and wrapping. Ink takes its width, and its answer for text without visible glyphs,
 * from Measure, and asks the fonts only for the vertical extent.
 */
#include "platform/render/TtfTextMetrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Utf8.h"
#include "platform/render/TextLayout.h"

namespace render {

namespace {

// Font sizes become whole and at least 1: 15.5 gives 16 and 0.2 gives 1. A zero or negative
// maxWidth becomes 0, which Measure reads as no limit.
TextStyle LayoutStyle(const ui::TextStyle& style, float maxWidth) {
    TextStyle s;
    s.size = std::max(1, static_cast<int>(std::lround(style.size)));
    s.bold = style.bold;
    s.lineSpacing = style.lineSpacing;
    s.maxWidth = maxWidth > 0 ? maxWidth : 0;
    return s;
}

}  // namespace

ui::Rect TtfTextMetrics::Ink(std::string_view utf8, const ui::TextStyle& style, float maxWidth) {
    const TextStyle s = LayoutStyle(style, maxWidth);
    const ui::Vec2 box = Measure(utf8, style, maxWidth);
    const TextBlock block = TextLayout::Layout({TextSpan{std::string(utf8), Rgba{}}}, s);
    // Start the wrong way round, so that the first visible glyph sets both ends. If none does, top
    // stays greater than bottom and the whole box is returned.
    float top = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::lowest();
    for (const TextLine& line : block.lines) {
        const float baseline = line.top + line.baseline;
        for (const TextRun& run : line.runs) {
            if (run.face == Face::Emoji) {
                // A colour picture scaled to the line: about the font size, on the baseline.
                top = std::min(top, baseline - 0.9f * static_cast<float>(s.size));
                bottom = std::max(bottom, baseline + 0.15f * static_cast<float>(s.size));
                continue;
            }
            TTF_Font* font = FontLibrary::Shared().Get(run.face, s.size, s.bold);
            if (font == nullptr) {
                continue;
            }
            std::size_t pos = 0;
            while (pos < run.utf8.size()) {
                // Decoding moves pos on before any glyph is skipped, which is what lets the loop
                // end.
                const char32_t cp = engine::DecodeUtf8(run.utf8, pos);
                int minx = 0;
                int maxx = 0;
                int miny = 0;
                int maxy = 0;
                int advance = 0;
                if (cp == U' ' ||
                    TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy,
                                       &advance) != 0 ||
                    maxy <= miny) {
                    continue;
                }
                // Glyph metrics count upwards from the baseline, lines count downwards: with
                // baseline 20, maxy 12 and miny -3 the ink runs from 8 to 23.
                top = std::min(top, baseline - static_cast<float>(maxy));
                bottom = std::max(bottom, baseline - static_cast<float>(miny));
            }
        }
    }
    if (top > bottom) {
        return {0, 0, box.x, box.y};
    }
    return {0, top, box.x, bottom - top};
}

ui::Vec2 TtfTextMetrics::Measure(std::string_view utf8, const ui::TextStyle& style,
                                 float maxWidth) {
    const TextStyle s = LayoutStyle(style, maxWidth);
    // Plain text: the toolkit strips markup before measuring.
    const TextBlock block = TextLayout::Layout({TextSpan{std::string(utf8), Rgba{}}}, s);
    // Under a width limit the box shrinks to the widest line actually laid out.
    const float width = s.maxWidth > 0 ? [&] {
        float w = 0;
        for (const auto& l : block.lines) {
            w = std::max(w, l.width);
        }
        return w;
    }()
                                       : block.width;
    // Rounded up so that the box is never smaller than the text: 41.2 x 18.5 gives 42 x 19.
    return {std::ceil(width), std::ceil(block.height)};
}

}  // namespace render
