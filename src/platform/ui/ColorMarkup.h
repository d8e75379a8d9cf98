#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Types.h"

namespace ui {

// A piece of text in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun& o) const = default;
};

// Splits text with [color=#rrggbb]...[/color] markup (nestable, also #aarrggbb) into runs; text
// outside any tag has baseColor. A tag with a bad colour stays as literal text; a closing tag with
// nothing open is dropped; a tag left open colours the rest. Adjacent runs of one colour merge.
std::vector<TextRun> ParseColorMarkup(std::string_view text, Color baseColor);
// The text without its markup.
std::string StripColorMarkup(std::string_view text);

}  // namespace ui
