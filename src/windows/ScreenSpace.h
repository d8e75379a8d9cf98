#pragma once

#include "platform/ui/Types.h"

namespace ui {
class GObject;
class GRoot;
}  // namespace ui

// The one convention for where things sit on screen, in the toolkit's terms.
//
// - Screen (global) coordinates are pixels of the screen; the root's own coordinates are design
//   units: screen pixels divided by the root's content scale. A notch height from the native
//   side (AppParam::FitHeight) is in screen pixels.
// - AppParam::offxy is a point in the root's coordinates: the middle of the root, moved down by
//   the notch in design units. Every window (and the splash) fills the root and has its middle
//   there, so a notch moves whole windows down and nothing of theirs hides under it.
// - A point a window records for later (the coin icon of the main window) is kept in screen
//   coordinates, so it stays right whichever window or layer later uses it.
// - An object or an effect placed for a screen point goes in its parent's local coordinates:
//   ScreenToLocal. Effects count their own lengths in effect units, which their scale turns into
//   the parent's local units (docs/effects.md); their position is a local point like any other.
//
// The offset is not added again to a point converted this way: the parent's own placement
// already carries it.
namespace screen {

// offxy for a root of this size and content scale and a notch of fitHeight screen pixels.
ui::Vec2 Offset(const ui::GRoot& root, int fitHeight);
// Computes AppParam::offxy from the root and AppParam::FitHeight.
void UpdateOffset(const ui::GRoot& root);
// Sizes object to the root and puts its middle at AppParam::offxy (whatever its pivot).
void PlaceAtOffset(ui::GObject& object, const ui::GRoot& root);
// A screen point in the local coordinates of in (the root's when in is null).
ui::Vec2 ScreenToLocal(ui::Vec2 global, const ui::GObject* in);

// The band along the root's bottom edge that the bottom banner strip covers, in design units,
// and the gap kept between it and a button above it.
inline constexpr float kBannerBand = 100.f;
inline constexpr float kBannerGap = 6.f;
// How far the lowest button or list of window (close_panel aside) reaches into the banner band
// and its gap, in the root's units; 0 or less when it stays above.
float BannerOverlap(const ui::GObject& window, const ui::GRoot& root);
// How far a notch has moved the windows down, in the root's units.
float NotchShift(const ui::GRoot& root);
// Moves a dialog placed at the offset whose buttons reach into the banner band back up by the
// notch's shift, to where it lies without a notch (where it stays when there is none).
void KeepAboveBanner(ui::GObject& window, const ui::GRoot& root);

// Where piece of window lies in the root's units once the window's opening animation is over
// (its scale at rest): the window's place plus the piece's rectangle in the window.
ui::Rect LaidOut(const ui::GObject& piece, const ui::GObject& window);
// The rectangle round the shown buttons, lists and pictures of window (close_panel aside), in the
// root's units as LaidOut gives them; empty when nothing shows. Taken before a window's opening
// animation moves its pieces, it is where the window will lie.
ui::Rect Footprint(const ui::GObject& window);
bool Overlap(const ui::Rect& a, const ui::Rect& b);

}  // namespace screen
