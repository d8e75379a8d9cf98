#pragma once

#include "platform/ui/GComponent.h"

namespace ui {

enum class ProgressTitleType { Percent, ValueAndMax, Value, Max };

// A bar between min and max. Its child "bar" is stretched horizontally (or "bar_v" vertically) to
// the filled fraction of its designed size; its child "title" shows the value as titleType says.
// An empty range (max <= min) counts as nothing filled.
class GProgressBar : public GComponent {
  public:
    ObjectType type() const override { return ObjectType::ProgressBar; }

    double min() const { return min_; }
    double max() const { return max_; }
    double value() const { return value_; }
    void min(double v);
    void max(double v);
    void value(double v);
    ProgressTitleType titleType() const { return titleType_; }
    void titleType(ProgressTitleType t);
    bool reverse() const { return reverse_; }
    void reverse(bool r);
    // Filled part, 0..1.
    double fraction() const;

    // Tweens the value from the current one; the default easing is quadratic ease-out.
    TweenHandle TweenValue(double value, float duration);

    void ConstructExtension() override;
    // The bar's full length follows the component's size.
    void HandleSizeChanged() override;
    void ApplyTweenValue(TweenPropType prop, const ui::TweenValue& value) override;
    ui::TweenValue ReadTweenValue(TweenPropType prop) const override;

  private:
    void Update();

    double min_ = 0;
    double max_ = 100;
    double value_ = 50;
    ProgressTitleType titleType_ = ProgressTitleType::Percent;
    bool reverse_ = false;
    GObject* bar_ = nullptr;
    GObject* barV_ = nullptr;
    GObject* title_ = nullptr;
    Rect barRect_;
    Rect barVRect_;
    Vec2 designSize_;
};

}  // namespace ui
