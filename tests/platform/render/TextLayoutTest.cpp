#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TtfTextMetrics.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "support/TempDir.h"

using render::Face;
using render::Rgba;
using render::TextLayout;
using render::TextStyle;

namespace {

// Gives one entry per run in line order, without merging equal neighbours. Comparing the result
// with a list therefore also fixes the number of runs: a Latin text split in two by an emoji
// yields Latin twice.
std::vector<Face> FacesOf(const render::TextBlock& block) {
    std::vector<Face> faces;
    for (const auto& line : block.lines) {
        for (const auto& run : line.runs) {
            faces.push_back(run.face);
        }
    }
    return faces;
}

}  // namespace

// The renderer reads colour markup with the toolkit's one reader, so what a text field measures is
// what is drawn; with both namespaces in view there is still one function to call.
TEST(ColorMarkup, TheRendererDrawsWhatTheToolkitReads) {
    const Rgba white{};
    const Rgba red{255, 0, 0, 255};
    {
        using namespace render;
        using namespace ui;
        // The unqualified call is itself the check: a second ParseColorMarkup with the same
        // parameters in the other namespace would make it ambiguous, and the test would not
        // compile.
        EXPECT_EQ(ParseColorMarkup("a[color=#ff0000]b", white).back().color, red);
    }
    TextStyle style;
    // Mostly damaged markup: a closing tag with nothing open, a colour that is not hexadecimal,
    // and one closing tag too many. The expected text is not spelled out, since what matters is
    // that drawing and stripping agree on each.
    for (const char* text : {"a[/color]b", "[color=#zzzzzz]x[/color]", "x[color=#ff0000]y[/color]z",
                             "[color=#ff0000]a[/color][/color]b"}) {
        std::string drawn;
        for (const auto& line : TextLayout::Layout(text, white, style).lines) {
            for (const auto& run : line.runs) {
                drawn += run.utf8;
            }
        }
        EXPECT_EQ(drawn, ui::StripColorMarkup(text)) << text;
    }
}

TEST(TextLayout, EachScriptGoesToItsFaceOfTheChain) {
    TextStyle style;
    // Six pieces of text become three runs. Latin and Cyrillic share one face, and so do Chinese
    // and kana, while a space joins the run before it, which is why the first run ends in a space.
    const auto block = TextLayout::Layout("Play Играть 开始 はじめ 시작 ", Rgba{}, style);
    EXPECT_EQ(FacesOf(block), (std::vector<Face>{Face::Latin, Face::Cjk, Face::Korean}));
    ASSERT_EQ(block.lines.size(), 1u);
    EXPECT_EQ(block.lines[0].runs[0].utf8, "Play Играть ");

    // The emoji cuts the Latin text in two, so the Latin face comes back as a third run. The width
    // check shows that the middle run takes up room in the line.
    const auto emoji = TextLayout::Layout("Coins \xF0\x9F\x92\xB0 x3", Rgba{}, style);
    EXPECT_EQ(FacesOf(emoji), (std::vector<Face>{Face::Latin, Face::Emoji, Face::Latin}));
    EXPECT_GT(emoji.lines[0].runs[1].width, 10.f);
}

// Laying out into a kept block gives what a new layout gives, whichever way it takes: a plain line
// (several colours, emoji, accents, spaces at either end, a bold outlined centred label) and texts
// the full way needs (a wrap, a second line, right to left), one after the other into one block,
// so that runs and lines left from a longer text must not survive into a shorter one.
TEST(TextLayout, AKeptBlockLaysOutAsANewOne) {
    const Rgba white{};
    const Rgba red{255, 0, 0, 255};
    TextStyle plain;
    TextStyle label;
    label.size = 30;
    label.bold = true;
    label.outline = 2;
    label.align = render::TextAlign::Center;
    label.lineSpacing = 4;
    TextStyle wrapped;
    wrapped.maxWidth = 120;
    struct Case {
        std::vector<render::TextSpan> spans;
        TextStyle style;
    };
    const std::vector<Case> cases = {
        {{{"Coins \xF0\x9F\x92\xB0 x3 and more", white}}, plain},
        {{{"00:04:59", white}}, label},
        {{{"  Ünïcödé  ", white}, {"red", red}, {"  ", white}}, plain},
        {{{"", white}}, label},
        {{{"a\r\nb", white}}, plain},
        {{{"one two three four five six", white}}, wrapped},
        {{{"המשחק 12", white}}, label},
        {{{"00:04:58", red}}, label},
    };
    render::TextBlock kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spans.front().text);
        TextLayout::Layout(c.spans, c.style, kept);
        const render::TextBlock fresh = TextLayout::Layout(c.spans, c.style);
        EXPECT_EQ(kept.width, fresh.width);
        EXPECT_EQ(kept.height, fresh.height);
        EXPECT_EQ(kept.rtl, fresh.rtl);
        EXPECT_EQ(kept.size, fresh.size);
        EXPECT_EQ(kept.bold, fresh.bold);
        EXPECT_EQ(kept.outline, fresh.outline);
        ASSERT_EQ(kept.lines.size(), fresh.lines.size());
        for (std::size_t l = 0; l < fresh.lines.size(); ++l) {
            const auto& a = kept.lines[l];
            const auto& b = fresh.lines[l];
            EXPECT_EQ(a.width, b.width);
            EXPECT_EQ(a.top, b.top);
            EXPECT_EQ(a.baseline, b.baseline);
            EXPECT_EQ(a.height, b.height);
            EXPECT_EQ(a.offset, b.offset);
            ASSERT_EQ(a.runs.size(), b.runs.size());
            for (std::size_t r = 0; r < b.runs.size(); ++r) {
                EXPECT_EQ(a.runs[r].face, b.runs[r].face);
                EXPECT_EQ(a.runs[r].color, b.runs[r].color);
                EXPECT_EQ(a.runs[r].utf8, b.runs[r].utf8);
                EXPECT_EQ(a.runs[r].x, b.runs[r].x);
                EXPECT_EQ(a.runs[r].width, b.runs[r].width);
                EXPECT_EQ(a.runs[r].rtl, b.runs[r].rtl);
                EXPECT_EQ(a.runs[r].level, b.runs[r].level);
            }
        }
    }
}

TEST(TextLayout, ArabicIsOneRightToLeftRunWithNumbersBesideIt) {
    TextStyle style;
    // The box gives the alignment something to work against: at the left the offset is 0, and at
    // the right offset plus width must reach 400.
    style.maxWidth = 400;
    // "Level 12" in Arabic: the number is drawn in Noto Sans to the left of the words.
    const auto block = TextLayout::Layout("المستوى 12", Rgba{}, style);
    EXPECT_TRUE(block.rtl);
    ASSERT_EQ(block.lines.size(), 1u);
    // Runs are stored as they stand on the line, from left to right. The Arabic word comes first
    // in the string but is drawn at the right, so it is the last run.
    const auto& runs = block.lines[0].runs;
    ASSERT_GE(runs.size(), 1u);
    EXPECT_EQ(runs.back().face, Face::Arabic);
    EXPECT_TRUE(runs.back().rtl);
    // The alignment is the field's in either direction.
    EXPECT_NEAR(block.lines[0].offset, 0.f, 0.5f);
    style.align = render::TextAlign::Right;
    const auto right = TextLayout::Layout("المستوى 12", Rgba{}, style);
    EXPECT_NEAR(right.lines[0].offset + right.lines[0].width, 400.f, 0.5f);
}

TEST(TextLayout, WrapsAtSpacesAndBetweenCjkCharacters) {
    TextStyle style;
    style.size = 24;
    style.maxWidth = 200;
    // The line counts are lower bounds, because the exact number depends on the glyph widths of
    // the fonts.
    struct Case {
        const char* text;
        size_t minLines;
    } cases[] = {
        {"Link two tiles with the same picture by a line with at most two turns.", 3},
        {"用不超过两个拐角的线连接两张相同的图片。消除所有图片即可过关。", 3},
        {"同じ絵のタイルを二つ選んで線でつなぎましょう。", 2},
        {"같은 그림의 타일 두 개를 선으로 연결하세요.", 2},
        {"صل بين بلاطتين متطابقتين بخط لا يزيد عن منعطفين", 2},
    };
    for (const auto& c : cases) {
        const auto block = TextLayout::Layout(c.text, Rgba{}, style);
        EXPECT_GE(block.lines.size(), c.minLines) << c.text;
        for (const auto& line : block.lines) {
            EXPECT_LE(line.width, 200.f + 0.5f) << c.text;
            ASSERT_FALSE(line.runs.empty()) << c.text;
            // A reader of Arabic begins at the right end of the line, which is the last run, so
            // that is the one to look at for what starts the line.
            const std::string& first = block.rtl ? line.runs.back().utf8 : line.runs[0].utf8;
            // Searching backwards from position 0 can match at the very start and nowhere else, so
            // a result of 0 means the line begins with the full stop.
            EXPECT_NE(first.rfind("。", 0), 0u) << "line starts with a full stop: " << c.text;
            EXPECT_NE(first.front(), ' ') << c.text;
        }
        // Lines are at least the Latin line height; taller scripts make them taller.
        EXPECT_GE(
            block.height,
            static_cast<float>(block.lines.size()) * TextLayout::LineHeight(24, false) - 0.5f);
        // A line may not start above the bottom of the one before it. The stored height is used
        // rather than a fixed step, because lines with taller scripts are taller.
        for (size_t i = 1; i < block.lines.size(); ++i) {
            EXPECT_GE(block.lines[i].top, block.lines[i - 1].top + block.lines[i - 1].height);
        }
    }
    // An explicit line break always breaks; a word wider than the box stays whole.
    EXPECT_EQ(TextLayout::Layout("a\nb", Rgba{}, TextStyle{}).lines.size(), 2u);
    // Eleven letters at size 24 cannot fit in 20, and there is no place to break, so one overlong
    // line is the expected result.
    style.maxWidth = 20;
    EXPECT_EQ(TextLayout::Layout("Unbreakable", Rgba{}, style).lines.size(), 1u);
}

// Lines break where the Unicode line-breaking rules allow: punctuation stays with its word,
// Korean words stay whole and break at spaces, Chinese and Japanese break between ideographs.
// Each box is a little wider than the first line it must hold.
TEST(TextLayout, LinesBreakByTheUnicodeRulesAndKoreanAtSpaces) {
    // The first line can be shorter than the box. In the first case "Trouvez les paires" fits but
    // the "!" does not, and as the two may not be parted, "paires" moves down with it. In the
    // Chinese case the box holds five ideographs, yet the second line has four: a fifth would
    // leave the full stop to begin the next line.
    struct Case {
        const char* text;
        const char* fits;  // what the box is measured to hold
        std::vector<std::string> lines;
    } cases[] = {
        {"Trouvez les paires !", "Trouvez les paires", {"Trouvez les", "paires !"}},
        {"Voulez-vous continuer ?", "Voulez-vous continuer", {"Voulez-vous", "continuer ?"}},
        {"이 기능을 사용하시겠습니까?", "이 기능을 사용", {"이 기능을", "사용하시겠습니까?"}},
        {"사용하시겠습니까?", "사용", {"사용하시겠습니까?"}},
        {"코인 30개를 받으세요", "코인 30", {"코인", "30개를", "받으세요"}},
        {"Link two tiles", "Link two", {"Link two", "tiles"}},
        {"消除所有图片即可过关。", "消除所有图", {"消除所有图", "片即可过", "关。"}},
        {"はじめましょう", "はじめ", {"はじめ", "ましょ", "う"}},
    };
    for (const auto& c : cases) {
        TextStyle style;
        style.size = 24;
        // Measuring with the same style makes the box suit whatever widths the font has. The extra
        // unit keeps rounding from pushing out the very text the box is meant to hold.
        style.maxWidth = TextLayout::MeasureWidth(c.fits, style) + 1;
        std::vector<std::string> lines;
        for (const auto& line : TextLayout::Layout(c.text, Rgba{}, style).lines) {
            std::string text;
            for (const auto& run : line.runs) {
                // The joined text is compared exactly, so a space at which a line breaks must not
                // be left in its runs: "Link two" is expected with no space after it.
                text += run.utf8;
            }
            lines.push_back(text);
        }
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(TextLayout, RasterizesEveryScriptWithInk) {
    TextStyle style;
    style.size = 28;
    for (const char* text : {"Pelmora", "Настройки", "设置", "設定", "設定を", "설정", "الإعدادات",
                             "\xF0\x9F\x90\xB6"}) {
        const auto block = TextLayout::Layout(text, Rgba{20, 20, 20, 255}, style);
        SDL_Surface* s = render::RasterizeText(block);
        ASSERT_NE(s, nullptr);
        int inked = 0;
        for (int y = 0; y < s->h; ++y) {
            // The pitch is in bytes and may be more than four times the width, so the row is found
            // by bytes first and then read as 32-bit pixels.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                              y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                // The top byte of a pixel is its alpha. Counting those more than half opaque
                // leaves out the faint edges of glyphs, and a surface with nothing drawn would
                // count 0.
                inked += (row[x] >> 24) > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 30) << text;
        SDL_FreeSurface(s);
    }
}

TEST(TextLayout, OutlineSurroundsTheGlyphsInItsColour) {
    TextStyle style;
    style.size = 40;
    style.bold = true;
    // Laid out before the outline is set, so that the two blocks differ in nothing but the
    // outline.
    const auto plain = TextLayout::Layout("Il", Rgba{255, 255, 255, 255}, style);
    style.outline = 3;
    style.outlineColor = Rgba{255, 0, 0, 255};
    const auto outlined = TextLayout::Layout("Il", Rgba{255, 255, 255, 255}, style);
    SDL_Surface* a = render::RasterizeText(plain);
    SDL_Surface* b = render::RasterizeText(outlined);
    ASSERT_TRUE(a && b);
    // An outline of 3 adds 3 on each side, so both the width and the height grow by 6.
    EXPECT_EQ(b->w, a->w + 6);
    EXPECT_EQ(b->h, a->h + 6);
    int red = 0;
    int white = 0;
    for (int y = 0; y < b->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < b->w; ++x) {
            // Half-covered edge pixels mix the fill with the outline or the background. Only fully
            // opaque ones can be compared with an exact colour, after the mask has taken off the
            // alpha byte.
            if ((row[x] >> 24) == 255) {
                red += (row[x] & 0xffffffu) == 0xff0000u ? 1 : 0;
                white += (row[x] & 0xffffffu) == 0xffffffu ? 1 : 0;
            }
        }
    }
    EXPECT_GT(red, 50) << "an outline all round";
    EXPECT_GT(white, 50) << "the fill on top";
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

TEST(TtfTextMetrics, AutoSizedTextFieldsTakeTheDrawnSize) {
    ui::GRoot& root = ui::GRoot::inst();
    // The root is shared, and its metrics are what the field sizes itself with. They must be in
    // place before the text is set.
    root.SetTextMetrics(std::make_shared<render::TtfTextMetrics>());
    auto* field = root.Add(std::make_unique<ui::GTextField>());
    ui::TextFormat f = field->format();
    f.style.size = 30;
    field->format(f);
    field->autoSize(ui::AutoSizeType::Both);
    field->text("Hello 你好 مرحبا");
    TextStyle style;
    style.size = 30;
    const auto block = TextLayout::Layout("Hello 你好 مرحبا", Rgba{}, style);
    // The field's size is compared with the layout's size rounded up, with one unit of slack. The
    // comparison holds only because both use size 30 and the same string.
    EXPECT_NEAR(field->width(), std::ceil(block.width), 1.f);
    EXPECT_NEAR(field->height(), std::ceil(block.height), 1.f);
    // Wrapping at a fixed width grows the height.
    field->autoSize(ui::AutoSizeType::Height);
    field->width(80);
    field->text("Link two tiles with the same picture");
    // At a width of 80 the sentence has to take at least three lines, less one unit for rounding.
    EXPECT_GT(field->height(), 3 * TextLayout::LineHeight(30, false) - 1);
    // Drops the root together with the metrics set above, so that later tests start with a fresh
    // one.
    ui::GRoot::ResetInstance();
}

TEST(FontLibrary, AMissingOrBrokenFontLogsAndTextFallsBack) {
    const testsupport::TempDir dir("fonts");
    const std::string broken = dir.File("broken.ttf");
    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // file before the font library reads it.
    std::ofstream(broken) << "not a font";
    {
        engine::LogCapture log;
        render::FontLibrary::UseFiles(
            {{Face::Cjk, "/nonexistent/DroidSansFallbackFull.ttf"}, {Face::Korean, broken}});
        EXPECT_FALSE(render::FontLibrary::Shared().Has(Face::Cjk));
        // One error for two bad fonts: the missing file is noticed by now, while the broken one
        // exists and is found out when it has to be opened.
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(log.Contains("Droid Sans Fallback"));

        // Chinese has no face now: it is drawn with the first face there is (as missing-glyph
        // boxes), and nothing breaks.
        const auto block = TextLayout::Layout("开始 Play", Rgba{}, TextStyle{});
        ASSERT_EQ(block.lines.size(), 1u);
        for (const auto& run : block.lines[0].runs) {
            EXPECT_NE(run.face, Face::Cjk);
        }
        SDL_Surface* s = render::RasterizeText(block);
        ASSERT_NE(s, nullptr);
        SDL_FreeSurface(s);

        // A file that is no font fails to open (once per size), with its path in the message.
        const auto korean = TextLayout::Layout("시작", Rgba{}, TextStyle{});
        SDL_FreeSurface(render::RasterizeText(korean));
        EXPECT_TRUE(log.Contains(broken));
        // The count is taken after the first failure, so the same text at the same size must add
        // nothing to it.
        const int errors = log.Count(engine::LogType::Error);
        SDL_FreeSurface(render::RasterizeText(TextLayout::Layout("시작", Rgba{}, TextStyle{})));
        EXPECT_EQ(log.Count(engine::LogType::Error), errors) << "reported once";
    }
    // The library is shared by the whole process, so it is shut down here rather than left with
    // this test's font files.
    render::FontLibrary::Shutdown();
}
