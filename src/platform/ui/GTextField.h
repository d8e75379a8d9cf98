#pragma once

#include <string>
#include <vector>

#include "platform/ui/ColorMarkup.h"
#include "platform/ui/GObject.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

enum class AlignType { Left, Center, Right };
enum class VertAlignType { Top, Middle, Bottom };
// None keeps the size; Both fits the size to the text; Height keeps the width and fits the
// height; Shrink keeps the size and lets the renderer shrink the font to fit.
enum class AutoSizeType { None, Both, Height, Shrink };

struct TextFormat {
    TextStyle style;
    Color color = Color::Black();
    AlignType align = AlignType::Left;
    VertAlignType verticalAlign = VertAlignType::Top;
    Color outlineColor = Color::Black();
    float outline = 0;  // outline thickness in pixels, 0 for none
    Color shadowColor{0, 0, 0, 128};
    Vec2 shadowOffset;  // (0, 0) for none
    bool operator==(const TextFormat& o) const {
        return style.font == o.style.font && style.size == o.style.size &&
               style.bold == o.style.bold && style.letterSpacing == o.style.letterSpacing &&
               style.lineSpacing == o.style.lineSpacing && color == o.color && align == o.align &&
               verticalAlign == o.verticalAlign && outlineColor == o.outlineColor &&
               outline == o.outline && shadowColor == o.shadowColor &&
               shadowOffset == o.shadowOffset;
    }
};

// A text label. With markup on, [color=#rrggbb]...[/color] colours parts of the text; runs()
// always holds the text split into coloured runs for drawing.
class GTextField : public GObject {
  public:
    GTextField();

    ObjectType type() const override { return ObjectType::Text; }

    std::string text() const override { return text_; }
    void text(const std::string& value) override;

    const TextFormat& format() const { return format_; }
    void format(const TextFormat& value);
    Color color() const { return format_.color; }
    void color(Color value);
    float fontSize() const { return format_.style.size; }
    void fontSize(float value);

    bool markup() const { return markup_; }
    void markup(bool value);
    bool singleLine() const { return singleLine_; }
    void singleLine(bool value);
    AutoSizeType autoSize() const { return autoSize_; }
    void autoSize(AutoSizeType value);

    const std::vector<TextRun>& runs() const { return runs_; }
    // The text without markup, as drawn.
    std::string plainText() const;
    // Size of the text as measured by the root's text metrics.
    Vec2 textSize() const { return textSize_; }
    // Re-measures, e.g. after the renderer replaced the text metrics.
    void Relayout();
    // The whole-pixel font size the text is drawn at. At the designed text scale a Shrink field's
    // font gets smaller until the text fits its width (never below 6 pixels). With larger text a
    // fixed or Shrink field's face grows as far as its box holds the text with a padding of 6 %
    // of the box's height on each side, and never draws smaller than at the designed scale.
    float DrawnFontSize() const;
    // The style the text is measured in: the format's, at the root's text scale (a face grows to
    // kLargeText at most, or stays as designed when it is larger).
    TextStyle LaidOutStyle() const;
    static constexpr float kLargeText = 40;
    // Where the laid-out text lies in the field, in its own pixels: the measured size at the
    // drawn font size, placed by the alignments (overflowing to both sides when centred), grown
    // by the outline. Empty for an empty text.
    Rect InkRect() const;

    void ApplyTweenValue(TweenPropType prop, const TweenValue& value) override;
    TweenValue ReadTweenValue(TweenPropType prop) const override;

  protected:
    void HandleSizeChanged() override;

  private:
    void Rebuild();

    std::string text_;
    TextFormat format_;
    bool markup_ = false;
    bool singleLine_ = false;
    bool relayouting_ = false;
    AutoSizeType autoSize_ = AutoSizeType::None;
    std::vector<TextRun> runs_;
    Vec2 textSize_;
};

// A text field with colour markup on from the start.
class GRichTextField : public GTextField {
  public:
    GRichTextField() { markup(true); }
    ObjectType type() const override { return ObjectType::RichText; }
};

}  // namespace ui
