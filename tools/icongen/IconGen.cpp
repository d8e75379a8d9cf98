// Draws the program's icon for the desktop: pelmora_icongen OUTPUT_FOLDER writes
// <size>x<size>/apps/org.pelmora.Pelmora.png for every size of the hicolor theme, the same picture
// as scalable/apps/org.pelmora.Pelmora.svg, and its one-colour outline as
// symbolic/apps/org.pelmora.Pelmora-symbolic.svg. The picture is two matching tiles on the board's
// dark ground, joined by the link line with its two turns, as a player makes them. Every pixel is
// measured against the shapes with 4 x 4 samples, so the small sizes stay smooth; the SVG files
// draw the same shapes with the same numbers.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../common/OutputFolder.h"

namespace {

struct Colour {
    float r, g, b, a;
};

// Distance from (x, y) to a rounded box centred at (cx, cy) with half sizes hw, hh and corner
// radius r; negative inside.
float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - hw + r;
    const float qy = std::abs(y - cy) - hh + r;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(float x, float y, float ax, float ay, float bx, float by) {
    const float px = x - ax;
    const float py = y - ay;
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - t * dx, py - t * dy);
}

Colour Over(Colour under, Colour top) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) {
        return {0, 0, 0, 0};
    }
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// The icon in a unit square (0..1 on both axes, y down).
Colour Sample(float x, float y) {
    Colour c{0, 0, 0, 0};
    // The ground: the board's deep blue, lighter towards the top.
    if (RoundBox(x, y, 0.5f, 0.5f, 0.47f, 0.47f, 0.2f) < 0) {
        const float t = y;
        c = {0.16f + 0.06f * (1 - t), 0.22f + 0.10f * (1 - t), 0.40f + 0.12f * (1 - t), 1};
    }
    // The link line: up from the left tile, across, and down into the right one.
    const float line =
        std::min({Segment(x, y, 0.27f, 0.52f, 0.27f, 0.2f), Segment(x, y, 0.27f, 0.2f, 0.73f, 0.2f),
                  Segment(x, y, 0.73f, 0.2f, 0.73f, 0.52f)});
    if (line < 0.045f) {
        c = Over(c, {1.0f, 0.84f, 0.25f, 1});
    }
    // Two cream tiles with a shadow below each.
    for (const float cx : {0.27f, 0.73f}) {
        if (RoundBox(x, y, cx, 0.67f, 0.17f, 0.19f, 0.05f) < 0) {
            c = Over(c, {0.05f, 0.07f, 0.15f, 0.45f});
        }
        if (RoundBox(x, y, cx, 0.64f, 0.17f, 0.19f, 0.05f) < 0) {
            c = Over(c, {0.99f, 0.95f, 0.85f, 1});
        }
        // The picture: a red berry with a green leaf.
        if (std::hypot(x - cx, y - 0.67f) < 0.085f) {
            c = Over(c, {0.88f, 0.22f, 0.27f, 1});
        }
        if (std::hypot(x - cx + 0.03f, y - 0.645f) < 0.025f) {
            c = Over(c, {1.0f, 0.62f, 0.62f, 1});
        }
        const float lx = x - (cx + 0.035f);
        const float ly = y - 0.56f;
        if ((lx * lx) / (0.055f * 0.055f) + (ly * ly) / (0.028f * 0.028f) < 1) {
            c = Over(c, {0.30f, 0.70f, 0.30f, 1});
        }
    }
    return c;
}

bool Draw(int size, const std::filesystem::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        return false;
    }
    constexpr int kSamples = 4;
    auto* pixels = static_cast<Uint8*>(s->pixels);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            std::array<float, 4> sum{};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Colour c = Sample(
                        (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                            static_cast<float>(size),
                        (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                            static_cast<float>(size));
                    sum[0] += c.r * c.a;
                    sum[1] += c.g * c.a;
                    sum[2] += c.b * c.a;
                    sum[3] += c.a;
                }
            }
            Uint8* out = pixels + py * s->pitch + px * 4;
            const float a = sum[3];
            for (int k = 0; k < 3; ++k) {
                out[k] = a > 0 ? static_cast<Uint8>(std::lround(255 * sum[k] / a)) : 0;
            }
            out[3] = static_cast<Uint8>(std::lround(255 * a / (kSamples * kSamples)));
        }
    }
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

constexpr const char* kAppId = "org.pelmora.Pelmora";

// The picture of Sample() in SVG, on a 128-unit square.
const char* const kScalable =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 1 1">
  <defs>
    <linearGradient id="ground" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#385284"/>
      <stop offset="1" stop-color="#293866"/>
    </linearGradient>
  </defs>
  <rect x="0.03" y="0.03" width="0.94" height="0.94" rx="0.2" fill="url(#ground)"/>
  <path d="M0.27 0.52V0.2H0.73V0.52" fill="none" stroke="#ffd640" stroke-width="0.09"
        stroke-linecap="round" stroke-linejoin="round"/>
  <g id="tile">
    <rect x="0.1" y="0.48" width="0.34" height="0.38" rx="0.05" fill="#0d1226" fill-opacity="0.45"/>
    <rect x="0.1" y="0.45" width="0.34" height="0.38" rx="0.05" fill="#fcf2d9"/>
    <circle cx="0.27" cy="0.67" r="0.085" fill="#e03845"/>
    <circle cx="0.24" cy="0.645" r="0.025" fill="#ff9e9e"/>
    <ellipse cx="0.305" cy="0.56" rx="0.055" ry="0.028" fill="#4db34d"/>
  </g>
  <use href="#tile" x="0.46"/>
</svg>
)svg";

// The outline in one colour, for panels and menus that draw their icons that way.
const char* const kSymbolic =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
  <path d="M4.5 7.5V2.5H11.5V7.5" fill="none" stroke="#2e3436" stroke-width="1.5"
        stroke-linecap="round" stroke-linejoin="round"/>
  <rect x="1.75" y="7.75" width="5.5" height="6.5" rx="1" fill="none" stroke="#2e3436" stroke-width="1.5"/>
  <rect x="8.75" y="7.75" width="5.5" height="6.5" rx="1" fill="none" stroke="#2e3436" stroke-width="1.5"/>
  <circle cx="4.5" cy="11" r="1.25" fill="#2e3436"/>
  <circle cx="11.5" cy="11" r="1.25" fill="#2e3436"/>
</svg>
)svg";

bool WriteText(const std::filesystem::path& file, const char* text) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    return !ec && static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    if (const int rc = toolsupport::OutputFolder(argc, argv, folder); rc != 0) {
        return rc;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::error_code ec;
        std::filesystem::create_directories(folder / name / "apps", ec);
        if (ec || !Draw(size, folder / name / "apps" / (std::string(kAppId) + ".png"))) {
            std::fprintf(stderr, "cannot write the %s icon in %s\n", name.c_str(),
                         folder.string().c_str());
            return 1;
        }
    }
    const std::string app(kAppId);
    if (!WriteText(folder / "scalable" / "apps" / (app + ".svg"), kScalable) ||
        !WriteText(folder / "symbolic" / "apps" / (app + "-symbolic.svg"), kSymbolic)) {
        std::fprintf(stderr, "cannot write the SVG icons in %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
