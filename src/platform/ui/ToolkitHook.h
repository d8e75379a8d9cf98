#pragma once

#include <functional>

namespace engine {
class FrameLoop;
}

namespace ui {

// Runs the toolkit (tweens, animations, timers, delayed calls) in the loop's toolkit phase with
// the loop's frame time, so game time that stands still while paused stops animations too. It
// also adds the scene object "UIToolkit", whose component drops the touches in progress when the
// application loses focus, so no button stays pressed and no tap lands after the return.
// alongside, when given, runs in the same phase right after the toolkit with the same frame time
// (the program's effects and audio keep in step with the interface that way).
void InstallToolkitHook(engine::FrameLoop& loop, std::function<void(float)> alongside = {});

}  // namespace ui
