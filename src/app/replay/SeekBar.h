#pragma once

#include <string>

#include "platform/render/Canvas.h"
#include "platform/render/PixelRect.h"

namespace replay {

// The bar over a replay shown in a window: how far the playback is into the recording, the
// speed or that it is paused. A click on the track, or a drag along it, seeks there.
class SeekBar {
  public:
    struct State {
        double positionMs = 0;
        double totalMs = 0;
        double speed = 1;
        bool paused = false;
        bool ended = false;
        bool operator==(const State&) const = default;
    };

    // Design units, along the bottom edge of the design.
    static constexpr float kHeight = 56;
    static constexpr float kTrackLeft = 64;
    static constexpr float kTrackRight = 400;

    // Whether a design point falls on the bar.
    static bool Hits(float x, float y);
    // The game time a point of the bar stands for (the track's ends beyond it).
    static double TimeAt(float x, double totalMs);
    // "m:ss" of a time in ms (whole seconds, rounded down).
    static std::string Clock(double ms);
    // What the bar says on its right: the times and the speed, "paused" or "end".
    static std::string Label(const State& s);

    // Whether two states draw the same pixels at a view scale: the same words, the same mark and
    // the knob on the same pixel.
    static bool SameLook(const State& a, const State& b, float viewScale);
    // The output pixels the bar covers.
    static render::PixelRect Place(const render::Canvas& canvas);
    // Draws the bar onto the canvas' output, over the frame there.
    static void Draw(render::Canvas& canvas, const State& s);
};

}  // namespace replay
