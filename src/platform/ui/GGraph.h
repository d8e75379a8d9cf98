#pragma once

#include <optional>

#include "platform/ui/GObject.h"

namespace ui {

enum class ShapeType { Empty, Rect, RoundRect, Ellipse };
enum class GradientDirection { Vertical, Horizontal };

struct Gradient {
    Color to;  // the fill colour runs from the shape's fill colour to this one
    GradientDirection direction = GradientDirection::Vertical;
    bool operator==(const Gradient& o) const = default;
};

// A soft drop shadow under a shape: the shape's outline moved by the offset and blurred by the
// radius, in the colour (its alpha is the shadow's strength). Transparent means no shadow.
struct ShapeShadow {
    Color color{0, 0, 0, 0};
    float blur = 0;
    Vec2 offset;
    bool operator==(const ShapeShadow& o) const = default;
};

// How a shape draws in the high-contrast look, when it has a look of its own for it: one flat fill
// and an outline.
struct ContrastLook {
    Color fill;
    Color line;
    float lineSize = 0;
    bool operator==(const ContrastLook& o) const = default;
};

// A drawn shape: rectangle, rounded rectangle or ellipse, filled with a colour or a two-colour
// gradient, with an optional outline and drop shadow. An empty shape draws nothing but can still
// take touches.
class GGraph : public GObject {
  public:
    ObjectType type() const override { return ObjectType::Graph; }

    ShapeType shape() const { return shape_; }
    Color fillColor() const { return fill_; }
    Color lineColor() const { return lineColor_; }
    float lineSize() const { return lineSize_; }
    float cornerRadius() const { return radius_; }
    const std::optional<Gradient>& gradient() const { return gradient_; }
    const ShapeShadow& shadow() const { return shadow_; }
    Color shadowColor() const { return shadow_.color; }
    float shadowBlur() const { return shadow_.blur; }
    Vec2 shadowOffset() const { return shadow_.offset; }
    bool hasShadow() const { return shadow_.color.a > 0; }
    // The share of the shape drawn, clockwise from twelve o'clock: 1 the whole shape, 0 none
    // (a ring drawn with a sweep drains like a clock hand).
    float sweep() const { return sweep_; }
    void sweep(float value);
    // Its own look in high contrast; without one it darkens (see HighContrast.h).
    const std::optional<ContrastLook>& contrastLook() const { return contrastLook_; }
    void contrastLook(std::optional<ContrastLook> value) {
        contrastLook_ = value;
        MarkDirty();
    }

    void DrawRect(float lineSize, Color lineColor, Color fillColor);
    void DrawRoundRect(float cornerRadius, float lineSize, Color lineColor, Color fillColor);
    void DrawEllipse(float lineSize, Color lineColor, Color fillColor);
    void Clear() {
        shape_ = ShapeType::Empty;
        MarkDirty();
    }
    void fillColor(Color value) {
        if (!(value == fill_)) {
            fill_ = value;
            MarkDirty();
        }
    }
    void gradient(std::optional<Gradient> value) {
        gradient_ = value;
        MarkDirty();
    }
    void shadow(const ShapeShadow& value) {
        shadow_ = value;
        MarkDirty();
    }
    void shadowColor(Color value) {
        shadow_.color = value;
        MarkDirty();
    }
    void shadowBlur(float value) {
        shadow_.blur = value < 0 ? 0 : value;
        MarkDirty();
    }
    void shadowOffset(Vec2 value) {
        shadow_.offset = value;
        MarkDirty();
    }

    void ApplyTweenValue(TweenPropType prop, const TweenValue& value) override;
    TweenValue ReadTweenValue(TweenPropType prop) const override;

  private:
    ShapeType shape_ = ShapeType::Empty;
    Color fill_ = Color::White();
    Color lineColor_ = Color::Black();
    float lineSize_ = 0;
    float radius_ = 0;
    std::optional<Gradient> gradient_;
    ShapeShadow shadow_;
    float sweep_ = 1;
    std::optional<ContrastLook> contrastLook_;
};

}  // namespace ui
