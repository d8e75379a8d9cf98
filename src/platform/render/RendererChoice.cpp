/*
 * Picks an SDL renderer for a window and puts the pick into words. A driver hint is looked at
 * first, then the device nodes, and then the accelerated renderer is built, because the GL string
 * can be read only from a live context. If that string names a software rasteriser, the renderer
 * is destroyed and the software one takes its place. Where the software one cannot be made,
 * control returns to the accelerated path.
 */
#include "platform/render/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace render {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Draws into the window's own pixels. SDL would otherwise put those pixels on screen through a
// GL texture, loading the very driver the software renderer is meant to avoid.
SDL_Renderer* CreateSoftware(SDL_Window* window) {
    // Set before the renderer is created, so that it is in force when SDL first needs the window's
    // surface. It stays set on success.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        // Some video drivers (Wayland) show pixels only through a texture.
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    return renderer;
}

// The GL renderer string of a renderer built on GL, else empty.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Comparing six characters accepts "opengl" as well as "opengles2".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        SDL_strncmp(info.name, "opengl", 6) != 0) {
        return {};
    }
    // The renderer's context is current once it exists.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return {};
    }
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

std::string Name(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) {
        return "an unknown renderer";
    }
    return std::string("the ") + info.name + " renderer";
}

}  // namespace

bool NamesSoftwareRasterizer(std::string_view glRenderer) {
    // Drivers add details around the name, so a lower-case substring search is used: "llvmpipe
    // (LLVM, 256 bits)" matches "llvmpipe".
    const std::string name = Lower(glRenderer);
    for (const char* soft :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"}) {
        if (name.find(soft) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool HasGraphicsDevice(const std::string& devRoot) {
#ifdef __linux__
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing dri directory sets ec, which skips the loop without throwing.
    for (fs::directory_iterator it(fs::path(devRoot) / "dri", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // rfind with position 0 is a prefix test: "card0" and "renderD128" pass, "by-path" does
        // not.
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return fs::exists(fs::path(devRoot) / "nvidia0", ec) ||
           fs::exists(fs::path(devRoot) / "nvidiactl", ec);
#else
    (void)devRoot;
    return true;
#endif
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, std::string& description) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // An empty hint counts as no choice.
    const bool chosenByUser = asked != nullptr && *asked != '\0';
    if (!chosenByUser && !HasGraphicsDevice()) {
        if (SDL_Renderer* soft = CreateSoftware(window)) {
            description = "no graphics device: drawing with " + Name(soft);
            return soft;
        }
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        // Copied now, because the next SDL call may overwrite the error text.
        const std::string why = SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (renderer != nullptr) {
            description = "no accelerated renderer (" + why + "): drawing with " + Name(renderer);
        }
        return renderer;
    }
    const std::string gl = GlRendererName(renderer);
    if (!chosenByUser && NamesSoftwareRasterizer(gl)) {
        // SDL allows one renderer per window, so this one must go before another is created. The
        // string in gl is a copy and outlives it.
        SDL_DestroyRenderer(renderer);
        if (SDL_Renderer* soft = CreateSoftware(window)) {
            description = "GL draws in software (" + gl + "): drawing with " + Name(soft);
            return soft;
        }
        // Software failed too, so the accelerated renderer is rebuilt, slow as its driver may be.
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer == nullptr) {
            return nullptr;
        }
    }
    description = "drawing with " + Name(renderer) + (gl.empty() ? "" : " (" + gl + ")");
    return renderer;
}

}  // namespace render
