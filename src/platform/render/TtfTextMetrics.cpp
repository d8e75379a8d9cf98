/*
 * Measures plain text by laying it out with TextLayout and rounding the result up to whole pixels,
 * so the box is not narrower than the text.
 */
#include "platform/render/TtfTextMetrics.h"

#include <cmath>

#include "platform/render/TextLayout.h"

namespace render {

ui::Vec2 TtfTextMetrics::Measure(std::string_view utf8, const ui::TextStyle& style,
                                 float maxWidth) {
    TextStyle s;
    s.size = std::max(1, static_cast<int>(std::lround(style.size)));
    s.bold = style.bold;
    s.lineSpacing = style.lineSpacing;
    s.maxWidth = maxWidth > 0 ? maxWidth : 0;
    // Plain text: the toolkit strips markup before measuring.
    const TextBlock block = TextLayout::Layout({TextSpan{std::string(utf8), Rgba{}}}, s);
    // When wrapping, the width reported is that of the widest line, not the wrap width.
    const float width = s.maxWidth > 0 ? [&] {
        float w = 0;
        for (const auto& l : block.lines) {
            w = std::max(w, l.width);
        }
        return w;
    }()
                                       : block.width;
    return {std::ceil(width), std::ceil(block.height)};
}

}  // namespace render
