// Draws every coded text in every language, so that the localisation can be looked at:
// pelmora_lgelib_png OUTPUT_FOLDER writes lgelib.png (one column per language) and one page per
// language (lgelib_<Language>.png). Uses the same font chain as the game: the first font that
// has a character draws it.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Language.h"
#include "foundation/LgeLib.h"

namespace {

const char* const kChain[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
};

struct Glyph {
    std::uint32_t cp;
    std::string utf8;
};

std::vector<Glyph> Decode(const std::string& s) {
    std::vector<Glyph> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back({cp, s.substr(i, static_cast<std::size_t>(1 + extra))});
        i += static_cast<std::size_t>(1 + extra);
    }
    return out;
}

bool IsArabic(std::uint32_t cp) {
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}
bool IsWide(std::uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x30FF);
}

class Fonts {
  public:
    explicit Fonts(int size) {
        for (const char* path : kChain) {
            TTF_Font* f = TTF_OpenFont(path, size);
            if (f == nullptr) {
                std::fprintf(stderr, "cannot open %s: %s\n", path, TTF_GetError());
            }
            fonts_.push_back(f);
        }
        if (fonts_[1] != nullptr) {
            TTF_SetFontDirection(fonts_[1], TTF_DIRECTION_RTL);
            TTF_SetFontScriptName(fonts_[1], "Arab");
        }
    }
    ~Fonts() {
        for (TTF_Font* f : fonts_) {
            if (f != nullptr) {
                TTF_CloseFont(f);
            }
        }
    }
    bool Ok() const {
        for (TTF_Font* f : fonts_) {
            if (f == nullptr) {
                return false;
            }
        }
        return true;
    }
    // The chain's choice for a character; -1 when no font has it.
    int For(std::uint32_t cp) const {
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            if (TTF_GlyphIsProvided32(fonts_[i], cp)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    TTF_Font* At(int i) const { return fonts_[static_cast<std::size_t>(i)]; }
    int LineHeight() const { return TTF_FontLineSkip(fonts_[2]); }

  private:
    std::vector<TTF_Font*> fonts_;
};

struct Run {
    int font;
    std::string text;
};

// Splits one line into runs of one font each; spaces and punctuation stay with the run before.
std::vector<Run> Runs(const Fonts& fonts, const std::vector<Glyph>& glyphs) {
    std::vector<Run> runs;
    for (const Glyph& g : glyphs) {
        int f = fonts.For(g.cp);
        if (f < 0) {
            f = 0;  // drawn as the first font's missing-glyph box, so it shows up
        }
        if (g.cp == ' ' && !runs.empty()) {
            f = runs.back().font;
        }
        if (runs.empty() || runs.back().font != f) {
            runs.push_back({f, ""});
        }
        runs.back().text += g.utf8;
    }
    return runs;
}

int Width(const Fonts& fonts, const std::vector<Glyph>& glyphs) {
    int total = 0;
    for (const Run& r : Runs(fonts, glyphs)) {
        int w = 0, h = 0;
        TTF_SizeUTF8(fonts.At(r.font), r.text.c_str(), &w, &h);
        total += w;
    }
    return total;
}

// Greedy wrapping at spaces, and between any two wide (CJK) characters.
std::vector<std::vector<Glyph>> Wrap(const Fonts& fonts, const std::string& text, int width) {
    std::vector<std::vector<Glyph>> lines;
    std::vector<Glyph> paragraph;
    const auto flushParagraph = [&] {
        std::vector<Glyph> line;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            // The next unit: one wide character, or a word with its trailing spaces.
            std::size_t j = i + 1;
            if (!IsWide(paragraph[i].cp)) {
                while (j < paragraph.size() && paragraph[j].cp != ' ' && !IsWide(paragraph[j].cp)) {
                    ++j;
                }
                while (j < paragraph.size() && paragraph[j].cp == ' ') {
                    ++j;
                }
            }
            std::vector<Glyph> candidate = line;
            candidate.insert(candidate.end(), paragraph.begin() + static_cast<long>(i),
                             paragraph.begin() + static_cast<long>(j));
            if (!line.empty() && Width(fonts, candidate) > width) {
                lines.push_back(line);
                line.assign(paragraph.begin() + static_cast<long>(i),
                            paragraph.begin() + static_cast<long>(j));
            } else {
                line = std::move(candidate);
            }
            i = j;
        }
        lines.push_back(line);
        paragraph.clear();
    };
    for (const Glyph& g : Decode(text)) {
        if (g.cp == '\n') {
            flushParagraph();
        } else {
            paragraph.push_back(g);
        }
    }
    flushParagraph();
    return lines;
}

// Draws a wrapped text into `target` at (x, y) within `width`; right-to-left lines are
// right-aligned and their runs laid out from the right. Returns the height used.
int Draw(SDL_Surface* target, const Fonts& fonts, const std::string& text, int x, int y, int width,
         SDL_Color colour) {
    const int lineHeight = fonts.LineHeight();
    int lineY = y;
    for (const std::vector<Glyph>& line : Wrap(fonts, text, width)) {
        bool rtl = false;
        for (const Glyph& g : line) {
            rtl = rtl || IsArabic(g.cp);
        }
        std::vector<Run> runs = Runs(fonts, line);
        if (rtl) {
            // Runs are laid out from the right; a lone bracket outside the Arabic font must then
            // be mirrored, as the bidirectional algorithm would.
            for (Run& run : runs) {
                if (run.font == 1 || run.text.find_first_not_of("()[] ") != std::string::npos) {
                    continue;
                }
                for (char& c : run.text) {
                    c = c == '(' ? ')' : c == ')' ? '(' : c == '[' ? ']' : c == ']' ? '[' : c;
                }
            }
        }
        int cursor = rtl ? x + width : x;
        for (const Run& run : runs) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(fonts.At(run.font), run.text.c_str(), colour);
            if (s == nullptr) {
                continue;
            }
            SDL_Rect dst{rtl ? cursor - s->w : cursor, lineY + (lineHeight - s->h) / 2, s->w, s->h};
            SDL_BlitSurface(s, nullptr, target, &dst);
            cursor += rtl ? -s->w : s->w;
            SDL_FreeSurface(s);
        }
        lineY += lineHeight;
    }
    return lineY - y;
}

SDL_Surface* NewPage(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s != nullptr) {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 250, 247, 240));
    }
    return s;
}

void Band(SDL_Surface* s, int y, int h, int w) {
    SDL_Rect r{0, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, 238, 232, 220));
}

// Lays out rows of cells; `measureOnly` gives the height without drawing.
int Table(SDL_Surface* target, const Fonts& fonts, const std::vector<std::size_t>& languages,
          int keyWidth, int columnWidth) {
    const SDL_Color ink{40, 36, 32, 255};
    const SDL_Color keyInk{150, 70, 30, 255};
    const int pad = 8;
    const int totalWidth = keyWidth + static_cast<int>(languages.size()) * columnWidth;
    int y = pad;
    // Header: each language in its own name.
    int headerHeight = 0;
    for (std::size_t c = 0; c < languages.size(); ++c) {
        const std::size_t lang = languages[c];
        const int h = Draw(
            target, fonts, Language::Names()[lang] + "  " + LgeLib::Lge.Texts()[lang],
            keyWidth + static_cast<int>(c) * columnWidth + pad, y, columnWidth - 2 * pad, keyInk);
        headerHeight = std::max(headerHeight, h);
    }
    y += headerHeight + pad;
    int row = 0;
    for (const auto& [key, text] : LgeLib::All()) {
        // Measure the row first so that alternate rows can be banded behind the text.
        int rowHeight = fonts.LineHeight();
        for (std::size_t lang : languages) {
            rowHeight = std::max(
                rowHeight,
                static_cast<int>(Wrap(fonts, text->Texts()[lang], columnWidth - 2 * pad).size()) *
                    fonts.LineHeight());
        }
        if (target != nullptr && row % 2 == 0) {
            Band(target, y - pad / 2, rowHeight + pad, totalWidth);
        }
        if (target != nullptr) {
            Draw(target, fonts, key, pad, y, keyWidth - 2 * pad, keyInk);
            for (std::size_t c = 0; c < languages.size(); ++c) {
                Draw(target, fonts, text->Texts()[languages[c]],
                     keyWidth + static_cast<int>(c) * columnWidth + pad, y, columnWidth - 2 * pad,
                     ink);
            }
        }
        y += rowHeight + pad;
        ++row;
    }
    return y;
}

bool Save(const Fonts& fonts, const std::vector<std::size_t>& languages, int keyWidth,
          int columnWidth, const std::string& path) {
    // A first pass without a surface only measures.
    const int width = keyWidth + static_cast<int>(languages.size()) * columnWidth;
    const int height = Table(nullptr, fonts, languages, keyWidth, columnWidth);
    SDL_Surface* page = NewPage(width, height);
    if (page == nullptr) {
        std::fprintf(stderr, "cannot make a %dx%d page: %s\n", width, height, SDL_GetError());
        return false;
    }
    Table(page, fonts, languages, keyWidth, columnWidth);
    const bool ok = IMG_SavePNG(page, path.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
    }
    SDL_FreeSurface(page);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    bool ok = true;
    {
        std::vector<std::size_t> all;
        for (std::size_t i = 0; i < Language::Names().size(); ++i) {
            all.push_back(i);
        }
        Fonts small(15);
        Fonts large(22);
        if (!small.Ok() || !large.Ok()) {
            // The pictures are for people to look at; a machine without the fonts still builds
            // (the font-coverage test is what fails there).
            std::fprintf(stderr, "warning: fonts missing, no pictures of the texts drawn\n");
        } else {
            ok = Save(small, all, 150, 250, (folder / "lgelib.png").string()) && ok;
            for (std::size_t i : all) {
                ok = Save(large, {i}, 220, 760,
                          (folder / ("lgelib_" + Language::Names()[i] + ".png")).string()) &&
                     ok;
            }
        }
    }
    TTF_Quit();
    if (ok) {
        std::printf("wrote %s\n", (folder / "lgelib.png").string().c_str());
    }
    return ok ? 0 : 1;
}
