#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "services/ISDKUtils.h"

namespace native {
class NativeSide;
}

// The start scene's bridge component: on waking it puts the bridge on the scene object "main",
// asks for the notch, and gives the answer 0.1 s before the interface is built without one; when
// it starts it asks for the OS version. The bridge it made is what every other part uses.
class SDKUtils : public engine::Component {
  public:
    explicit SDKUtils(native::NativeSide* side) : side_(side) {}

    void Awake() override;
    void Start() override;
    void Update() override;

    // The bridge. Before the start scene has made one, a bridge without a native side, which
    // serves the language choice and fails every native call with a logged error.
    static ISDKUtils& inst();
    // Forgets the bridge and its remembered language (tests, a restart).
    static void Reset();
    // The bridge is going; later calls get the fallback.
    static void Forget(const ISDKUtils* bridge);

    // How long the notch answer may take before the interface is built without it.
    static constexpr std::int64_t kScreenWaitUs = 100'000;

  private:
    static inline ISDKUtils* _inst = nullptr;
    static inline std::unique_ptr<ISDKUtils> fallback_;

    native::NativeSide* side_;
    std::int64_t wokeAtUs_ = 0;
};
