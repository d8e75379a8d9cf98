/*
 * Turns PNG or JPEG bytes in memory into an engine texture by way of SDL surfaces. Data passes a
 * format check, a size check, the decoder and a conversion to ARGB8888, and is then copied row by
 * row into the texture. A failed step releases the SDL objects held so far and returns null
 * through one helper that passes on the reason.
 */
#include "platform/render/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace render {

namespace {

// The caller must make sure that at + 4 bytes exist. The cast to unsigned char matters where char
// is signed: a byte of 0x80 or more would otherwise fill the upper bits. Bytes 00 00 10 00 give
// 4096.
std::uint32_t BigEndian32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    }
    return v;
}

std::shared_ptr<engine::Texture2D> Fail(std::string* error, std::string why) {
    if (error != nullptr) {
        *error = std::move(why);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<engine::Texture2D> DecodeImage(std::string_view bytes, std::string* error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return Fail(error, "no picture data");
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        return Fail(error, SDL_GetError());
    }
    const bool png = IMG_isPNG(rw) != 0;
    const bool jpg = !png && IMG_isJPG(rw) != 0;
    if (!png && !jpg) {
        SDL_RWclose(rw);
        return Fail(error, "not a PNG or JPEG picture");
    }
    // The PNG header states the size before anything is decoded.
    if (png && bytes.size() >= 24) {
        // Width and height sit at offsets 16 and 20, hence the 24 bytes required above. A side of
        // exactly 4096 passes.
        const std::uint32_t w = BigEndian32(bytes, 16);
        const std::uint32_t h = BigEndian32(bytes, 20);
        if (w > static_cast<std::uint32_t>(kMaxDecodedSide) ||
            h > static_cast<std::uint32_t>(kMaxDecodedSide)) {
            SDL_RWclose(rw);
            return Fail(error, "a picture of " + std::to_string(w) + " × " + std::to_string(h) +
                                   " pixels is too large");
        }
    }
    // Closes rw on failure as well, so no later path may close it again.
    SDL_Surface* loaded = IMG_Load_RW(rw, /*freesrc=*/1);
    if (loaded == nullptr) {
        return Fail(error, std::string("the picture cannot be decoded: ") + IMG_GetError());
    }
    // For a JPEG this is the first size check.
    if (loaded->w > kMaxDecodedSide || loaded->h > kMaxDecodedSide) {
        SDL_FreeSurface(loaded);
        return Fail(error, "the picture is too large");
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) {
        return Fail(error, std::string("the picture cannot be converted: ") + SDL_GetError());
    }
    auto out = std::make_shared<engine::Texture2D>();
    out->width = argb->w;
    out->height = argb->h;
    out->pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        // Copied by rows because pitch, counted in bytes, may exceed w * 4 when SDL pads them.
        std::memcpy(out->pixels.data() + static_cast<std::size_t>(y) * argb->w,
                    static_cast<const std::uint8_t*>(argb->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->pitch),
                    static_cast<std::size_t>(argb->w) * 4);
    }
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace render
