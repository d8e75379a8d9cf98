#pragma once

namespace engine {
class FrameLoop;
}

namespace ui {

// Runs the toolkit (tweens, animations, timers, delayed calls) in the loop's toolkit phase with
// the loop's frame time, so game time that stands still while paused stops animations too.
void InstallToolkitHook(engine::FrameLoop& loop);

}  // namespace ui
