#include "platform/ui/GTextField.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/GRoot.h"

namespace ui {

GTextField::GTextField() = default;

void GTextField::text(const std::string& value) {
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
    const bool wrap = !singleLine_ && autoSize_ != AutoSizeType::Both && width() > 0;
    textSize_ = metrics.Measure(plain, format_.style, wrap ? width() : 0);
    if (autoSize_ == AutoSizeType::Both) {
        SetSize(textSize_.x, textSize_.y);
    } else if (autoSize_ == AutoSizeType::Height) {
        SetSize(width(), textSize_.y);
    }
    relayouting_ = false;
}

float GTextField::DrawnFontSize() const {
    float size = std::max(1.0f, std::round(format_.style.size));
    if (autoSize_ == AutoSizeType::Shrink && textSize_.x > width() && width() > 0) {
        size = std::max(6.0f, std::floor(size * width() / textSize_.x));
    }
    return size;
}

Rect GTextField::InkRect() const {
    if (text_.empty() || textSize_.x <= 0 || textSize_.y <= 0) {
        return {};
    }
    const float k = DrawnFontSize() / std::max(1.0f, std::round(format_.style.size));
    const float w = textSize_.x * k;
    const float h = textSize_.y * k;
    const float x = format_.align == AlignType::Center  ? (width() - w) / 2
                    : format_.align == AlignType::Right ? width() - w
                                                        : 0;
    const float y = format_.verticalAlign == VertAlignType::Middle   ? (height() - h) / 2
                    : format_.verticalAlign == VertAlignType::Bottom ? height() - h
                                                                     : 0;
    // The glyphs' own top and bottom inside the line boxes, measured as laid out.
    const bool wrap = !singleLine_ && autoSize_ != AutoSizeType::Both && width() > 0 && k == 1;
    const Rect glyphs =
        GRoot::inst().textMetrics().Ink(plainText(), format_.style, wrap ? width() : 0);
    const float o = std::max(0.0f, format_.outline);
    return {x - o, y + glyphs.y * k - o, w + 2 * o, glyphs.height * k + 2 * o};
}

void GTextField::HandleSizeChanged() {
    if (!relayouting_ && autoSize_ == AutoSizeType::Height)
        Relayout();
}

void GTextField::ApplyTweenValue(TweenPropType prop, const TweenValue& value) {
    if (prop == TweenPropType::Color) {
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
