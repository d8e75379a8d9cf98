/*
 * Puts shared text on the desktop's clipboard through SDL; a refusal becomes a NativeError.
 */
#include <SDL.h>

#include "platform/native/SdlDesktopHost.h"

namespace native {

void SdlDesktopHost::SetClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        throw NativeError(std::string("the clipboard refused the text: ") + SDL_GetError());
    }
}

}  // namespace native
