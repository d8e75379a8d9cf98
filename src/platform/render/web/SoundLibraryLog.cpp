// The browser's audio has no ALSA under it: nothing to route, nothing ever held.
#include "platform/render/SoundLibraryLog.h"

namespace render {

void SoundLibraryLog::Route() {}

std::vector<std::string> SoundLibraryLog::Take(int& total) {
    total = 0;
    return {};
}

void SoundLibraryLog::Flush() {}

}  // namespace render
