#include "windows/ScreenSpace.h"

#include "app/AppParam.h"
#include "platform/ui/GRoot.h"

namespace screen {

ui::Vec2 Offset(const ui::GRoot& root, int fitHeight) {
    const float scale = root.scaleX() > 0 ? root.scaleX() : 1.f;
    return {root.width() * 0.5f, root.height() * 0.5f + static_cast<float>(fitHeight) / scale};
}

void UpdateOffset(const ui::GRoot& root) {
    AppParam::offxy = Offset(root, AppParam::FitHeight);
}

void PlaceAtOffset(ui::GObject& object, const ui::GRoot& root) {
    object.SetSize(root.width(), root.height());
    const ui::Vec2 topLeft =
        AppParam::offxy - ui::Vec2(object.width() * 0.5f, object.height() * 0.5f);
    if (object.pivotAsAnchor()) {
        object.SetXY(topLeft.x + object.pivotX() * object.width(),
                     topLeft.y + object.pivotY() * object.height());
    } else {
        object.SetXY(topLeft.x, topLeft.y);
    }
}

ui::Vec2 ScreenToLocal(ui::Vec2 global, const ui::GObject* in) {
    if (in == nullptr) {
        return ui::GRoot::inst().GlobalToLocal(global);
    }
    return in->GlobalToLocal(global);
}

}  // namespace screen
