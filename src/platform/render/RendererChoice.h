#pragma once

#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace render {

// Whether a GL driver's renderer string names a rasteriser that runs on the processor (Mesa's
// llvmpipe, softpipe and swrast, SwiftShader, ...). Those cost a hundred megabytes of compiler and
// thread pools for what SDL's own software renderer draws as fast in a fraction of it.
bool NamesSoftwareRasterizer(std::string_view glRenderer);

// Whether the system offers a graphics device that a hardware GL driver could use: on Linux a DRI
// node (card or render node under devRoot/dri) or an NVIDIA device node. Elsewhere always true.
bool HasGraphicsDevice(const std::string& devRoot = "/dev");

// Creates the window's renderer, choosing for memory as well as speed: without a graphics device
// SDL's software renderer draws straight into the window; otherwise the accelerated one, unless
// its GL driver turns out to rasterise in software, which is then replaced by SDL's software
// renderer. A renderer asked for by name (SDL_RENDER_DRIVER) is left to SDL. `description` says
// what was chosen and why. None, with SDL's error, when no renderer can be made.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, std::string& description);

}  // namespace render
