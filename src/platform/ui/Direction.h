#pragma once

namespace ui {

class GComponent;

// Right-to-left languages read a design mirrored: the component's "rtl" switch (page 1) moves its
// pieces, and its direct text children take the opposite side of the one they were designed with
// (kept in the text's data, so a list item shown again is not flipped back).
void ApplyDirection(GComponent* com, bool rtl);

}  // namespace ui
