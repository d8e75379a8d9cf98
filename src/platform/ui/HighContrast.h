#pragma once

#include "platform/ui/Types.h"

// The colours of the high-contrast look. Every text draws white with a black outline, at least
// kOutline wide, so its own edge is black whatever lies under it; every shape without a look of
// its own darkens to a fifth of its colour, so a text straight on it keeps more than 7:1 too; an
// outline lightens, so the shapes keep their edges on the dark.
namespace ui::high_contrast {

inline constexpr Color kText{255, 255, 255, 255};
inline constexpr Color kOutline{0, 0, 0, 255};
inline constexpr float kOutlineSize = 2;

// A fifth of each channel, the alpha kept.
Color Fill(Color c);
// Three quarters of the way to white, the alpha kept.
Color Line(Color c);
// The text colour of a run: white, its alpha kept.
Color Text(Color c);

// The contrast ratio of two opaque colours as the accessibility guidelines measure it, 1 to 21.
double Ratio(Color a, Color b);

}  // namespace ui::high_contrast
