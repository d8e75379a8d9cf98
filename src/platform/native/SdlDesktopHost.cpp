#include "platform/native/SdlDesktopHost.h"

#include <SDL.h>

#include "platform/engine/Application.h"

namespace native {

void SdlDesktopHost::OpenUrl(const std::string& url) {
    // SDL hands the address to the desktop's opener as one argument, never through a shell.
    if (SDL_OpenURL(url.c_str()) != 0) {
        throw NativeError(std::string("cannot open ") + url.substr(0, url.find(':')) +
                          " links: " + SDL_GetError());
    }
}

void SdlDesktopHost::ShowNotice(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, engine::Application::productName().c_str(),
                             text.c_str(), nullptr);
}

}  // namespace native
