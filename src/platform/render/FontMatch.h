#pragma once

#include <string>

namespace render {

// The file of a font family (its bold face when asked and there is one), found the platform's
// way: fontconfig on the desktop; in the browser the packed fonts sit at the known paths and
// there is nothing else to ask. Empty when the family has no file here.
std::string FontFileOfFamily(const std::string& family, bool bold);

}  // namespace render
