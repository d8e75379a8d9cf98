#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/Rgba.h"
#include "platform/ui/ColorMarkup.h"

struct SDL_Surface;

namespace render {

// One piece of text in one colour, as the toolkit's colour markup gives it
// (ui::ParseColorMarkup, the one reader of "[color=#rrggbb]...[/color]").
using TextSpan = ui::TextRun;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    int size = 24;  // pixels
    bool bold = false;
    TextAlign align = TextAlign::Left;
    float lineSpacing = 0;  // extra pixels between lines
    float maxWidth = 0;     // wrap width; 0 keeps each paragraph on one line
    int outline = 0;        // pixels of outline around the glyphs
    Rgba outlineColor{0, 0, 0, 255};
};

// A stretch of a line drawn with one face, one colour and one embedding level. A line's runs are
// in visual order, from the left; the text of a right-to-left run is in logical order and HarfBuzz
// lays it out from the right.
struct TextRun {
    Face face = Face::Latin;
    Rgba color;
    std::string utf8;
    float x = 0;  // from the left of the line
    float width = 0;
    bool rtl = false;        // shaped right to left
    std::uint8_t level = 0;  // bidirectional embedding level; odd levels read right to left
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
    float top = 0;       // from the top of the block
    float baseline = 0;  // from the top of the line
    float height = 0;
    float offset = 0;  // alignment inside the block
};

struct TextBlock {
    std::vector<TextLine> lines;
    float width = 0;
    float height = 0;
    bool rtl = false;  // the paragraph direction of the first line
    int size = 0;
    bool bold = false;
    int outline = 0;  // the picture reaches this far past the block on every side
    Rgba outlineColor;
};

// The script a character belongs to, for choosing its face and its direction.
enum class Script { Neutral, Latin, Arabic, Cjk, Hangul, Emoji };
Script ClassifyCodepoint(char32_t cp);

// Lays text out with the fallback chain: each character goes to the first face of its script
// that has it (then to any face that has it). The bidirectional algorithm gives every paragraph
// its direction (from its first strong character) and every character its level; lines break in
// logical order where the Unicode line-breaking rules allow (see LineBreakOpportunities), then
// each line's runs are put in visual order, mirrored characters swapped, and every run shaped by
// SDL_ttf's HarfBuzz in its own direction.
class TextLayout {
  public:
    static TextBlock Layout(std::span<const TextSpan> spans, const TextStyle& style);
    static TextBlock Layout(const std::vector<TextSpan>& spans, const TextStyle& style) {
        return Layout(std::span<const TextSpan>(spans), style);
    }
    static TextBlock Layout(std::string_view markup, Rgba color, const TextStyle& style) {
        return Layout(ui::ParseColorMarkup(markup, color), style);
    }
    // The same layout written into `out`, reusing its lines and runs. A text on one line with no
    // wrap and nothing that reads right to left (every character below the Hebrew block) takes a
    // shorter way that needs no buffer of its own, so once `out` has held a text as long, laying
    // out another allocates nothing (a countdown's every second).
    static void Layout(std::span<const TextSpan> spans, const TextStyle& style, TextBlock& out);
    // The width of the text on one line.
    static float MeasureWidth(std::string_view markup, const TextStyle& style);
    // The height of one line of the given size.
    static float LineHeight(int size, bool bold);
};

// Renders a laid-out block into a new 32-bit surface with straight alpha (the caller frees it
// with SDL_FreeSurface). For high-DPI output lay the text out at the output size.
SDL_Surface* RasterizeText(const TextBlock& block);

}  // namespace render
