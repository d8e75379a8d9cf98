#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Utf8.h"
#include "platform/render/Bidi.h"
#include "platform/render/TextLayout.h"

using render::Face;
using render::Rgba;
using render::TextBlock;
using render::TextLayout;
using render::TextLine;
using render::TextRun;
using render::TextStyle;

namespace {

const TextRun* RunWith(const TextLine& line, const std::string& part) {
    for (const auto& run : line.runs) {
        if (run.utf8.find(part) != std::string::npos) {
            return &run;
        }
    }
    return nullptr;
}

// The runs' text from the left, as the eye reads the line from the left.
std::string VisualText(const TextLine& line) {
    std::string out;
    for (const auto& run : line.runs) {
        out += run.utf8;
    }
    return out;
}

// The alpha of a surface's columns [x, x + w) against another surface of width w, summed.
long AlphaDifference(SDL_Surface* a, int x, SDL_Surface* b) {
    long diff = 0;
    const int h = std::min(a->h, b->h);
    for (int row = 0; row < h; ++row) {
        const auto* pa =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + row * a->pitch);
        const auto* pb =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + row * b->pitch);
        for (int col = 0; col < b->w && x + col < a->w; ++col) {
            diff += std::abs(static_cast<int>(pa[x + col] >> 24) - static_cast<int>(pb[col] >> 24));
        }
    }
    return diff;
}

SDL_Surface* RenderDigits(TTF_Font* font, const char* text, TTF_Direction direction) {
    TTF_SetFontDirection(font, direction);
    SDL_Surface* piece = TTF_RenderUTF8_Blended(font, text, SDL_Color{20, 20, 20, 255});
    SDL_Surface* argb =
        piece != nullptr ? SDL_ConvertSurfaceFormat(piece, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(piece);
    return argb;
}

}  // namespace

TEST(Bidi, LevelsAndVisualOrderFollowTheAlgorithm) {
    // Arabic, a space, digits: the paragraph is right to left, the digits sit one level higher.
    const render::BidiParagraph par(U"\u0644\u0639\u0628 130", false);
    EXPECT_TRUE(par.Rtl());
    EXPECT_EQ(par.Level(0), 1);
    EXPECT_EQ(par.Level(3), 1);
    EXPECT_EQ(par.Level(4), 2);
    // Without a strong character the paragraph keeps the direction it is given.
    EXPECT_TRUE(render::BidiParagraph(U"12 - 3", true).Rtl());
    EXPECT_FALSE(render::BidiParagraph(U"12 - 3", false).Rtl());
    EXPECT_FALSE(render::BidiParagraph(U"abc \u0644\u0639\u0628", true).Rtl());

    struct Case {
        std::vector<std::uint8_t> levels;
        std::vector<std::size_t> order;
    } cases[] = {
        {{0, 0, 0}, {0, 1, 2}},
        {{1, 1, 1}, {2, 1, 0}},
        {{1, 2, 2, 1}, {3, 1, 2, 0}},
        {{0, 1, 1, 0, 2}, {0, 2, 1, 3, 4}},
        {{1, 2, 3, 2, 1}, {4, 1, 2, 3, 0}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(render::VisualOrder(c.levels), c.order);
    }
    EXPECT_EQ(render::BidiMirror('['), U']');
    EXPECT_EQ(render::BidiMirror('}'), U'{');
    EXPECT_EQ(render::BidiMirror('a'), U'a');
}

TEST(BidiText, ANumberInArabicKeepsItsDigitsInReadingOrder) {
    TextStyle style;
    style.size = 32;
    // "Only those with an IQ of 130 pass": the number reads left to right inside the line.
    const TextBlock block =
        TextLayout::Layout("\u064a\u062c\u062a\u0627\u0632\u0647\u0627 130 \u0641\u0642\u0637",
                           Rgba{20, 20, 20, 255}, style);
    ASSERT_TRUE(block.rtl);
    ASSERT_EQ(block.lines.size(), 1u);
    const TextLine& line = block.lines[0];
    const TextRun* digits = RunWith(line, "130");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->utf8, "130");
    EXPECT_FALSE(digits->rtl);
    EXPECT_EQ(digits->level % 2, 0);
    // The first word is at the right end of the line, the last word at the left.
    EXPECT_NE(line.runs.back().utf8.find("\u064a\u062c\u062a"), std::string::npos);
    EXPECT_NE(line.runs.front().utf8.find("\u0641\u0642\u0637"), std::string::npos);

    // The drawn digits are the left-to-right shaping of "130", not the reversed "031", even
    // though the font was last used right to left.
    SDL_Surface* drawn = render::RasterizeText(block);
    ASSERT_NE(drawn, nullptr);
    TTF_Font* font = render::FontLibrary::Shared().Get(digits->face, style.size, false);
    ASSERT_NE(font, nullptr);
    SDL_Surface* forward = RenderDigits(font, "130", TTF_DIRECTION_LTR);
    SDL_Surface* backward = RenderDigits(font, "130", TTF_DIRECTION_RTL);
    ASSERT_TRUE(forward && backward);
    // Where the drawing puts the top of the digits' piece.
    const float ascentShift = line.baseline - static_cast<float>(TTF_FontAscent(font));
    SDL_Surface* crop =
        SDL_CreateRGBSurfaceWithFormat(0, forward->w, forward->h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect from{static_cast<int>(std::lround(line.offset + digits->x)),
                  static_cast<int>(std::lround(line.top + ascentShift)), forward->w, forward->h};
    SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(drawn, &from, crop, nullptr);
    EXPECT_EQ(AlphaDifference(crop, 0, forward), 0);
    EXPECT_GT(AlphaDifference(crop, 0, backward), 1000);
    for (SDL_Surface* s : {drawn, forward, backward, crop}) {
        SDL_FreeSurface(s);
    }
}

TEST(BidiText, BracketsAndPlaceholdersAreMirroredInRightToLeftText) {
    struct Case {
        const char* text;
        const char* left;   // the visual text at the left end of the line
        const char* right;  // and at the right end
    } cases[] = {
        // "[View leaderboard]": the opening bracket is on the right and opens to the left.
        {"[\u0639\u0631\u0636 \u0644\u0648\u062d\u0629]", "[", "]"},
        // "Beat {0}": the placeholder reads "{0}" at the left end.
        {"\u062a\u0641\u0648\u0642\u062a \u0639\u0644\u0649 {0}", "{0}", nullptr},
        // "(3) sets": digits and brackets together.
        {"(3) \u0645\u062c\u0645\u0648\u0639\u0627\u062a", nullptr, ")"},
    };
    for (const auto& c : cases) {
        const TextBlock block = TextLayout::Layout(c.text, Rgba{}, TextStyle{});
        ASSERT_TRUE(block.rtl) << c.text;
        ASSERT_EQ(block.lines.size(), 1u) << c.text;
        const std::string visual = VisualText(block.lines[0]);
        if (c.left != nullptr) {
            EXPECT_EQ(visual.rfind(c.left, 0), 0u) << c.text << " drawn as " << visual;
        }
        if (c.right != nullptr) {
            const std::string right = c.right;
            ASSERT_GE(visual.size(), right.size());
            EXPECT_EQ(visual.substr(visual.size() - right.size()), right)
                << c.text << " drawn as " << visual;
        }
        // A mirrored bracket is shaped left to right, so HarfBuzz does not mirror it back.
        for (const auto& run : block.lines[0].runs) {
            if (run.utf8 == "[" || run.utf8 == "]" || run.utf8 == "{" || run.utf8 == "}" ||
                run.utf8 == "(" || run.utf8 == ")") {
                EXPECT_FALSE(run.rtl) << c.text;
                EXPECT_EQ(run.level % 2, 1) << c.text;
            }
        }
    }
}

TEST(BidiText, LatinInsideArabicStaysLeftToRightInItsPlace) {
    // "Play Pelmora Match 2 now": the Latin name sits between the two Arabic words, reading left
    // to right.
    const TextBlock block = TextLayout::Layout(
        "\u0627\u0644\u0639\u0628 Pelmora Match 2 \u0627\u0644\u0622\u0646", Rgba{}, TextStyle{});
    ASSERT_TRUE(block.rtl);
    ASSERT_EQ(block.lines.size(), 1u);
    const TextLine& line = block.lines[0];
    const TextRun* latin = RunWith(line, "Pelmora");
    const TextRun* play = RunWith(line, "\u0627\u0644\u0639\u0628");
    const TextRun* now = RunWith(line, "\u0627\u0644\u0622\u0646");
    ASSERT_TRUE(latin && play && now);
    EXPECT_EQ(latin->utf8, "Pelmora Match 2");
    EXPECT_FALSE(latin->rtl);
    EXPECT_EQ(latin->face, Face::Latin);
    EXPECT_TRUE(play->rtl);
    EXPECT_LT(now->x, latin->x);
    EXPECT_LT(latin->x + latin->width, play->x + 0.5f);
    // The runs tile the line without gaps or overlaps.
    float x = 0;
    for (const auto& run : line.runs) {
        EXPECT_NEAR(run.x, x, 0.01f);
        x += run.width;
    }
    EXPECT_NEAR(line.width, x, 0.01f);
}

TEST(BidiText, LeftToRightTextIsUnchanged) {
    for (const char* text : {"Level 12 (best) [x] {0}", "Coins \xF0\x9F\x92\xB0 x3",
                             "\u5f00\u59cb (1/3)", "a < b > c"}) {
        const TextBlock block = TextLayout::Layout(text, Rgba{}, TextStyle{});
        EXPECT_FALSE(block.rtl) << text;
        ASSERT_EQ(block.lines.size(), 1u) << text;
        EXPECT_EQ(VisualText(block.lines[0]), text);
        for (const auto& run : block.lines[0].runs) {
            EXPECT_FALSE(run.rtl) << text;
            EXPECT_EQ(run.level, 0) << text;
        }
    }
    // An Arabic word inside English text reads right to left in its place; the number in
    // brackets after it belongs to it and stands to its left.
    const TextBlock mixed =
        TextLayout::Layout("Arabic: \u0639\u0631\u0628\u064a (7)", Rgba{}, TextStyle{});
    EXPECT_FALSE(mixed.rtl);
    ASSERT_EQ(mixed.lines.size(), 1u);
    EXPECT_EQ(VisualText(mixed.lines[0]).rfind("Arabic: (7)", 0), 0u);
    const TextRun* word = RunWith(mixed.lines[0], "\u0639\u0631\u0628\u064a");
    ASSERT_NE(word, nullptr);
    EXPECT_TRUE(word->rtl);
    EXPECT_EQ(&mixed.lines[0].runs.back(), word);
}

TEST(BidiText, ALongMixedLineWrapsInReadingOrder) {
    TextStyle style;
    style.size = 24;
    style.maxWidth = 220;
    style.align = render::TextAlign::Right;
    // "Watch the video in Pelmora and every brick you break gives you +5 points (today only)".
    const std::string first = "\u0634\u0627\u0647\u062f";
    const std::string last = "\u0641\u0642\u0637)";
    const std::string text =
        first +
        " \u0627\u0644\u0641\u064a\u062f\u064a\u0648 \u0641\u064a Pelmora Match "
        "\u0648\u0643\u0644 \u0637\u0648\u0628\u0629 \u062a\u062d\u0637\u0645\u0647\u0627 "
        "\u062a\u0645\u0646\u062d\u0643 +5 \u0646\u0642\u0627\u0637 "
        "(\u0627\u0644\u064a\u0648\u0645 " +
        last;
    const TextBlock block = TextLayout::Layout(text, Rgba{}, style);
    ASSERT_TRUE(block.rtl);
    ASSERT_GE(block.lines.size(), 3u);
    std::size_t letters = 0;
    for (const auto& line : block.lines) {
        EXPECT_LE(line.width, style.maxWidth + 0.5f);
        // Aligned to the right as asked.
        EXPECT_NEAR(line.offset + line.width, style.maxWidth, 0.5f);
        for (const auto& run : line.runs) {
            for (char32_t cp : engine::DecodeUtf8(run.utf8)) {
                letters += cp != ' ' ? 1 : 0;
            }
        }
    }
    std::size_t expected = 0;
    for (char32_t cp : engine::DecodeUtf8(text)) {
        expected += cp != ' ' ? 1 : 0;
    }
    EXPECT_EQ(letters, expected) << "every character drawn once";
    // The text starts at the right of the first line and ends at the left of the last one (the
    // closing bracket mirrored, as its own run).
    EXPECT_EQ(block.lines.front().runs.back().utf8.rfind(first, 0), 0u);
    const auto& lastLine = block.lines.back();
    ASSERT_GE(lastLine.runs.size(), 2u);
    EXPECT_EQ(lastLine.runs[0].utf8, "(");
    EXPECT_NE(lastLine.runs[1].utf8.find("\u0641\u0642\u0637"), std::string::npos);
    // The Latin words keep their order wherever the break falls.
    bool latinSeen = false;
    for (const auto& line : block.lines) {
        if (const TextRun* latin = RunWith(line, "Pelmora")) {
            EXPECT_FALSE(latin->rtl);
            EXPECT_EQ(latin->utf8.rfind("Pelmora", 0), 0u);
            latinSeen = true;
        }
    }
    EXPECT_TRUE(latinSeen);
    // Measuring gives what is drawn: the widest line and the whole height.
    SDL_Surface* s = render::RasterizeText(block);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, static_cast<int>(std::ceil(block.width)));
    EXPECT_EQ(s->h, static_cast<int>(std::ceil(block.height)));
    SDL_FreeSurface(s);
}
