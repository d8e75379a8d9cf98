/*
 * Resolves a url to a package picture and works out the rectangle it fills inside the loader.
 * Setting the url looks the item up and keeps it; contentRect then combines the item's size with
 * the current size, fill and alignment on each call, so it stores no result that could go stale.
 * Colour tweens are handled here and other properties go on to GObject.
 */
#include "platform/ui/GLoader.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/ui/UIPackage.h"

namespace ui {

void GLoader::url(const std::string& value) {
    // A url that found no picture is looked up again when set once more; one already shown returns
    // at once, even if the default package has changed since.
    if (value == url_ && (item_ || value.empty()))
        return;
    url_ = value;
    item_.reset();
    MarkDirty();
    if (!url_.empty()) {
        PackageItemPtr item = url_.starts_with("ui://") ? UIPackage::GetItemByURL(url_)
                                                        : UIPackage::GetItem(defaultPackage_, url_);
        if (item && item->type != PackageItemType::Image) {
            engine::Log::Error("ui: loader \"" + PathName() + "\": item \"" + url_ +
                               "\" is not a picture");
            item.reset();
        }
        item_ = std::move(item);
        if (item_ && autoSize_)
            SetSize(item_->size.x, item_->size.y);
    }
    UpdateGear(GearType::Icon);
}

void GLoader::autoSize(bool value) {
    autoSize_ = value;
    if (item_ && autoSize_)
        SetSize(item_->size.x, item_->size.y);
}

Rect GLoader::contentRect() const {
    // The divisions below need both sides of the picture above zero.
    if (!item_ || item_->size.x <= 0 || item_->size.y <= 0)
        return {0, 0, width(), height()};
    const float iw = item_->size.x;
    const float ih = item_->size.y;
    float sx = 1, sy = 1;
    switch (fill_) {
        case FillType::None:
            break;
        case FillType::Scale:
            sx = sy = std::min(width() / iw, height() / ih);
            break;
        case FillType::ScaleMatchHeight:
            sx = sy = height() / ih;
            break;
        case FillType::ScaleMatchWidth:
            sx = sy = width() / iw;
            break;
        case FillType::ScaleFree:
            sx = width() / iw;
            sy = height() / ih;
            break;
        case FillType::ScaleNoBorder:
            // A 100x100 picture in a 200x100 loader gets max(2, 1) = 2, so it is drawn 200x200
            // and, centred, starts at y = -50. Scale would take 1 and start at x = 50.
            sx = sy = std::max(width() / iw, height() / ih);
            break;
    }
    const float w = iw * sx;
    const float h = ih * sy;
    float x = 0, y = 0;
    if (align_ == AlignType::Center)
        x = (width() - w) / 2;
    if (align_ == AlignType::Right)
        x = width() - w;
    if (valign_ == VertAlignType::Middle)
        y = (height() - h) / 2;
    if (valign_ == VertAlignType::Bottom)
        y = height() - h;
    return {x, y, w, h};
}

void GLoader::ApplyTweenValue(TweenPropType prop, const TweenValue& value) {
    if (prop == TweenPropType::Color) {
        color(value.color());
        return;
    }
    GObject::ApplyTweenValue(prop, value);
}

TweenValue GLoader::ReadTweenValue(TweenPropType prop) const {
    if (prop == TweenPropType::Color)
        return TweenValue(color_);
    return GObject::ReadTweenValue(prop);
}

}  // namespace ui
