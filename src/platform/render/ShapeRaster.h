#pragma once

#include <cstddef>

#include "platform/render/Rgba.h"

struct SDL_Surface;

namespace render {

// How a shape's fill changes across it.
enum class GradientDir { None, Vertical, Horizontal };

struct ShapeSpec {
    int width = 0;  // pixels of the output
    int height = 0;
    float radius = 0;  // corner radius in pixels; half the short side makes a pill or circle
    bool ellipse = false;
    Rgba fill;
    Rgba fill2;  // the gradient's end colour
    GradientDir gradient = GradientDir::None;
    float borderWidth = 0;
    Rgba border;
    // A soft shadow instead of the shape: the outline blurred by this many pixels, in fill.
    float blur = 0;
    // A soft drop shadow under the shape, baked into the same picture (one copy per draw).
    float shadowBlur = 0;
    float shadowOffsetX = 0;
    float shadowOffsetY = 0;
    Rgba shadow{0, 0, 0, 0};
    // The share of the shape drawn, clockwise from twelve o'clock (1 the whole shape).
    float sweep = 1;
    // Pixels the picture reaches past the shape on each side.
    int Pad() const;
    bool operator==(const ShapeSpec& o) const = default;
};

// Hashes every field of a shape, for caches looked up by it each frame without a string.
struct ShapeSpecHash {
    std::size_t operator()(const ShapeSpec& s) const;
};

// Draws the shape into a new 32-bit straight-alpha surface with smooth edges (coverage from the
// signed distance to the outline). A shadow's surface is larger than the shape by the blur on each
// side. The caller frees the surface.
SDL_Surface* RasterizeShape(const ShapeSpec& desc);

}  // namespace render
