#include "platform/render/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "platform/render/Bidi.h"
#include "platform/render/LineBreaks.h"

namespace render {

// The first matching range wins, so the order of the tests matters.
Script ClassifyCodepoint(char32_t cp) {
    if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
        (cp >= 0x08A0 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
        (cp >= 0xFE70 && cp <= 0xFEFF)) {
        return Script::Arabic;
    }
    // Must come before the Cjk test, whose range 0x2E80 to 0x9FFF contains the Hangul letters at
    // 0x3130 to 0x318F.
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) ||
        (cp >= 0xAC00 && cp <= 0xD7AF)) {
        return Script::Hangul;
    }
    if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF)) {
        return Script::Cjk;
    }
    if ((cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) || cp == 0x2B50 ||
        cp == 0x2B55 || cp == 0x2764) {
        return Script::Emoji;
    }
    // Joiners and selectors stay with the picture they belong to.
    if (cp == 0x200D || cp == 0xFE0F || (cp >= 0x1F3FB && cp <= 0x1F3FF)) {
        return Script::Neutral;
    }
    // ASCII digits, spaces and punctuation are neutral, so ChooseFace can keep them in the face of
    // the text before them.
    if (cp < 0x80) {
        const bool letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
        return letter ? Script::Latin : Script::Neutral;
    }
    if ((cp >= 0x2000 && cp <= 0x206F) || cp == 0xA0 || (cp >= 0xA1 && cp <= 0xBF) || cp == 0xD7 ||
        cp == 0xF7) {
        return Script::Neutral;
    }
    // Whatever no range above claims, Greek and Cyrillic included, is treated as Latin.
    return Script::Latin;
}

namespace {

// One code point. Line feeds are kept as entries too, so that an index here is also an index into
// Layout's text. Layout sets the level twice: per paragraph for measuring, then per line for
// drawing.
struct Glyph {
    char32_t cp;
    Face face;
    Rgba color;
    std::uint8_t level = 0;  // bidirectional embedding level; odd is right to left
};

// HarfBuzz shapes in the font's direction, so every use of a font says which one it needs.
TTF_Font* Directed(TTF_Font* font, bool rtl) {
    if (font != nullptr) {
        TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    }
    return font;
}

Face PreferredFace(Script s) {
    switch (s) {
        case Script::Arabic:
            return Face::Arabic;
        case Script::Cjk:
            return Face::Cjk;
        case Script::Hangul:
            return Face::Korean;
        case Script::Emoji:
            return Face::Emoji;
        // Neutral characters land here when there is no earlier face to follow.
        default:
            return Face::Latin;
    }
}

Face ChooseFace(FontLibrary& fonts, char32_t cp, Script script, const Face* previous) {
    // Staying in the previous face keeps runs long: the "!" after a Chinese word is taken from the
    // Cjk face if that has it. Emoji are excepted, or a space or digit after a picture would be
    // drawn from the emoji font.
    if (script == Script::Neutral && previous != nullptr && *previous != Face::Emoji &&
        fonts.Provides(*previous, cp)) {
        return *previous;
    }
    // Joiners and selectors must stay in the emoji run, since shaping can merge a sequence into
    // one picture only within a single string.
    if (script == Script::Neutral && previous != nullptr && *previous == Face::Emoji &&
        (cp == 0x200D || cp == 0xFE0F || (cp >= 0x1F3FB && cp <= 0x1F3FF))) {
        return Face::Emoji;
    }
    const Face preferred = PreferredFace(script);
    if (fonts.Provides(preferred, cp)) {
        return preferred;
    }
    // The script's own face lacks the character, so the others are tried in a fixed order.
    for (Face f : {Face::Latin, Face::Arabic, Face::Cjk, Face::Korean, Face::Emoji}) {
        if (f != preferred && fonts.Provides(f, cp)) {
            return f;
        }
    }
    // Nothing has it: the first face that exists draws its missing-glyph box.
    for (Face f : {Face::Latin, Face::Cjk, Face::Arabic}) {
        if (fonts.Has(f)) {
            return f;
        }
    }
    return Face::Latin;
}

// Emoji are drawn from their single strike scaled to the line; this is their scale.
float EmojiScale(FontLibrary& fonts, int size) {
    // With a strike 117 pixels high and size 20 the scale is 20 * 1.17 / 117 = 0.2. Without a
    // strike it is 0, which gives emoji runs no width, and RasterizeText skips those.
    const int strike = fonts.EmojiStrikeHeight();
    return strike > 0 ? static_cast<float>(size) * 1.17f / static_cast<float>(strike) : 0.f;
}

// Measures the run as one string, so that kerning and joined letters count. A missing font, empty
// text or failed measurement gives 0.
float RunWidth(FontLibrary& fonts, const TextRun& run, const TextStyle& style) {
    const Face face = run.face;
    const std::string& utf8 = run.utf8;
    TTF_Font* font = Directed(fonts.Get(face, style.size, style.bold), run.rtl);
    if (font == nullptr || utf8.empty()) {
        return 0.f;
    }
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) {
        return 0.f;
    }
    if (face == Face::Emoji) {
        return static_cast<float>(w) * EmojiScale(fonts, style.size);
    }
    return static_cast<float>(w);
}

// Includes the ideographic space (0x3000) and the no-break space (0xA0). A line feed is not a
// space here, so trimming cannot cross a line end.
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0;
}

// Splits glyphs [begin, end) into runs of one face, colour and embedding level, in logical order.
// Right-to-left runs hold their text in logical order and are shaped right to left. A character
// with a mirrored form (brackets) shown right to left gets a run of its own holding the mirrored
// character, shaped left to right: HarfBuzz would otherwise mirror it a second time.
std::vector<TextRun> MakeRuns(FontLibrary& fonts, const std::vector<Glyph>& g, size_t begin,
                              size_t end, const TextStyle& style) {
    std::vector<TextRun> runs;
    bool lastAlone = false;
    for (size_t i = begin; i < end; ++i) {
        const bool rtl = g[i].level % 2 == 1;
        char32_t cp = g[i].cp;
        bool alone = false;
        if (rtl) {
            const char32_t mirrored = BidiMirror(cp);
            if (mirrored != cp && fonts.Provides(g[i].face, mirrored)) {
                cp = mirrored;
                alone = true;
            }
        }
        if (runs.empty() || alone || lastAlone || runs.back().face != g[i].face ||
            !(runs.back().color == g[i].color) || runs.back().level != g[i].level) {
            TextRun r;
            r.face = g[i].face;
            r.color = g[i].color;
            r.level = g[i].level;
            r.rtl = rtl && !alone;
            runs.push_back(std::move(r));
        }
        lastAlone = alone;
        engine::AppendUtf8(runs.back().utf8, cp);
    }
    for (auto& r : runs) {
        r.width = RunWidth(fonts, r, style);
    }
    return runs;
}

float Width(FontLibrary& fonts, const std::vector<Glyph>& g, size_t begin, size_t end,
            const TextStyle& style) {
    // Builds the runs anew on each call. Adding up widths of separate pieces would miss the
    // kerning and joining between them.
    float w = 0;
    for (const auto& r : MakeRuns(fonts, g, begin, end, style)) {
        w += r.width;
    }
    return w;
}

// Below this every character is read left to right or takes its neighbours' direction: a line
// of them in a paragraph of its own has level 0 throughout.
constexpr char32_t kFirstRightToLeft = 0x0590;

// Puts a line's runs side by side from the left and gives it its height and baseline.
void PlaceRuns(FontLibrary& fonts, const TextStyle& style, float lineHeight, float y,
               TextLine& line) {
    float x = 0;
    float ascent = 0;
    float descent = 0;
    for (auto& r : line.runs) {
        r.x = x;
        x += r.width;
        TTF_Font* f = fonts.Get(r.face, style.size, style.bold);
        if (f != nullptr && r.face != Face::Emoji) {
            ascent = std::max(ascent, static_cast<float>(TTF_FontAscent(f)));
            descent = std::max(descent, static_cast<float>(-TTF_FontDescent(f)));
        }
    }
    line.width = x;
    line.top = y;
    // Arabic reaches higher and lower than Latin; its lines grow so that nothing is cut.
    line.height = std::max(lineHeight, std::ceil(ascent + descent));
    line.baseline = ascent > 0 ? ascent + std::floor((line.height - ascent - descent) * 0.5f)
                               : line.height * 0.8f;
}

// Each line's place in the block by the field's alignment, which holds for either direction;
// a wrapped block is as wide as its wrap.
void AlignLines(const TextStyle& style, TextBlock& block) {
    const float limit = style.maxWidth;
    const float boxWidth = limit > 0 ? std::max(limit, block.width) : block.width;
    for (auto& line : block.lines) {
        const TextAlign align = style.align;
        const float slack = (limit > 0 ? boxWidth : block.width) - line.width;
        line.offset = align == TextAlign::Left     ? 0
                      : align == TextAlign::Center ? slack * 0.5f
                                                   : slack;
    }
    if (limit > 0) {
        block.width = boxWidth;
    }
}

}  // namespace

float TextLayout::LineHeight(int size, bool bold) {
    FontLibrary& fonts = FontLibrary::Shared();
    // The first of these faces with a font sets the height. Without one it is estimated: size 20
    // gives 27.2, rounded up to 28.
    for (Face f : {Face::Latin, Face::Cjk, Face::Arabic}) {
        if (TTF_Font* font = fonts.Get(f, size, bold)) {
            return static_cast<float>(TTF_FontLineSkip(font));
        }
    }
    return std::ceil(static_cast<float>(size) * 1.36f);
}

TextBlock TextLayout::Layout(std::span<const TextSpan> spans, const TextStyle& style) {
    FontLibrary& fonts = FontLibrary::Shared();
    std::vector<Glyph> glyphs;
    const Face* previous = nullptr;
    for (const auto& span : spans) {
        for (char32_t cp : engine::DecodeUtf8(span.text)) {
            if (cp == '\r') {
                continue;
            }
            const Script script = ClassifyCodepoint(cp);
            Glyph g{cp, Face::Latin, span.color};
            if (cp != '\n') {
                g.face = ChooseFace(fonts, cp, script, previous);
                previous = &glyphs.emplace_back(g).face;
            } else {
                glyphs.push_back(g);
                previous = nullptr;
            }
        }
    }

    TextBlock block;
    block.size = style.size;
    block.bold = style.bold;
    block.outline = std::max(0, style.outline);
    block.outlineColor = style.outlineColor;
    // Each paragraph gets its embedding levels; one without a strong character (only digits or
    // punctuation) takes the direction of the one before it, or of the whole text.
    std::u32string text;
    text.reserve(glyphs.size());
    for (const auto& g : glyphs) {
        text += g.cp;
    }
    std::vector<std::pair<size_t, BidiParagraph>> paragraphs;
    bool direction = FirstStrongIsRtl(text, false);
    for (size_t begin = 0; begin <= text.size();) {
        size_t end = text.find(U'\n', begin);
        end = end == std::u32string::npos ? text.size() : end;
        BidiParagraph par(std::u32string_view(text).substr(begin, end - begin), direction);
        for (size_t k = begin; k < end; ++k) {
            glyphs[k].level = par.Level(k - begin);
        }
        direction = par.Rtl();
        if (paragraphs.empty()) {
            block.rtl = par.Rtl();
        }
        paragraphs.emplace_back(begin, std::move(par));
        begin = end + 1;
    }

    // Break into lines: greedy over the break opportunities.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t lineStart = 0;
    size_t i = 0;
    const float limit = style.maxWidth;
    const std::vector<std::uint8_t> breaks =
        limit > 0 ? LineBreakOpportunities(text) : std::vector<std::uint8_t>();
    while (i <= glyphs.size()) {
        if (i == glyphs.size() || glyphs[i].cp == '\n') {
            lines.emplace_back(lineStart, i);
            lineStart = i + 1;
            if (i == glyphs.size()) {
                break;
            }
            ++i;
            continue;
        }
        if (limit > 0) {
            // The next unbreakable piece, with the spaces that follow it.
            size_t j = i + 1;
            while (j < glyphs.size() && glyphs[j].cp != '\n' && breaks[j] == 0) {
                ++j;
            }
            // Spaces hang at the end of the line; they never push a word down.
            size_t trimmed = j;
            while (trimmed > lineStart && IsSpace(glyphs[trimmed - 1].cp)) {
                --trimmed;
            }
            if (trimmed > lineStart && i > lineStart &&
                Width(fonts, glyphs, lineStart, trimmed, style) > limit) {
                lines.emplace_back(lineStart, i);
                lineStart = i;
                while (lineStart < glyphs.size() && IsSpace(glyphs[lineStart].cp)) {
                    ++lineStart;
                }
                i = lineStart;
                continue;
            }
            i = j;
        } else {
            ++i;
        }
    }

    const float lineHeight = LineHeight(style.size, style.bold);
    float y = 0;
    for (auto [b, e] : lines) {
        size_t end = e;
        while (end > b && IsSpace(glyphs[end - 1].cp)) {
            --end;
        }
        // Lines are broken in logical order; each is then put in visual order on its own.
        auto par = std::prev(
            std::upper_bound(paragraphs.begin(), paragraphs.end(), b,
                             [](size_t index, const auto& p) { return index < p.first; }));
        par->second.EndLine(b - par->first, end - par->first);
        for (size_t k = b; k < end; ++k) {
            glyphs[k].level = par->second.Level(k - par->first);
        }
        std::vector<TextRun> logical = MakeRuns(fonts, glyphs, b, end, style);
        std::vector<std::uint8_t> levels;
        for (const auto& r : logical) {
            levels.push_back(r.level);
        }
        TextLine line;
        for (size_t k : VisualOrder(levels)) {
            line.runs.push_back(std::move(logical[k]));
        }
        PlaceRuns(fonts, style, lineHeight, y, line);
        block.width = std::max(block.width, line.width);
        y += line.height + style.lineSpacing;
        block.lines.push_back(std::move(line));
    }
    block.height = block.lines.empty() ? 0 : y - style.lineSpacing;
    AlignLines(style, block);
    return block;
}

void TextLayout::Layout(std::span<const TextSpan> spans, const TextStyle& style, TextBlock& out) {
    // The glyphs the line keeps: all but carriage returns, up to the last that is not a space
    // (spaces at the end of a line hang and are not drawn).
    std::size_t kept = 0;
    std::size_t count = 0;
    bool plain = style.maxWidth <= 0;
    for (const auto& span : spans) {
        for (std::size_t pos = 0; plain && pos < span.text.size();) {
            const char32_t cp = engine::DecodeUtf8(span.text, pos);
            if (cp == '\r') {
                continue;
            }
            plain = cp != '\n' && cp < kFirstRightToLeft;
            ++count;
            if (!IsSpace(cp)) {
                kept = count;
            }
        }
    }
    if (!plain) {
        out = Layout(spans, style);
        return;
    }
    FontLibrary& fonts = FontLibrary::Shared();
    out.lines.resize(1);
    TextLine& line = out.lines.front();
    std::size_t used = 0;
    std::size_t index = 0;
    Face previous = Face::Latin;
    for (const auto& span : spans) {
        for (std::size_t pos = 0; index < kept && pos < span.text.size();) {
            const char32_t cp = engine::DecodeUtf8(span.text, pos);
            if (cp == '\r') {
                continue;
            }
            const Face face =
                ChooseFace(fonts, cp, ClassifyCodepoint(cp), index > 0 ? &previous : nullptr);
            previous = face;
            ++index;
            if (used == 0 || line.runs[used - 1].face != face ||
                !(line.runs[used - 1].color == span.color)) {
                if (used == line.runs.size()) {
                    line.runs.emplace_back();
                }
                TextRun& r = line.runs[used++];
                r.face = face;
                r.color = span.color;
                r.utf8.clear();
                r.x = 0;
                r.width = 0;
                r.rtl = false;
                r.level = 0;
            }
            engine::AppendUtf8(line.runs[used - 1].utf8, cp);
        }
    }
    line.runs.resize(used);
    for (auto& r : line.runs) {
        r.width = RunWidth(fonts, r, style);
    }
    out.size = style.size;
    out.bold = style.bold;
    out.outline = std::max(0, style.outline);
    out.outlineColor = style.outlineColor;
    out.rtl = false;
    // As the general way counts: the line's height and spacing, less the spacing after the last.
    PlaceRuns(fonts, style, LineHeight(style.size, style.bold), 0, line);
    out.width = std::max(0.f, line.width);
    float y = 0;
    y += line.height + style.lineSpacing;
    out.height = y - style.lineSpacing;
    AlignLines(style, out);
}

float TextLayout::MeasureWidth(std::string_view markup, const TextStyle& style) {
    TextStyle one = style;
    // A limit of 0 turns wrapping off in a copy of the style, so the result is the width of the
    // widest line between line feeds.
    one.maxWidth = 0;
    return Layout(markup, Rgba{}, one).width;
}

// Draws a block from Layout into a new surface that the caller must free. A run that cannot be
// drawn is skipped and the rest still appears; null is returned when the surface itself cannot be
// created.
SDL_Surface* RasterizeText(const TextBlock& block) {
    FontLibrary& fonts = FontLibrary::Shared();
    const int o = block.outline;
    // Leaves room for the outline on both sides, and at least one pixel so that an empty block
    // still has a surface.
    const int w = std::max(1, static_cast<int>(std::ceil(block.width)) + 2 * o);
    const int h = std::max(1, static_cast<int>(std::ceil(block.height)) + 2 * o);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) {
        engine::Log::Error(std::string("Text: cannot create a surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(out, nullptr, 0);
    const float emojiScale = EmojiScale(fonts, block.size);
    auto render = [&](TTF_Font* font, const std::string& text, Rgba color) -> SDL_Surface* {
        const SDL_Color c{color.r, color.g, color.b, color.a};
        SDL_Surface* piece = TTF_RenderUTF8_Blended(font, text.c_str(), c);
        if (piece == nullptr) {
            return nullptr;
        }
        // Converted to the format of the output surface, which the linear stretch below needs. The
        // first surface is freed even if the conversion fails.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(piece, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(piece);
        return argb;
    };
    // The outlines go first, all of them, so that no outline covers a neighbour's fill.
    for (int pass = o > 0 ? 0 : 1; pass < 2; ++pass) {
        for (const auto& line : block.lines) {
            for (const auto& run : line.runs) {
                if (run.utf8.empty() || run.width <= 0) {
                    continue;
                }
                const float x = static_cast<float>(o) + line.offset + run.x;
                if (run.face == Face::Emoji) {
                    // Emoji get no outline and are drawn in the fill pass.
                    if (pass == 0) {
                        continue;
                    }
                    TTF_Font* font = Directed(fonts.Get(Face::Emoji, block.size, false), run.rtl);
                    SDL_Surface* argb =
                        font != nullptr ? render(font, run.utf8, run.color) : nullptr;
                    if (argb == nullptr) {
                        continue;
                    }
                    // Scaled from the strike and centred on the line.
                    const int dw =
                        static_cast<int>(std::lround(static_cast<float>(argb->w) * emojiScale));
                    const int dh =
                        static_cast<int>(std::lround(static_cast<float>(argb->h) * emojiScale));
                    SDL_Rect dst{static_cast<int>(std::lround(x)),
                                 static_cast<int>(
                                     std::lround(static_cast<float>(o) + line.top +
                                                 (line.height - static_cast<float>(dh)) * 0.5f)),
                                 dw, dh};
                    SDL_Rect clipped;
                    const SDL_Rect bounds{0, 0, w, h};
                    // The linear stretch does not clip, so it is used when the target lies wholly
                    // inside the surface. Otherwise SDL_BlitScaled does the clipping.
                    if (dw > 0 && dh > 0 && SDL_IntersectRect(&dst, &bounds, &clipped) &&
                        clipped.w == dst.w && clipped.h == dst.h) {
                        SDL_SoftStretchLinear(argb, nullptr, out, &dst);
                    } else if (dw > 0 && dh > 0) {
                        // Copies pixels with their alpha instead of blending them into the
                        // transparent surface.
                        SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
                        SDL_BlitScaled(argb, nullptr, out, &dst);
                    }
                    SDL_FreeSurface(argb);
                    continue;
                }
                TTF_Font* fill = Directed(fonts.Get(run.face, block.size, block.bold), run.rtl);
                if (fill == nullptr) {
                    continue;
                }
                // Rendered text has its baseline one ascent below its top, so runs in different
                // faces meet on one line: baseline 21 and ascent 18 put the top 3 pixels below the
                // line's top.
                const float y = static_cast<float>(o) + line.top + line.baseline -
                                static_cast<float>(TTF_FontAscent(fill));
                SDL_Surface* argb = nullptr;
                SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 0,
                             0};
                if (pass == 0) {
                    TTF_Font* outlined =
                        Directed(fonts.Get(run.face, block.size, block.bold, o), run.rtl);
                    // The outline fades with its run: alpha 255 with a run alpha of 128 gives 128.
                    argb = outlined != nullptr
                               ? render(outlined, run.utf8,
                                        Rgba{block.outlineColor.r, block.outlineColor.g,
                                             block.outlineColor.b,
                                             static_cast<std::uint8_t>(block.outlineColor.a *
                                                                       run.color.a / 255)})
                               : nullptr;
                    // The outlined glyphs are larger by the outline on every side.
                    dst.x -= o;
                    dst.y -= o;
                    if (argb != nullptr) {
                        SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
                    }
                } else {
                    argb = render(fill, run.utf8, run.color);
                    // Over an outline the fill blends; alone it is copied, keeping its alpha.
                    if (argb != nullptr) {
                        SDL_SetSurfaceBlendMode(argb,
                                                o > 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                    }
                }
                if (argb == nullptr) {
                    continue;
                }
                dst.w = argb->w;
                dst.h = argb->h;
                SDL_BlitSurface(argb, nullptr, out, &dst);
                SDL_FreeSurface(argb);
            }
        }
    }
    return out;
}

}  // namespace render
