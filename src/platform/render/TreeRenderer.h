#pragma once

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

}  // namespace render
