#include "platform/render/EmojiAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "platform/render/DirectImage.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TextLayout.h"

namespace render {

EmojiAtlas::EmojiAtlas(SDL_Renderer* renderer, bool keepImages)
    : renderer_(renderer), keepImages_(keepImages) {}

EmojiAtlas::~EmojiAtlas() {
    for (auto& p : pages_) {
        SDL_DestroyTexture(p.texture);
    }
}

bool EmojiAtlas::Allocate(int w, int h, Cell& cell) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pages_.empty()) {
            Page& p = pages_.back();
            if (p.cursorX + w > kPageSize) {
                p.shelfY += p.shelfH + 1;
                p.shelfH = 0;
                p.cursorX = 0;
            }
            if (p.shelfY + h <= kPageSize && p.cursorX + w <= kPageSize) {
                cell = {p.texture, p.cursorX, p.shelfY, w, h, nullptr};
                p.cursorX += w + 1;
                p.shelfH = std::max(p.shelfH, h);
                return true;
            }
        }
        Page page;
        page.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
        if (page.texture == nullptr) {
            engine::Log::Error(std::string("Emoji: cannot create an atlas page: ") +
                               SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(page.texture, SDL_ScaleModeLinear);
        // A new page starts clear, so that the gaps between pictures stay transparent.
        std::vector<std::uint32_t> clear(static_cast<size_t>(kPageSize) * kPageSize, 0u);
        SDL_UpdateTexture(page.texture, nullptr, clear.data(), kPageSize * 4);
        pages_.push_back(page);
    }
    return false;
}

float EmojiAtlas::Aspect(const std::string& utf8) {
    if (auto it = aspects_.find(utf8); it != aspects_.end()) {
        return it->second;
    }
    float aspect = 1.f;
    if (TTF_Font* font = FontLibrary::Shared().Get(Face::Emoji, FontLibrary::kEmojiStrike, false)) {
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0 && w > 0 && h > 0) {
            aspect = static_cast<float>(w) / static_cast<float>(h);
        }
    }
    aspects_[utf8] = aspect;
    return aspect;
}

namespace {

// Draws `picture` centred on `out` (larger by 2 r on each axis) over a ring of `halo` r pixels
// wide around its opaque parts: the ring's alpha falls off over its last pixel, so it is soft.
void DrawWithHalo(const SDL_Surface* picture, SDL_Surface* out, int r, std::uint32_t halo) {
    const int pw = picture->w;
    const int ph = picture->h;
    const int ow = out->w;
    const int oh = out->h;
    auto src = [&](int x, int y) -> std::uint32_t {
        if (x < 0 || y < 0 || x >= pw || y >= ph) {
            return 0;
        }
        return static_cast<const std::uint32_t*>(
            picture->pixels)[static_cast<std::size_t>(y) * (picture->pitch / 4) + x];
    };
    const double haloA = ((halo >> 24) & 0xff) / 255.0;
    for (int y = 0; y < oh; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < ow; ++x) {
            // The ring: how near the picture's opaque pixels are, within r.
            double cover = 0;
            for (int dy = -r; dy <= r && cover < 1; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
                    if (d > r + 0.5) {
                        continue;
                    }
                    const double a = (src(x - r + dx, y - r + dy) >> 24) / 255.0;
                    cover = std::max(cover, a * std::clamp(r + 0.5 - d, 0.0, 1.0));
                }
            }
            const double ringA = haloA * cover;
            const std::uint32_t p = src(x - r, y - r);
            const double pa = (p >> 24) / 255.0;
            const double a = pa + ringA * (1 - pa);
            std::uint32_t o = 0;
            if (a > 0) {
                for (int shift = 0; shift < 24; shift += 8) {
                    const double c =
                        ((p >> shift) & 0xff) * pa + ((halo >> shift) & 0xff) * ringA * (1 - pa);
                    o |= static_cast<std::uint32_t>(std::clamp(std::lround(c / a), 0L, 255L))
                         << shift;
                }
                o |= static_cast<std::uint32_t>(std::lround(a * 255)) << 24;
            }
            row[x] = o;
        }
    }
}

}  // namespace

const EmojiAtlas::Cell* EmojiAtlas::Get(const std::string& utf8, int pixelSize,
                                        std::uint32_t halo) {
    // Each picture is packed at the size it is drawn, so that drawing it is a plain copy; above
    // the font's bitmap it is scaled up smoothly. Only a page bounds it: larger boxes stretch the
    // largest cell as they draw it.
    const float aspect = std::max(1.f, Aspect(utf8));
    const int largest = std::max(4, static_cast<int>(std::floor(kPageSize / aspect)));
    pixelSize = std::clamp(pixelSize, 4, largest);
    // Looked up by reference: a picture drawn again copies no name.
    if (auto it = cells_.find(std::forward_as_tuple(utf8, pixelSize, halo)); it != cells_.end()) {
        return &it->second;
    }
    if (missing_.contains(utf8)) {
        return nullptr;
    }
    TTF_Font* font = FontLibrary::Shared().Get(Face::Emoji, FontLibrary::kEmojiStrike, false);
    const auto cps = engine::DecodeUtf8(utf8);
    if (font == nullptr || cps.empty() ||
        TTF_GlyphIsProvided32(font, static_cast<Uint32>(cps[0])) == 0) {
        engine::Log::Error("Emoji: no picture for \"" + utf8 + "\"");
        missing_[utf8] = true;
        return nullptr;
    }
    SDL_Surface* glyph = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    // SDL_ttf keeps every picture it rendered (some 70 KB each at the strike's size); the atlas
    // keeps its own at the size drawn, so the font's copies are dropped. Setting the size it
    // already has empties the font's glyph cache.
    TTF_SetFontSize(font, FontLibrary::kEmojiStrike);
    SDL_Surface* argb =
        glyph != nullptr ? SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(glyph);
    if (argb == nullptr) {
        missing_[utf8] = true;
        return nullptr;
    }
    // The picture keeps its aspect: the strike is a little wider than high. A halo takes a few
    // of the cell's pixels on each side.
    const int ring =
        (halo >> 24) != 0 ? std::max(2, static_cast<int>(std::lround(pixelSize / 22.0))) : 0;
    const int h = std::max(1, pixelSize - 2 * ring);
    const int w = std::clamp(
        static_cast<int>(std::lround(static_cast<double>(argb->w) * h / std::max(1, argb->h))), 1,
        kPageSize);
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled == nullptr) {
        SDL_FreeSurface(argb);
        return nullptr;
    }
    if (w == argb->w && h == argb->h) {
        SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(argb, nullptr, scaled, nullptr);
    } else {
        SDL_SoftStretchLinear(argb, nullptr, scaled, nullptr);
    }
    SDL_FreeSurface(argb);
    if (ring > 0) {
        SDL_Surface* ringed = SDL_CreateRGBSurfaceWithFormat(0, w + 2 * ring, h + 2 * ring, 32,
                                                             SDL_PIXELFORMAT_ARGB8888);
        if (ringed == nullptr) {
            SDL_FreeSurface(scaled);
            return nullptr;
        }
        DrawWithHalo(scaled, ringed, ring, halo);
        SDL_FreeSurface(scaled);
        scaled = ringed;
    }
    Cell cell;
    if (!Allocate(scaled->w, scaled->h, cell)) {
        SDL_FreeSurface(scaled);
        return nullptr;
    }
    const SDL_Rect r{cell.x, cell.y, scaled->w, scaled->h};
    SDL_UpdateTexture(cell.texture, &r, scaled->pixels, scaled->pitch);
    if (keepImages_) {
        cell.image = DirectImage::FromSurface(scaled);
    }
    SDL_FreeSurface(scaled);
    return &(cells_[std::make_tuple(utf8, pixelSize, halo)] = cell);
}

}  // namespace render
