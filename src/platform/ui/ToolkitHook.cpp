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

void InstallToolkitHook(engine::FrameLoop& loop) {
    loop.SetToolkitHook([&loop] { GRoot::inst().Update(static_cast<float>(loop.deltaTime())); });
    if (loop.Find("UIToolkit") == nullptr)
        loop.CreateObject("UIToolkit").AddComponent<ToolkitFocus>();
}

}  // namespace ui
