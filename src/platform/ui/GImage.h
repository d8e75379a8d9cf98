#pragma once

#include "platform/ui/GObject.h"
#include "platform/ui/PackageItem.h"

namespace ui {

enum class FlipType { None, Horizontal, Vertical, Both };

// A fixed picture of a package, stretched to the object's size (nine-sliced when the item says
// so), tinted by its colour.
class GImage : public GObject {
  public:
    ObjectType type() const override { return ObjectType::Image; }

    const PackageItemPtr& item() const { return item_; }
    void item(PackageItemPtr value) {
        item_ = std::move(value);
        MarkDirty();
    }
    Color color() const { return color_; }
    void color(Color value) {
        if (!(value == color_)) {
            color_ = value;
            MarkDirty();
        }
    }
    FlipType flip() const { return flip_; }
    void flip(FlipType value) {
        flip_ = value;
        MarkDirty();
    }

    void ApplyTweenValue(TweenPropType prop, const TweenValue& value) override;
    TweenValue ReadTweenValue(TweenPropType prop) const override;

  private:
    PackageItemPtr item_;
    Color color_ = Color::White();
    FlipType flip_ = FlipType::None;
};

}  // namespace ui
