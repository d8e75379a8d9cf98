#pragma once

#include <string>

#include "platform/ui/GObject.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/PackageItem.h"

namespace ui {

// How a loader fits its picture into its rectangle.
enum class FillType { None, Scale, ScaleMatchHeight, ScaleMatchWidth, ScaleFree, ScaleNoBorder };

// Shows the package picture named by its url ("ui://Game/7_12" or a plain item name, looked up
// in the loader's own package). An unknown name logs one error and shows nothing.
class GLoader : public GObject {
  public:
    ObjectType type() const override { return ObjectType::Loader; }

    const std::string& url() const { return url_; }
    void url(const std::string& value);
    std::string icon() const override { return url_; }
    void icon(const std::string& value) override { url(value); }

    const PackageItemPtr& item() const { return item_; }
    // The package whose items plain names refer to.
    void defaultPackage(std::string name) { defaultPackage_ = std::move(name); }

    FillType fill() const { return fill_; }
    void fill(FillType value) {
        fill_ = value;
        MarkDirty();
    }
    AlignType align() const { return align_; }
    void align(AlignType value) {
        align_ = value;
        MarkDirty();
    }
    VertAlignType verticalAlign() const { return valign_; }
    void verticalAlign(VertAlignType value) {
        valign_ = value;
        MarkDirty();
    }
    Color color() const { return color_; }
    void color(Color value) {
        if (!(value == color_)) {
            color_ = value;
            MarkDirty();
        }
    }
    // Fit the loader's size to the picture when one is set.
    bool autoSize() const { return autoSize_; }
    void autoSize(bool value);

    // Where the picture is drawn, in local coordinates.
    Rect contentRect() const;

    void ApplyTweenValue(TweenPropType prop, const TweenValue& value) override;
    TweenValue ReadTweenValue(TweenPropType prop) const override;

  private:
    std::string url_;
    std::string defaultPackage_;
    PackageItemPtr item_;
    FillType fill_ = FillType::Scale;
    AlignType align_ = AlignType::Center;
    VertAlignType valign_ = VertAlignType::Middle;
    Color color_ = Color::White();
    bool autoSize_ = false;
};

}  // namespace ui
