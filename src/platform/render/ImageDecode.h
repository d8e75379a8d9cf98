#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Texture2D.h"

namespace render {

// The largest picture side a downloaded image may have; a small file can claim a huge picture.
inline constexpr int kMaxDecodedSide = 4096;

// Decodes a PNG or JPEG file held in memory. None, with the reason in `error`, for bytes that are
// not such a picture or one larger than kMaxDecodedSide on a side.
std::shared_ptr<engine::Texture2D> DecodeImage(std::string_view bytes, std::string* error);

}  // namespace render
