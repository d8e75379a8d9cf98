#pragma once

namespace engine {
class FrameLoop;
}

namespace ui {

// Runs the toolkit (tweens, animations, timers, delayed calls) in the loop's toolkit phase with
// the loop's frame time, so game time that stands still while paused stops animations too. It
// also adds the scene object "UIToolkit", whose component drops the touches in progress when the
// application loses focus, so no button stays pressed and no tap lands after the return.
void InstallToolkitHook(engine::FrameLoop& loop);

}  // namespace ui
