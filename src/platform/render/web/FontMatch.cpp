// The browser has no font service: the page packs every font the game uses at its known path.
#include "platform/render/FontMatch.h"

namespace render {

std::string FontFileOfFamily(const std::string& /*family*/, bool /*bold*/) {
    return {};
}

}  // namespace render
