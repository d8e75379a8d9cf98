/*
 * Records a shape's outline, fill and sweep for later drawing and lets colour tweens drive the
 * fill; gradient, shadow and contrast look survive a change of shape.
 */
#include "platform/ui/GGraph.h"

namespace ui {

void GGraph::DrawRect(float lineSize, Color lineColor, Color fillColor) {
    shape_ = ShapeType::Rect;
    lineSize_ = lineSize;
    lineColor_ = lineColor;
    fill_ = fillColor;
    radius_ = 0;
    MarkDirty();
}

void GGraph::DrawRoundRect(float cornerRadius, float lineSize, Color lineColor, Color fillColor) {
    // DrawRect resets the radius and sets the shape to Rect, so both are assigned after it.
    DrawRect(lineSize, lineColor, fillColor);
    shape_ = ShapeType::RoundRect;
    radius_ = cornerRadius;
}

void GGraph::DrawEllipse(float lineSize, Color lineColor, Color fillColor) {
    DrawRect(lineSize, lineColor, fillColor);
    shape_ = ShapeType::Ellipse;
}

void GGraph::sweep(float value) {
    const float clamped = value < 0 ? 0 : value > 1 ? 1 : value;
    // At 1, a value of 1.5 clamps to 1 and marks nothing dirty.
    if (clamped != sweep_) {
        sweep_ = clamped;
        MarkDirty();
    }
}

void GGraph::ApplyTweenValue(TweenPropType prop, const TweenValue& value) {
    if (prop == TweenPropType::Color) {
        // Only the fill moves; a gradient's end colour stays.
        fillColor(value.color());
        return;
    }
    GObject::ApplyTweenValue(prop, value);
}

TweenValue GGraph::ReadTweenValue(TweenPropType prop) const {
    if (prop == TweenPropType::Color)
        return TweenValue(fill_);
    return GObject::ReadTweenValue(prop);
}

}  // namespace ui
