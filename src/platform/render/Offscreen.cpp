/*
 * Pairs an SDL surface with a software renderer and a Canvas over both, so drawing through the
 * canvas ends up in memory that can be saved or read back. Construction stops at the first failure
 * and leaves the canvas empty, which ok() reports, so check it before using canvas().
 */
#include "platform/render/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/Log.h"

namespace render {

// No alpha channel: a screen is opaque, and blending into it takes SDL's fast paths.
Offscreen::Offscreen(int width, int height)
    : width_(width),
      height_(height),
      surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888)) {
    if (surface_ == nullptr) {
        engine::Log::Error(std::string("Offscreen: cannot create the surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        engine::Log::Error(std::string("Offscreen: cannot create the software renderer: ") +
                           SDL_GetError());
        return;
    }
    canvas_ = std::make_unique<Canvas>(renderer_, surface_);
}

Offscreen::~Offscreen() {
    // Teardown runs in reverse of construction: the canvas uses the renderer, and the renderer
    // draws into the surface.
    canvas_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

bool Offscreen::SavePng(const std::string& path) const {
    if (surface_ == nullptr) {
        return false;
    }
    // The picture is opaque: a screen has no transparency.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
    if (rgb == nullptr || IMG_SavePNG(rgb, path.c_str()) != 0) {
        engine::Log::Error("Offscreen: cannot write " + path + ": " + IMG_GetError());
        SDL_FreeSurface(rgb);
        return false;
    }
    SDL_FreeSurface(rgb);
    return true;
}

unsigned Offscreen::PixelAt(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    // Rows are pitch bytes apart, which may exceed width * 4, so the row is found in bytes before
    // indexing whole pixels.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const Uint32*>(row)[x];
}

}  // namespace render
