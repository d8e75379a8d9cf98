#include "platform/ui/ToolkitHook.h"

#include "platform/engine/FrameLoop.h"
#include "platform/ui/GRoot.h"

namespace ui {

void InstallToolkitHook(engine::FrameLoop& loop) {
    loop.SetToolkitHook([&loop] { GRoot::inst().Update(static_cast<float>(loop.deltaTime())); });
}

}  // namespace ui
