#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace render {

// Emoji pictures packed into atlas textures as they are first asked for, each at the pixel size
// it is drawn at, so that a board draws its pictures as plain copies. Pictures come from Noto
// Color Emoji's single bitmap strike, scaled smoothly (bilinear) down or up; a cell is at most a
// page.
class EmojiAtlas {
  public:
    struct Cell {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        // The picture in memory, kept for software targets.
        std::shared_ptr<class DirectImage> image;
    };

    explicit EmojiAtlas(SDL_Renderer* renderer, bool keepImages = false);
    ~EmojiAtlas();
    EmojiAtlas(const EmojiAtlas&) = delete;
    EmojiAtlas& operator=(const EmojiAtlas&) = delete;

    // None when the emoji font is missing or has no picture for the text (logged once). With a
    // halo colour (ARGB, 0 for none) the picture is drawn a little smaller inside a soft ring of
    // that colour, so that light pictures stand out from light cards; the cell keeps its size.
    const Cell* Get(const std::string& utf8, int pixelSize, std::uint32_t halo = 0);

    // Width over height of the picture as the font draws it (1 when unknown).
    float Aspect(const std::string& utf8);

    int Pictures() const { return static_cast<int>(cells_.size()); }
    int Pages() const { return static_cast<int>(pages_.size()); }

    static constexpr int kPageSize = 512;

  private:
    struct Page {
        SDL_Texture* texture = nullptr;
        int shelfY = 0;
        int shelfH = 0;
        int cursorX = 0;
    };
    bool Allocate(int w, int h, Cell& cell);

    SDL_Renderer* renderer_;
    bool keepImages_;
    std::vector<Page> pages_;
    std::map<std::tuple<std::string, int, std::uint32_t>, Cell, std::less<>> cells_;
    std::map<std::string, bool> missing_;
    std::map<std::string, float> aspects_;
};

}  // namespace render
