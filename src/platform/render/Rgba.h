#pragma once

#include "platform/ui/Types.h"

namespace render {

// The renderer draws the toolkit's colours as they are: straight (not premultiplied) 8-bit RGBA.
using Rgba = ui::Color;

}  // namespace render
