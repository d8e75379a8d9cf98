#pragma once

#include <cstdint>

namespace ui {
class GRoot;
}

namespace render {

// Decides after each frame of the loop whether the screen must be drawn again. A still interface
// is drawn once and then left alone, so an idle window costs next to nothing; the frame loop
// itself keeps running at its rate, so game time and timers are unaffected.
class RedrawGate {
  public:
    // Something outside the interface changed what the window shows (it was exposed, resized,
    // shown again, lost its textures) or a touch came in: the next frame is drawn.
    void Invalidate() { forced_ = true; }
    // Whether the screen may differ from the frame drawn last: nothing drawn yet, an
    // invalidation, a new revision of the root, a tween running, or a live particle effect; and
    // once more after an animation ended (the last particles gone).
    bool NeedsDraw(const ui::GRoot& root) const;
    // The frame was drawn from the root as it is now.
    void Drawn(const ui::GRoot& root);

  private:
    std::uint64_t drawnRevision_ = 0;
    bool forced_ = true;
    bool drewAnimation_ = false;
};

}  // namespace render
