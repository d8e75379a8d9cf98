/*
 * Turns a label's text and format into coloured runs, measures them and works out how large and
 * where the glyphs are drawn. The setters store their value and call Rebuild, which splits the
 * text into runs and hands over to Relayout to measure it and, in the auto-size modes, resize the
 * field. DrawnFontSize and InkRect then work from the stored textSize_ and the current box. The
 * text scale and the metrics both come from the root.
 */
#include "platform/ui/GTextField.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/GRoot.h"

namespace ui {

GTextField::GTextField() = default;

void GTextField::text(const std::string& value) {
    // While there are no runs an equal value still goes through, so a first empty text is measured
    // too.
    if (value == text_ && !runs_.empty())
        return;
    text_ = value;
    Rebuild();
    UpdateGear(GearType::Text);
}

void GTextField::format(const TextFormat& value) {
    format_ = value;
    Rebuild();
}

void GTextField::color(Color value) {
    if (value == format_.color)
        return;
    // The runs carry their own copy of the colour, so they have to be rebuilt although no glyph
    // moves.
    format_.color = value;
    Rebuild();
}

void GTextField::fontSize(float value) {
    format_.style.size = value;
    Rebuild();
}

void GTextField::markup(bool value) {
    markup_ = value;
    Rebuild();
}

void GTextField::singleLine(bool value) {
    singleLine_ = value;
    Rebuild();
}

void GTextField::autoSize(AutoSizeType value) {
    autoSize_ = value;
    Rebuild();
}

std::string GTextField::plainText() const {
    std::string out;
    for (const auto& r : runs_)
        out += r.text;
    return out;
}

void GTextField::Rebuild() {
    if (markup_) {
        runs_ = ParseColorMarkup(text_, format_.color);
    } else {
        runs_.clear();
        if (!text_.empty())
            runs_.push_back({text_, format_.color});
    }
    Relayout();
}

void GTextField::Relayout() {
    if (relayouting_)
        return;
    // Stays set while SetSize runs below, so that the size change it causes cannot start a second
    // layout.
    relayouting_ = true;
    MarkDirty();
    ITextMetrics& metrics = GRoot::inst().textMetrics();
    std::string plain = plainText();
    if (singleLine_) {
        for (char& c : plain) {
            if (c == '\n')
                c = ' ';
        }
    }
    // A field without a width yet, or whose width follows its text, is measured unwrapped, with 0
    // passed as the width.
    const bool wrap = !singleLine_ && autoSize_ != AutoSizeType::Both && width() > 0;
    textSize_ = metrics.Measure(plain, LaidOutStyle(), wrap ? width() : 0);
    if (autoSize_ == AutoSizeType::Both) {
        SetSize(textSize_.x, textSize_.y);
    } else if (autoSize_ == AutoSizeType::Height) {
        SetSize(width(), textSize_.y);
    }
    relayouting_ = false;
}

TextStyle GTextField::LaidOutStyle() const {
    TextStyle style = format_.style;
    const float designed = std::max(1.0f, std::round(style.size));
    // Faces that are already large (titles, big numbers) grow no further than kLargeText.
    const float grown = std::round(designed * GRoot::inst().textScale());
    // At scale 1.5 a 24 face becomes 36, a 30 face stops at 40 instead of 45, and a 48 face stays
    // 48. A scale below 1 changes nothing.
    style.size = std::max(designed, std::min(grown, kLargeText));
    return style;
}

float GTextField::DrawnFontSize() const {
    const float designed = std::max(1.0f, std::round(format_.style.size));
    const float size = LaidOutStyle().size;
    const bool shrinks = autoSize_ == AutoSizeType::Shrink;
    if (size == designed) {
        if (shrinks && textSize_.x > width() && width() > 0) {
            // Size 30 with text 200 wide in a box of 150 gives 22.5, drawn at 22.
            return std::max(6.0f, std::floor(size * width() / textSize_.x));
        }
        return size;
    }
    // Both and Height fit the box to the enlarged text, so there is nothing to shrink.
    if (!shrinks && autoSize_ != AutoSizeType::None) {
        return size;
    }
    // Larger text: the face grows as far as the box holds it and keeps a padding of 6 % of the
    // box's height on each side, but never draws smaller than it does at the designed size.
    const float natural = textSize_.x * designed / size;
    // The lower bound of the result: the size drawn at text scale 1, with the width there
    // estimated in proportion to the font size.
    float atDesign = designed;
    if (shrinks && natural > width() && width() > 0) {
        atDesign = std::max(6.0f, std::floor(designed * width() / natural));
    }
    // Designed 20, laid out at 30 and measuring 150 x 36 in a box of 120 x 40: the padding is 2.4,
    // the width allows 23 and the height 29, so 23 is drawn.
    float fitted = size;
    const float pad = 0.06f * height();
    const float roomX = width() - 2 * pad;
    const float roomY = height() - 2 * pad;
    if (textSize_.x > roomX && roomX > 0) {
        fitted = std::floor(size * roomX / textSize_.x);
    }
    if (textSize_.y > roomY && roomY > 0) {
        fitted = std::min(fitted, std::floor(size * roomY / textSize_.y));
    }
    return std::max(atDesign, fitted);
}

Rect GTextField::InkRect() const {
    if (text_.empty() || textSize_.x <= 0 || textSize_.y <= 0) {
        return {};
    }
    const TextStyle laidOut = LaidOutStyle();
    float k = DrawnFontSize() / laidOut.size;
    float w = textSize_.x * k;
    float h = textSize_.y * k;
    const bool shrunkWide = k < 1 && textSize_.x > width() && width() > 0;
    const bool wraps = !singleLine_ && autoSize_ != AutoSizeType::Both && width() > 0;
    ITextMetrics& metrics = GRoot::inst().textMetrics();
    const std::string plain = plainText();
    TextStyle measured = laidOut;
    float wrapWidth = wraps && k == 1 ? width() : 0;
    if (k < 1 && wraps && !shrunkWide) {
        // Shrunk to its height: the lines wrap again at the drawn size.
        measured.size = DrawnFontSize();
        const Vec2 size = metrics.Measure(plain, measured, width());
        w = size.x;
        h = size.y;
        wrapWidth = width();
        // The new measurement is already at the drawn size, so the glyph offsets below must not be
        // scaled again.
        k = 1;
    }
    // Text 140 wide centred in a field of 100 starts at -20.
    const float x = format_.align == AlignType::Center  ? (width() - w) / 2
                    : format_.align == AlignType::Right ? width() - w
                                                        : 0;
    const float y = format_.verticalAlign == VertAlignType::Middle   ? (height() - h) / 2
                    : format_.verticalAlign == VertAlignType::Bottom ? height() - h
                                                                     : 0;
    // The glyphs' own top and bottom inside the line boxes, measured as laid out.
    const Rect glyphs = metrics.Ink(plain, measured, wrapWidth);
    const float o = std::max(0.0f, format_.outline);
    return {x - o, y + glyphs.y * k - o, w + 2 * o, glyphs.height * k + 2 * o};
}

void GTextField::HandleSizeChanged() {
    // Only in this mode does the field's own size depend on its width, through the wrapped lines.
    if (!relayouting_ && autoSize_ == AutoSizeType::Height)
        Relayout();
}

void GTextField::ApplyTweenValue(TweenPropType prop, const TweenValue& value) {
    if (prop == TweenPropType::Color) {
        // Goes through the setter so that the runs take the new colour as well.
        color(value.color());
        return;
    }
    GObject::ApplyTweenValue(prop, value);
}

TweenValue GTextField::ReadTweenValue(TweenPropType prop) const {
    if (prop == TweenPropType::Color)
        return TweenValue(format_.color);
    return GObject::ReadTweenValue(prop);
}

}  // namespace ui
