#include "platform/render/EmojiAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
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

const EmojiAtlas::Cell* EmojiAtlas::Get(const std::string& utf8, int pixelSize) {
    // Each picture is packed at the size it is drawn, so that drawing it is a plain copy; above
    // the font's bitmap it is scaled up smoothly. Only a page bounds it: larger boxes stretch the
    // largest cell as they draw it.
    const float aspect = std::max(1.f, Aspect(utf8));
    const int largest = std::max(4, static_cast<int>(std::floor(kPageSize / aspect)));
    pixelSize = std::clamp(pixelSize, 4, largest);
    const auto key = std::make_pair(utf8, pixelSize);
    if (auto it = cells_.find(key); it != cells_.end()) {
        return &it->second;
    }
    if (missing_.contains(utf8)) {
        return nullptr;
    }
    TTF_Font* font = FontLibrary::Shared().Get(Face::Emoji, FontLibrary::kEmojiStrike, false);
    const auto cps = DecodeUtf8(utf8);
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
    // The picture keeps its aspect: the strike is a little wider than high.
    const int h = pixelSize;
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
    Cell cell;
    if (!Allocate(w, h, cell)) {
        SDL_FreeSurface(scaled);
        return nullptr;
    }
    const SDL_Rect r{cell.x, cell.y, w, h};
    SDL_UpdateTexture(cell.texture, &r, scaled->pixels, scaled->pitch);
    if (keepImages_) {
        cell.image = DirectImage::FromSurface(scaled);
    }
    SDL_FreeSurface(scaled);
    return &(cells_[key] = cell);
}

}  // namespace render
