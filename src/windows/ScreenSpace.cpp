/*
 * Works out where windows and their pieces lie, in the root's own coordinates. UpdateOffset stores
 * the shared point AppParam::offxy; PlaceAtOffset and NotchShift read the stored value, so it has
 * to be computed before them and again after the root's size or the notch height changes.
 * BannerOverlap and Footprint walk a window's tree, one for its lowest control and the other for
 * the rectangle round what shows. KeepAboveBanner turns the first result into a move of the
 * window.
 */
#include "windows/ScreenSpace.h"

#include <algorithm>
#include <limits>

#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GList.h"
#include "platform/ui/GRoot.h"
#include "services/AppParam.h"

namespace screen {

ui::Vec2 Offset(const ui::GRoot& root, int fitHeight) {
    // A scale of zero or less counts as 1, which keeps the division below defined. For a root 1280
    // units high at scale 1.5, a notch of 60 pixels is 40 units, so y is 640 + 40 = 680.
    const float scale = root.scaleX() > 0 ? root.scaleX() : 1.f;
    return {root.width() * 0.5f, root.height() * 0.5f + static_cast<float>(fitHeight) / scale};
}

void UpdateOffset(const ui::GRoot& root) {
    AppParam::offxy = Offset(root, AppParam::FitHeight);
}

void PlaceAtOffset(ui::GObject& object, const ui::GRoot& root) {
    // The size is set first because the corner below is worked out from the object's own width and
    // height.
    object.SetSize(root.width(), root.height());
    const ui::Vec2 topLeft =
        AppParam::offxy - ui::Vec2(object.width() * 0.5f, object.height() * 0.5f);
    // With the pivot as anchor, x and y name the pivot point and not the top left corner. An
    // object 720 wide with its corner at 0 and pivot 0.5 is therefore set to x = 360.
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

namespace {

// The lowest bottom edge, in the root's coordinates, of the buttons and lists in object.
float LowestControl(const ui::GObject& object, const ui::GRoot& root) {
    // The smallest float is the neutral start for max. A window without buttons or lists keeps it,
    // so BannerOverlap comes out far below 0 and nothing is moved.
    float lowest = std::numeric_limits<float>::lowest();
    if (dynamic_cast<const ui::GButton*>(&object) != nullptr ||
        dynamic_cast<const ui::GList*>(&object) != nullptr) {
        // A button or list counts as a whole and its children are not searched. Its bottom edge
        // goes through global coordinates, so the placement of its parents is included.
        return root.GlobalToLocal(object.LocalToGlobal({0, object.height()})).y;
    }
    if (const auto* component = dynamic_cast<const ui::GComponent*>(&object)) {
        for (const auto& child : component->children()) {
            if (child->name() != "close_panel") {
                lowest = std::max(lowest, LowestControl(*child, root));
            }
        }
    }
    return lowest;
}

// Widens around to take in each visible piece below object. A hidden holder ends the walk for
// everything inside it.
void Gather(const ui::GObject& object, const ui::GObject& window, ui::Rect& around) {
    if (!object.visible()) {
        return;
    }
    const auto* component = dynamic_cast<const ui::GComponent*>(&object);
    if (component == nullptr || dynamic_cast<const ui::GButton*>(&object) != nullptr ||
        dynamic_cast<const ui::GList*>(&object) != nullptr) {
        const ui::Rect r = LaidOut(object, window);
        // A rectangle without width and height means nothing has been gathered yet, so the first
        // piece replaces it. Otherwise the union would stretch to the origin.
        if (around.width <= 0 && around.height <= 0) {
            around = r;
            return;
        }
        // Right and bottom are taken before x and y change, since they need the old origin.
        // Joining x 10, width 20 with x 25, width 30 gives right 55, x 10 and width 45.
        const float right = std::max(around.x + around.width, r.x + r.width);
        const float bottom = std::max(around.y + around.height, r.y + r.height);
        around.x = std::min(around.x, r.x);
        around.y = std::min(around.y, r.y);
        around.width = right - around.x;
        around.height = bottom - around.y;
        return;
    }
    // A holder may be as large as the screen: what it holds is what shows.
    for (const auto& child : component->children()) {
        if (child->name() != "close_panel") {
            Gather(*child, window, around);
        }
    }
}

}  // namespace

float BannerOverlap(const ui::GObject& window, const ui::GRoot& root) {
    // For a root 1280 high the limit is 1280 - 100 - 6 = 1174, so a button ending at 1200 gives
    // 26.
    return LowestControl(window, root) - (root.height() - kBannerBand - kBannerGap);
}

float NotchShift(const ui::GRoot& root) {
    return std::max(0.f, AppParam::offxy.y - root.height() * 0.5f);
}

void KeepAboveBanner(ui::GObject& window, const ui::GRoot& root) {
    // All the way: the dialog then lies as it does without a notch, centred on the screen as the
    // big banner of the pause and exit windows is.
    if (BannerOverlap(window, root) > 0) {
        // The move is the whole notch shift, not the overlap, and it is relative: a second call
        // while the controls still reach the band would lift the window again.
        window.y(window.y() - NotchShift(root));
    }
}

ui::Rect LaidOut(const ui::GObject& piece, const ui::GObject& window) {
    // The rectangle is taken in the window's own coordinates, so the window's scale does not
    // enter. Adding the window's top left corner, its position less the anchor, brings it into the
    // root's units.
    ui::Rect r = piece.TransformRect({0, 0, piece.width(), piece.height()}, &window);
    const float anchorX = window.pivotAsAnchor() ? window.pivotX() * window.width() : 0;
    const float anchorY = window.pivotAsAnchor() ? window.pivotY() * window.height() : 0;
    r.x += window.x() - anchorX;
    r.y += window.y() - anchorY;
    return r;
}

ui::Rect Footprint(const ui::GObject& window) {
    ui::Rect around;
    if (window.visible()) {
        Gather(window, window, around);
    }
    return around;
}

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: x 0, width
    // 10 beside x 10 gives false. An empty rectangle overlaps nothing.
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width &&
           b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace screen
