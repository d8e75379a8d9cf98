#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Texture2D.h"

namespace render {

// The largest picture side a downloaded image may have; a small file can claim a huge picture.
inline constexpr int kMaxDecodedSide = 4096;

// The most memory the decoding of one picture may take (decoder, conversion and result).
inline constexpr std::uint64_t kMaxDecodeBytes = 256ULL << 20;

// Decodes a PNG or JPEG file held in memory. None, with the reason in `error`, for bytes that are
// not such a picture, or one whose header claims more than kMaxDecodedSide on a side or more
// than kMaxDecodeBytes to decode: those are refused from the header, before any decoding.
std::shared_ptr<engine::Texture2D> DecodeImage(std::string_view bytes, std::string* error);

}  // namespace render
