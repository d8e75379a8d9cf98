// Every picture of every tile set can be told from its card at a glance on the smallest tiles
// (the 7 x 12 board): the picture's outline is not lost in the card's near-white. Measured on the
// pictures as the renderer packs them: of the outline pixels (opaque pixels next to transparent
// ones), the share that lie within a small luminance distance of the card. The bar is set from
// the sets' pictures that read well (a few tenths at most) with room above them, so a white cloud
// or a grey newspaper on the white card fails it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/render/DirectImage.h"
#include "platform/render/EmojiAtlas.h"
#include "platform/render/Offscreen.h"

namespace {

// The picture's size on the smallest tiles, in design pixels.
constexpr int kPictureSize = 44;
// The card's face, between its gradient's two ends (#ffffff and #eef3fc).
constexpr double kCard[3] = {0.967, 0.976, 0.994};
// An outline pixel nearer the card than this (CIE76 distance) is lost in it.
constexpr double kLost = 25;
// The share of lost outline pixels a picture may have.
constexpr double kBar = 0.5;

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Lab {
    double l, a, b;
};

// CIE L*a*b* of an sRGB colour (D65), for distances as the eye sees them.
Lab ToLab(double r, double g, double b) {
    const double lr = Linear(r);
    const double lg = Linear(g);
    const double lb = Linear(b);
    const double x = (0.4124 * lr + 0.3576 * lg + 0.1805 * lb) / 0.95047;
    const double y = 0.2126 * lr + 0.7152 * lg + 0.0722 * lb;
    const double z = (0.0193 * lr + 0.1192 * lg + 0.9505 * lb) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(const Lab& p, const Lab& q) {
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

// The share of the picture's outline that is lost in the card, 0 to 1.
double LostOutline(const render::DirectImage& picture) {
    const int w = picture.width();
    const int h = picture.height();
    const std::uint32_t* px = picture.pixels();
    auto alpha = [&](int x, int y) -> std::uint32_t {
        return x < 0 || y < 0 || x >= w || y >= h ? 0u : px[y * w + x] >> 24;
    };
    const Lab card = ToLab(kCard[0], kCard[1], kCard[2]);
    int outline = 0;
    int lost = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (alpha(x, y) < 128) {
                continue;
            }
            if (alpha(x - 1, y) >= 128 && alpha(x + 1, y) >= 128 && alpha(x, y - 1) >= 128 &&
                alpha(x, y + 1) >= 128) {
                continue;
            }
            // Over the card, as drawn.
            const std::uint32_t p = px[y * w + x];
            const double a = (p >> 24) / 255.0;
            auto over = [&](int shift, double under) {
                return a * (((p >> shift) & 0xff) / 255.0) + (1 - a) * under;
            };
            const Lab seen = ToLab(over(16, kCard[0]), over(8, kCard[1]), over(0, kCard[2]));
            ++outline;
            if (Distance(seen, card) < kLost) {
                ++lost;
            }
        }
    }
    return outline > 0 ? static_cast<double>(lost) / outline : 1.0;
}

TEST(TilePictures, EveryPictureStandsOutFromItsCard) {
    std::ifstream in(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Game/package.json");
    const nlohmann::json package = nlohmann::json::parse(in);
    std::map<std::string, std::string> emoji;
    std::map<std::string, std::uint32_t> halo;
    for (const auto& item : package["images"]) {
        if (item.contains("emoji")) {
            const std::string name = item["name"].get<std::string>();
            emoji[name] = item["emoji"].get<std::string>();
            // "#aarrggbb" as the package writes it.
            halo[name] = item.contains("halo")
                             ? static_cast<std::uint32_t>(std::stoul(
                                   item["halo"].get<std::string>().substr(1), nullptr, 16))
                             : 0;
        }
    }
    render::Offscreen target(64, 64);
    ASSERT_TRUE(target.ok());
    render::EmojiAtlas& atlas = target.canvas().Emoji();
    int pictures = 0;
    for (int set = 0; set < 23; ++set) {
        for (int i = 0; i < 21; ++i) {
            const std::string name = std::to_string(set) + "_" + std::to_string(i);
            ASSERT_TRUE(emoji.contains(name)) << name;
            const render::EmojiAtlas::Cell* cell = atlas.Get(emoji[name], kPictureSize, halo[name]);
            ASSERT_NE(cell, nullptr) << name;
            ASSERT_NE(cell->image, nullptr) << name;
            EXPECT_LT(LostOutline(*cell->image), kBar)
                << "picture " << name << " (" << emoji[name] << ") is lost in its card";
            ++pictures;
        }
    }
    EXPECT_EQ(pictures, 23 * 21);
}

}  // namespace
