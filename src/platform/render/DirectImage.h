#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace render {

// A picture kept in memory as runs of transparent, opaque and partly covered pixels, so that a
// software target can draw it at 1:1 by skipping, copying and blending whole runs. Cards and
// emoji are mostly opaque inside and clear outside; only their edges need blending.
class DirectImage {
  public:
    // From a 32-bit ARGB surface; none for any other layout.
    static std::shared_ptr<DirectImage> FromSurface(const SDL_Surface* surface);
    // Takes the pixels of another surface of that layout in place, keeping the buffers it has
    // (a picture that grows reserves a quarter more); false, and nothing changed, for any other.
    bool Refill(const SDL_Surface* surface);
    // Counts the refills: the image's address and revision together tell its pixels.
    std::uint32_t revision() const { return revision_; }

    int width() const { return width_; }
    int height() const { return height_; }
    // The ARGB pixels, row after row without gaps.
    const std::uint32_t* pixels() const { return pixels_.data(); }
    // Draws over an opaque XRGB8888 surface at (x, y), cut to the clip rectangle.
    void BlendOnto(SDL_Surface* target, int x, int y, int clipX, int clipY, int clipW,
                   int clipH) const;

    // Draws the picture stretched to outWidth by repeating its middle column: the caps of cap
    // pixels at each end stay as they are (wide bars from a narrow raster).
    void BlendStretchedOnto(SDL_Surface* target, int x, int y, int outWidth, int cap, int clipX,
                            int clipY, int clipW, int clipH) const;

  private:
    struct Run {
        std::uint16_t x0;
        std::uint16_t x1;
        bool opaque;
    };
    int width_ = 0;
    int height_ = 0;
    std::uint32_t revision_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rowStart_;  // first run of each row, plus one past the last
};

}  // namespace render
