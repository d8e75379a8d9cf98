/*
 * Draws a replay's control bar and turns points on it back into game time. Nothing is kept between
 * calls: each function works from the State or numbers passed in and the fixed track from 64 to
 * 400 design units. Played and Label turn a State into a knob position and words; Draw paints them
 * and SameLook compares them, so a caller can tell whether a redraw would show anything new.
 * TimeAt runs the other way, from a point to a time.
 */
#include "app/replay/SeekBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/render/GameWindow.h"

namespace replay {

namespace {

constexpr float kWidth = static_cast<float>(render::GameWindow::kDesignWidth);
constexpr float kTop = static_cast<float>(render::GameWindow::kDesignHeight) - SeekBar::kHeight;
constexpr float kMiddle = kTop + SeekBar::kHeight / 2;
constexpr float kTrackHeight = 6;
constexpr float kKnob = 20;

const render::Rgba kPlate{18, 22, 34, 255};
const render::Rgba kEdge{255, 255, 255, 40};
const render::Rgba kGroove{74, 82, 106, 255};
const render::Rgba kPlayed{255, 196, 64, 255};
const render::Rgba kInk{240, 242, 248, 255};
const render::Rgba kPausedInk{255, 196, 64, 255};

// How far along the track the knob sits, in design units.
float Played(const SeekBar::State& s) {
    // An empty recording counts as its start, which avoids dividing by zero, and a position past
    // the end stays on the track. At 30 s of 120 s the share is 0.25, so the knob sits 0.25 * 336
    // = 84 units along.
    const double share = s.totalMs > 0 ? std::clamp(s.positionMs / s.totalMs, 0.0, 1.0) : 0.0;
    return static_cast<float>(share) * (SeekBar::kTrackRight - SeekBar::kTrackLeft);
}

render::Affine At(float x, float y) {
    return render::Affine::Translate(x, y);
}

void Pill(render::Canvas& canvas, float x, float y, float w, float h, render::Rgba color) {
    render::ShapeSpec shape;
    shape.radius = std::min(w, h) / 2;
    shape.fill = color;
    canvas.DrawShape(shape, w, h, At(x, y), 1);
}

// Playing shows a triangle, paused two bars, the end a square: the state at a glance.
void StateMark(render::Canvas& canvas, const SeekBar::State& s) {
    const float x = 22;
    const float y = kMiddle - 11;
    // The end is tested before the pause, in the same order as in Label, so a state with both
    // flags gets the mark that matches its word.
    if (s.ended) {
        Pill(canvas, x, y + 2, 18, 18, kInk);
    } else if (s.paused) {
        Pill(canvas, x, y, 7, 22, kPausedInk);
        Pill(canvas, x + 12, y, 7, 22, kPausedInk);
    } else {
        std::vector<render::Vertex> v(3);
        v[0] = {x, y, kInk, 0, 0};
        v[1] = {x + 20, kMiddle, kInk, 0, 0};
        v[2] = {x, y + 22, kInk, 0, 0};
        canvas.DrawTriangles(render::Canvas::Sprite::None, v, {0, 1, 2}, false);
    }
}

}  // namespace

bool SeekBar::Hits(float x, float y) {
    // The whole width counts, not just the track, so a press on the mark or the label hits too;
    // TimeAt then clamps it to the nearer end of the track.
    return x >= 0 && x <= kWidth && y >= kTop;
}

double SeekBar::TimeAt(float x, double totalMs) {
    const double share =
        std::clamp((static_cast<double>(x) - kTrackLeft) / (kTrackRight - kTrackLeft), 0.0, 1.0);
    // For x = 232 the share is (232 - 64) / 336 = 0.5, half of the recording. A negative total
    // gives 0.
    return share * std::max(0.0, totalMs);
}

std::string SeekBar::Clock(double ms) {
    // 65999 ms becomes 65 s and reads 1:05. Minutes are not split into hours, so an hour reads
    // 60:00.
    const long long seconds = ms > 0 ? static_cast<long long>(ms / 1000) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

std::string SeekBar::Label(const State& s) {
    std::string speed;
    if (s.ended) {
        speed = "end";
    } else if (s.paused) {
        speed = "paused";
    } else {
        char text[16];
        // Only speeds below 1 get a decimal: half speed reads 0.5, double speed just 2.
        std::snprintf(text, sizeof text, s.speed < 1 ? "\xC3\x97%.1f" : "\xC3\x97%.0f", s.speed);
        speed = text;
    }
    return Clock(s.positionMs) + " / " + Clock(s.totalMs) + "   " + speed;
}

bool SeekBar::SameLook(const State& a, const State& b, float viewScale) {
    // Both tests are needed: in a 60 s recording one unit of track is about 179 ms, so at scale 1
    // the knob moves several pixels while the clock text stays the same.
    return a.paused == b.paused && a.ended == b.ended && Label(a) == Label(b) &&
           std::lround(Played(a) * viewScale) == std::lround(Played(b) * viewScale);
}

render::PixelRect SeekBar::Place(const render::Canvas& canvas) {
    const render::Affine& v = canvas.View();
    const ui::Vec2 a = v.Apply(0, kTop);
    const ui::Vec2 b = v.Apply(kWidth, kTop + kHeight);
    // Rounded outwards, so pixels the bar covers only in part are included. The last two values
    // are the right and bottom edges, not a size.
    return {static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
            static_cast<int>(std::ceil(b.x)), static_cast<int>(std::ceil(b.y))};
}

void SeekBar::Draw(render::Canvas& canvas, const State& s) {
    canvas.FillRect(kWidth, kHeight, kPlate, At(0, kTop), 1);
    canvas.FillRect(kWidth, 1, kEdge, At(0, kTop), 1);
    StateMark(canvas, s);

    const float length = kTrackRight - kTrackLeft;
    const float played = Played(s);
    const float trackY = kMiddle - kTrackHeight / 2;
    Pill(canvas, kTrackLeft, trackY, length, kTrackHeight, kGroove);
    // A played part shorter than the groove's height could not keep its round ends; the knob,
    // reaching 10 units past the start, covers that spot anyway.
    if (played >= kTrackHeight) {
        Pill(canvas, kTrackLeft, trackY, played, kTrackHeight, kPlayed);
    }
    render::ShapeSpec knob;
    knob.ellipse = true;
    knob.fill = kInk;
    knob.shadowBlur = 3;
    knob.shadowOffsetY = 1;
    knob.shadow = {0, 0, 0, 120};
    // Centred on the end of the played part, so it overhangs the track by 10 units at either end
    // and stays clear of the label, which starts at 420.
    canvas.DrawShape(knob, kKnob, kKnob, At(kTrackLeft + played - kKnob / 2, kMiddle - kKnob / 2),
                     1);

    render::TextStyle style;
    style.size = 20;
    style.bold = true;
    style.align = render::TextAlign::Right;
    const float textLeft = kTrackRight + 20;
    canvas.DrawText(Label(s), style, s.paused && !s.ended ? kPausedInk : kInk,
                    kWidth - 18 - textLeft, kHeight, render::VAlign::Middle, At(textLeft, kTop), 1);
}

}  // namespace replay
