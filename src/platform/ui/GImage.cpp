/*
 * Links the tween colour property to the image's tint, for reading and for writing, and passes
 * other properties to the base object.
 */
#include "platform/ui/GImage.h"

namespace ui {

void GImage::ApplyTweenValue(TweenPropType prop, const TweenValue& value) {
    if (prop == TweenPropType::Color) {
        color(value.color());
        return;
    }
    GObject::ApplyTweenValue(prop, value);
}

TweenValue GImage::ReadTweenValue(TweenPropType prop) const {
    if (prop == TweenPropType::Color)
        return TweenValue(color_);
    return GObject::ReadTweenValue(prop);
}

}  // namespace ui
