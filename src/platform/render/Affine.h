#pragma once

#include "platform/ui/Types.h"

namespace render {

// The renderer draws with the toolkit's transforms as they are.
using Affine = ui::Affine2D;

}  // namespace render
