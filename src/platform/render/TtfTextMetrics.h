#pragma once

#include "platform/ui/TextMetrics.h"

namespace render {

// The toolkit's text measurement with the real fonts of the fallback chain, so that auto-sized
// text fields get the size the renderer will draw.
class TtfTextMetrics final : public ui::ITextMetrics {
  public:
    ui::Vec2 Measure(std::string_view utf8, const ui::TextStyle& style, float maxWidth) override;
    ui::Rect Ink(std::string_view utf8, const ui::TextStyle& style, float maxWidth) override;
};

}  // namespace render
