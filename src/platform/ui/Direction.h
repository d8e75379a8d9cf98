#pragma once

namespace ui {

class GComponent;

// Right-to-left languages read a design mirrored: the component's "rtl" switch (page 1) moves its
// pieces, and its direct text children take the opposite side of the one they were designed with
// (kept in the text's data, so a list item shown again is not flipped back).
//
// A component whose pieces already move with one of its own switches (a button's pieces sink on
// its "down" page) cannot also place them with an "rtl" switch: it has a "mirror" switch instead
// (pages "ltr" and "rtl", no gears). Its direct children are then mirrored across its width,
// every page of their position gears with them, so a pressed row sinks where it is drawn. The
// switch records the side they are on: applying the same direction twice moves nothing.
void ApplyDirection(GComponent* com, bool rtl);

}  // namespace ui
