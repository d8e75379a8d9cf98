// Draws every coded text in every language with the game's text layout (font chain, shaping,
// right-to-left runs, wrapping), so that the localisation can be looked at:
// pelmora_lgelib_png OUTPUT_FOLDER writes lgelib.png (one column per language) and one page per
// language (lgelib_<Language>.png).

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/OutputFolder.h"
#include "foundation/Language.h"
#include "foundation/LgeLib.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TextLayout.h"

namespace {

constexpr render::Rgba kInk{40, 36, 32, 255};
constexpr render::Rgba kKeyInk{150, 70, 30, 255};
// Blank pixels on either side of a cell's text and between rows. A 250 pixel column therefore
// leaves 234 for the text.
constexpr int kPad = 8;

// Sizes in pixels of one picture: a column of keys at the left, then one column for each language
// drawn. The width is keyWidth plus columnWidth times the number of languages.
struct Page {
    int textSize;
    int keyWidth;
    int columnWidth;
};

// The text goes in as a single span of one colour. The width is the limit for wrapping, so a
// narrower column gives a taller block, and the block's height is what Table sizes its rows by.
render::TextBlock Block(const std::string& text, render::Rgba colour, int size, float width,
                        bool alignRight) {
    render::TextStyle style;
    style.size = size;
    style.maxWidth = width;
    style.align = alignRight ? render::TextAlign::Right : render::TextAlign::Left;
    return render::TextLayout::Layout(std::vector<render::TextSpan>{{text, colour}}, style);
}

void Blit(SDL_Surface* page, const render::TextBlock& block, int x, int y) {
    SDL_Surface* s = render::RasterizeText(block);
    if (s == nullptr) {
        return;
    }
    // Blending lets the page's ground and the row bands show through around the letters. A plain
    // copy would overwrite them with the text surface's transparent pixels.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_Rect dst{x, y, s->w, s->h};
    SDL_BlitSurface(s, nullptr, page, &dst);
    SDL_FreeSurface(s);
}

// Lays out the table once to measure it, then draws it when `page` is given.
int Table(SDL_Surface* page, const std::vector<std::size_t>& languages, const Page& p) {
    const int width = p.keyWidth + static_cast<int>(languages.size()) * p.columnWidth;
    const auto cellWidth = static_cast<float>(p.columnWidth - 2 * kPad);
    int y = kPad;
    int headerHeight = 0;
    for (std::size_t c = 0; c < languages.size(); ++c) {
        const std::size_t lang = languages[c];
        const auto block = Block(Language::Names()[lang] + " · " + LgeLib::Lge.Texts()[lang],
                                 kKeyInk, p.textSize, cellWidth, false);
        if (page != nullptr) {
            Blit(page, block, p.keyWidth + static_cast<int>(c) * p.columnWidth + kPad, y);
        }
        // The tallest header decides where the first row starts, since a long name may wrap in one
        // column and not in another.
        headerHeight = std::max(headerHeight, static_cast<int>(block.height));
    }
    y += headerHeight + kPad;
    int row = 0;
    for (const auto& [key, text] : LgeLib::All()) {
        // A whole row is laid out before any of it is drawn: the band has to go under the text,
        // and its height is known only after the last language.
        std::vector<render::TextBlock> cells;
        int rowHeight = 0;
        for (std::size_t lang : languages) {
            cells.push_back(Block(text->Texts()[lang], kInk, p.textSize, cellWidth,
                                  Language::Names()[lang] == "Arabic"));
            rowHeight = std::max(rowHeight, static_cast<int>(cells.back().height));
        }
        if (page != nullptr) {
            if (row % 2 == 0) {
                // The band reaches half a gap above and below the row, which fills the row's share
                // exactly. With y 50 and a row 30 high it covers 46 to 84, and the next row, at
                // 88, begins its own share at 84.
                SDL_Rect band{0, y - kPad / 2, width, rowHeight + kPad};
                SDL_FillRect(page, &band, SDL_MapRGB(page->format, 238, 232, 220));
            }
            Blit(page,
                 Block(key, kKeyInk, p.textSize, static_cast<float>(p.keyWidth - 2 * kPad), false),
                 kPad, y);
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const int cellX = p.keyWidth + static_cast<int>(c) * p.columnWidth + kPad;
                Blit(page, cells[c], cellX, y);
            }
        }
        // The measuring pass advances y just as the drawing pass does. Nothing that moves y may
        // depend on `page`, or the picture would be cut off or left with empty space.
        y += rowHeight + kPad;
        ++row;
    }
    return y;
}

bool Save(const std::vector<std::size_t>& languages, const Page& p, const std::string& path) {
    const int width = p.keyWidth + static_cast<int>(languages.size()) * p.columnWidth;
    // The surface needs its height before anything is drawn, so the first pass runs without a page
    // and returns it, bottom gap included.
    const int height = Table(nullptr, languages, p);
    SDL_Surface* page =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (page == nullptr) {
        std::fprintf(stderr, "cannot make a %dx%d page: %s\n", width, height, SDL_GetError());
        return false;
    }
    SDL_FillRect(page, nullptr, SDL_MapRGB(page->format, 250, 247, 240));
    Table(page, languages, p);
    const bool ok = IMG_SavePNG(page, path.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
    }
    SDL_FreeSurface(page);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    if (const int failed = toolsupport::OutputFolder(argc, argv, folder)) {
        return failed;
    }
    render::FontLibrary& fonts = render::FontLibrary::Shared();
    if (!fonts.Has(render::Face::Latin) || !fonts.Has(render::Face::Cjk)) {
        // The pictures are for people to look at; a machine without the fonts still builds (the
        // font-coverage test is what fails there).
        std::fprintf(stderr, "warning: fonts missing, no pictures of the texts drawn\n");
        render::FontLibrary::Shutdown();
        return 0;
    }
    std::vector<std::size_t> all;
    // One index serves for a language's name and for its entry in each text's Texts().
    for (std::size_t i = 0; i < Language::Names().size(); ++i) {
        all.push_back(i);
    }
    bool ok = Save(all, {15, 150, 250}, (folder / "lgelib.png").string());
    for (std::size_t i : all) {
        // Save stands before `&& ok` so that it still runs after an earlier page failed; the other
        // way round, one failure would skip the remaining languages. Here the single column is 760
        // wide, which leaves 744 for the text.
        ok = Save({i}, {22, 220, 760},
                  (folder / ("lgelib_" + Language::Names()[i] + ".png")).string()) &&
             ok;
    }
    render::FontLibrary::Shutdown();
    if (ok) {
        std::printf("wrote %s\n", (folder / "lgelib.png").string().c_str());
    }
    return ok ? 0 : 1;
}
