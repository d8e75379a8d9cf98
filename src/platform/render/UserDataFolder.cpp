/*
 * Wraps SDL_GetPrefPath, copying the path into a string so that SDL's buffer can be freed here and
 * callers own nothing of SDL's.
 */
#include "platform/render/UserDataFolder.h"

#include <SDL.h>

#include "platform/engine/Log.h"

namespace render {

std::string UserDataFolder() {
    char* path = SDL_GetPrefPath("", "Pelmora");
    if (path == nullptr) {
        engine::Log::Error(std::string("No folder for the player's progress: ") + SDL_GetError());
        return {};
    }
    std::string out(path);
    SDL_free(path);
    return out;
}

}  // namespace render
