#pragma once

#include <memory>
#include <string>

#include "platform/render/Canvas.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace render {

// A software renderer drawing into a memory surface: screenshots and benchmarks without any
// display, with the same pixels on every machine (no GPU, no driver, no DPI).
class Offscreen {
  public:
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool ok() const { return canvas_ != nullptr; }
    Canvas& canvas() { return *canvas_; }
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Surface* surface() const { return surface_; }
    // Logs and returns false when the file cannot be written.
    bool SavePng(const std::string& path) const;
    // The pixel at (x, y) as 0xAARRGGBB.
    unsigned PixelAt(int x, int y) const;

  private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace render
