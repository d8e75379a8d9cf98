/*
 * Wires the interface into the frame loop: each hook call updates GRoot, then runs alongside, and
 * then tells the loop when the next frame is needed.
 */
#include "platform/ui/ToolkitHook.h"

#include "platform/engine/Component.h"
#include "platform/engine/FrameLoop.h"
#include "platform/ui/GRoot.h"

namespace ui {

namespace {
class ToolkitFocus : public engine::Component {
  public:
    void OnApplicationFocus(bool hasFocus) override {
        if (!hasFocus && GRoot::HasInstance())
            GRoot::inst().CancelTouches();
    }
};
}  // namespace

void InstallToolkitHook(engine::FrameLoop& loop, std::function<void(float)> alongside) {
    loop.SetToolkitHook([&loop, alongside = std::move(alongside)] {
        const auto dt = static_cast<float>(loop.deltaTime());
        GRoot& root = GRoot::inst();
        root.Update(dt);
        if (alongside) {
            alongside(dt);
        }
        // Asked last, so that whatever the update or alongside has just scheduled counts.
        loop.RequestFrameIn(root.SecondsToNextEvent());
    });
    // Installing again adds no second object.
    if (loop.Find("UIToolkit") == nullptr)
        loop.CreateObject("UIToolkit").AddComponent<ToolkitFocus>();
}

}  // namespace ui
