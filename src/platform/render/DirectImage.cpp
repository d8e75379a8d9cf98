#include "platform/render/DirectImage.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/render/Lanes.h"

namespace render {

namespace {

// Blends the source pixel over the destination by the source's alpha, two channels at a time as
// in the classic software blitters; the result is opaque (its alpha byte is zero, as the window's
// surface has no alpha).
inline std::uint32_t BlendOver(std::uint32_t s, std::uint32_t d) {
    // The subtractions may wrap below zero; unsigned arithmetic and the final masks bring the
    // result back. Blue 64 at alpha 128 over blue 192 gives 192 - 64 = 128. Shifting by 8 divides
    // by 256, so alpha 255 over black turns 255 into 254, which is why callers copy opaque pixels
    // instead of blending them.
    const std::uint32_t sa = s >> 24;
    const std::uint32_t srb = s & 0xff00ffu;
    const std::uint32_t drb = d & 0xff00ffu;
    const std::uint32_t rb = (drb + (((srb - drb) * sa) >> 8)) & 0xff00ffu;
    const std::uint32_t sg = s & 0x00ff00u;
    const std::uint32_t dg = d & 0x00ff00u;
    return rb | ((dg + (((sg - dg) * sa) >> 8)) & 0x00ff00u);
}

// One source pixel over the destination: clear ones leave it, opaque ones replace it.
inline void BlendPixel(std::uint32_t s, std::uint32_t& d) {
    const std::uint32_t sa = s >> 24;
    if (sa == 255) {
        d = s & 0x00ffffffu;
    } else if (sa != 0) {
        d = BlendOver(s, d);
    }
}

// BlendOver on eight pixels of d at once; the source's red-blue, green and alpha are one value for
// every lane (a colour) or one per lane (a picture). By reference: wide vectors are not passed
// by value across functions built for the baseline instruction set.
template <typename Source>
inline void BlendLanes(const Source& srb, const Source& sg, const Source& sa, Lanes& d) {
    const Lanes drb = d & 0xff00ffu;
    const Lanes dg = d & 0x00ff00u;
    const Lanes rb = (drb + (((srb - drb) * sa) >> 8)) & 0xff00ffu;
    const Lanes g = (dg + (((sg - dg) * sa) >> 8)) & 0x00ff00u;
    d = rb | g;
}

// A whole span blended under one partly covering colour, eight pixels a step.
void BlendSpan(std::uint32_t s, std::uint32_t* dst, int n) {
    const std::uint32_t sa = s >> 24;
    const std::uint32_t srb = s & 0xff00ffu;
    const std::uint32_t sg = s & 0x00ff00u;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Lanes d;
        std::memcpy(&d, dst + i, sizeof d);
        BlendLanes(srb, sg, sa, d);
        std::memcpy(dst + i, &d, sizeof d);
    }
    for (; i < n; ++i) {
        dst[i] = BlendOver(s, dst[i]);
    }
}

// Partly covering pixels, each with its own alpha, eight a step.
void BlendRun(const std::uint32_t* src, std::uint32_t* dst, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Lanes sv;
        Lanes d;
        std::memcpy(&sv, src + i, sizeof sv);
        std::memcpy(&d, dst + i, sizeof d);
        const Lanes srb = sv & 0xff00ffu;
        const Lanes sg = sv & 0x00ff00u;
        const Lanes sa = sv >> 24;
        BlendLanes(srb, sg, sa, d);
        std::memcpy(dst + i, &d, sizeof d);
    }
    for (; i < n; ++i) {
        dst[i] = BlendOver(src[i], dst[i]);
    }
}

// Opaque pixels copied, their alpha byte cleared for the window's surface.
void CopyRun(const std::uint32_t* src, std::uint32_t* dst, int n) {
    for (int i = 0; i < n; ++i) {
        dst[i] = src[i] & 0x00ffffffu;
    }
}

}  // namespace

std::shared_ptr<DirectImage> DirectImage::FromSurface(const SDL_Surface* s) {
    auto img = std::make_shared<DirectImage>();
    if (!img->Refill(s)) {
        return nullptr;
    }
    return img;
}

namespace {

// Room for n, with a quarter more when it has to grow, so that pictures a little larger than the
// last do not grow it again.
template <class T>
void Room(std::vector<T>& v, std::size_t n) {
    if (n > v.capacity()) {
        v.reserve(n + n / 4);
    }
}

}  // namespace

bool DirectImage::Refill(const SDL_Surface* s) {
    if (s == nullptr || s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    if (s->w > 65535 || s->h <= 0 || s->w <= 0) {
        return false;
    }
    ++revision_;
    width_ = s->w;
    height_ = s->h;
    const std::size_t count = static_cast<size_t>(s->w) * static_cast<size_t>(s->h);
    Room(pixels_, count);
    pixels_.resize(count);
    runs_.clear();
    rowStart_.clear();
    Room(rowStart_, static_cast<size_t>(s->h) + 1);
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        std::memcpy(&pixels_[static_cast<size_t>(y) * static_cast<size_t>(s->w)], row,
                    static_cast<size_t>(s->w) * 4u);
        rowStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
        int x = 0;
        while (x < s->w) {
            const Uint32 a = row[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            const bool opaque = a == 255;
            int e = x + 1;
            while (e < s->w && ((row[e] >> 24) == 255) == opaque && (row[e] >> 24) != 0) {
                ++e;
            }
            runs_.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(e), opaque});
            x = e;
        }
    }
    rowStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
    return true;
}

void DirectImage::BlendOnto(SDL_Surface* target, int x, int y, int clipX, int clipY, int clipW,
                            int clipH) const {
    const int y0 = std::max(y, clipY);
    const int y1 = std::min(y + height_, clipY + clipH);
    const int cx0 = clipX;
    const int cx1 = clipX + clipW;
    for (int ty = y0; ty < y1; ++ty) {
        const int sy = ty - y;
        auto* dst =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + ty * target->pitch);
        const std::uint32_t* src = &pixels_[static_cast<size_t>(sy) * static_cast<size_t>(width_)];
        for (std::uint32_t r = rowStart_[static_cast<size_t>(sy)];
             r < rowStart_[static_cast<size_t>(sy) + 1]; ++r) {
            const Run& run = runs_[r];
            const int a = std::max(x + run.x0, cx0);
            const int b = std::min(x + run.x1, cx1);
            if (a >= b) {
                continue;
            }
            if (run.opaque) {
                CopyRun(src + (a - x), dst + a, b - a);
            } else {
                BlendRun(src + (a - x), dst + a, b - a);
            }
        }
    }
}

void DirectImage::BlendStretchedOnto(SDL_Surface* target, int x, int y, int outWidth, int cap,
                                     int clipX, int clipY, int clipW, int clipH) const {
    cap = std::clamp(cap, 0, width_ / 2);
    const int y0 = std::max(y, clipY);
    const int y1 = std::min(y + height_, clipY + clipH);
    const int x0 = std::max(x, clipX);
    const int x1 = std::min(x + outWidth, clipX + clipW);
    if (x0 >= x1) {
        return;
    }
    // Output columns [0, cap) are the left cap, [cap, outWidth - cap) the stretched middle (one
    // source column repeated) and the rest the right cap, which ends where the picture ends.
    const int leftEnd = std::min(cap, outWidth);
    const int rightStart = std::max(cap, outWidth - cap);
    const int a0 = x0;
    const int a1 = std::min(x1, x + leftEnd);
    const int m0 = std::max(x0, x + leftEnd);
    const int m1 = std::min(x1, x + rightStart);
    const int r0 = std::max(x0, x + rightStart);
    const int r1 = x1;
    const int rightShift = width_ - outWidth;  // source column = output column + rightShift
    for (int ty = y0; ty < y1; ++ty) {
        auto* dst =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + ty * target->pitch);
        const std::uint32_t* src =
            &pixels_[static_cast<size_t>(ty - y) * static_cast<size_t>(width_)];
        for (int tx = a0; tx < a1; ++tx) {
            BlendPixel(src[tx - x], dst[tx]);
        }
        if (m0 < m1) {
            const std::uint32_t s = src[cap];
            const std::uint32_t sa = s >> 24;
            if (sa == 255) {
                std::fill(dst + m0, dst + m1, s & 0x00ffffffu);
            } else if (sa != 0) {
                BlendSpan(s, dst + m0, m1 - m0);
            }
        }
        for (int tx = r0; tx < r1; ++tx) {
            BlendPixel(src[tx - x + rightShift], dst[tx]);
        }
    }
}

}  // namespace render
