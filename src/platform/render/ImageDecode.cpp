/*
 * Turns PNG or JPEG bytes into a texture of 32-bit ARGB pixels, refusing early whatever its header
 * shows to be unusable. The checks run from cheap to costly: byte count, header, sides, estimated
 * memory, and only then SDL_image. Each refusal returns null through one helper, which fills in
 * the reason if the caller gave a string for it.
 */
#include "platform/render/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/render/ImageHeader.h"

namespace render {

namespace {

std::shared_ptr<engine::Texture2D> Fail(std::string* error, std::string why) {
    if (error != nullptr) {
        *error = std::move(why);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<engine::Texture2D> DecodeImage(std::string_view bytes, std::string* error) {
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return Fail(error, "no picture data");
    }
    // Every format the decoder is given has its size read from the header first.
    const ImageHeader header = ReadImageHeader(bytes);
    if (header.format == ImageHeader::Format::None) {
        return Fail(error, header.error);
    }
    const std::string size =
        std::to_string(header.width) + " × " + std::to_string(header.height) + " pixels";
    if (header.width == 0 || header.height == 0) {
        return Fail(error, "a picture of " + size + " is empty");
    }
    if (header.width > static_cast<std::uint32_t>(kMaxDecodedSide) ||
        header.height > static_cast<std::uint32_t>(kMaxDecodedSide)) {
        return Fail(error, "a picture of " + size + " is too large");
    }
    // Sides within the limit can still cost too much: 4096 × 4096 as PNG is 12 bytes a pixel, 192
    // MiB, and passes, while a progressive JPEG of three components comes to 273 MiB and is
    // refused.
    if (header.DecodeBytes() > kMaxDecodeBytes) {
        return Fail(
            error, "a picture of " + size + " needs " + std::to_string(header.DecodeBytes() >> 20) +
                       " MiB to decode, more than " + std::to_string(kMaxDecodeBytes >> 20));
    }
    // Reads the caller's bytes in place, without a copy; the load below closes the stream even
    // when it fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        return Fail(error, SDL_GetError());
    }
    // The decoder of the format the header was read for, never one guessed from other bytes.
    SDL_Surface* loaded = IMG_LoadTyped_RW(
        rw, /*freesrc=*/1, header.format == ImageHeader::Format::Png ? "PNG" : "JPG");
    if (loaded == nullptr) {
        return Fail(error, std::string("the picture cannot be decoded: ") + IMG_GetError());
    }
    if (loaded->w > kMaxDecodedSide || loaded->h > kMaxDecodedSide ||
        loaded->w != static_cast<int>(header.width) ||
        loaded->h != static_cast<int>(header.height)) {
        SDL_FreeSurface(loaded);
        return Fail(error, "the picture decoded to another size than its header says");
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // The conversion made a surface of its own, so this one goes before the null check, on both
    // paths.
    SDL_FreeSurface(loaded);
    if (argb == nullptr) {
        return Fail(error, std::string("the picture cannot be converted: ") + SDL_GetError());
    }
    auto out = std::make_shared<engine::Texture2D>();
    out->width = argb->w;
    out->height = argb->h;
    out->pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    // Row by row, because a surface's pitch may exceed width * 4 while the texture's rows are
    // packed.
    for (int y = 0; y < argb->h; ++y) {
        std::memcpy(out->pixels.data() + static_cast<std::size_t>(y) * argb->w,
                    static_cast<const std::uint8_t*>(argb->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->pitch),
                    static_cast<std::size_t>(argb->w) * 4);
    }
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace render
