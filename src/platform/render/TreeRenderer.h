#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/PixelRect.h"
#include "platform/render/Rgba.h"

namespace ui {
class GRoot;
class GObject;
}  // namespace ui

namespace render {

class Canvas;

// Draws the toolkit's tree: every visible object in child order with its parents' opacity,
// scale, rotation and pivot, clipping where a component asks for it, and the particle effects
// of the interface at their parents' places. Objects of a higher render layer draw after all
// lower layers, effects included, so a layer-8 coin flies above the window's effects.
class TreeRenderer {
  public:
    // The root's global space is taken as design space; the canvas' view maps it to pixels.
    static void Draw(Canvas& canvas, ui::GRoot& root);
    // Draws one object and its descendants (tests, benchmarks).
    static void DrawObject(Canvas& canvas, const ui::GObject& object);

    static constexpr int kCoinTopLayer = 8;
};

// Draws the tree over the frame it drew last, only where the two differ, with the same pixels a
// full redraw would give. Each step of the tree is first probed (see Canvas::Probe): what it
// would draw and where. A step that is new, gone, drawn differently or moved in the drawing order
// damages where it was and where it is; those rectangles are cleared and everything that reaches
// into them is drawn again, clipped to them. The output must keep its pixels between frames (a
// software surface, or a target texture on the GPU); whoever loses them calls Forget.
class DamageRenderer {
  public:
    DamageRenderer();
    ~DamageRenderer();
    DamageRenderer(const DamageRenderer&) = delete;
    DamageRenderer& operator=(const DamageRenderer&) = delete;

    // Draws the root onto the canvas' output (after Canvas::PrepareFrame, not BeginFrame) with
    // `background` under everything. Returns the rectangles drawn again, in output pixels: the
    // whole output for the first frame, after Forget or when `full`; none when nothing changed.
    const std::vector<PixelRect>& Draw(Canvas& canvas, ui::GRoot& root, Rgba background,
                                       bool full = false);
    // The output lost what it showed: the next frame is drawn whole.
    void Forget() { kept_ = false; }
    // Pixels drawn again by the last frame.
    std::int64_t dirtyPixels() const;
    // Above this share of the output a frame is drawn whole: one pass beats many pieces.
    static constexpr double kWholeShare = 0.6;
    // Pieces kept apart at most; more are merged, those adding the least area first.
    static constexpr std::size_t kMaxPieces = 12;

  private:
    struct State;
    std::unique_ptr<State> state_;
    std::vector<PixelRect> damage_;
    bool kept_ = false;
    std::uint64_t generation_ = 0;
    int outW_ = 0;
    int outH_ = 0;
};

}  // namespace render
