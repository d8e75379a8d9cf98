#pragma once

#include <memory>

#include "app/ISDKUtils.h"

// Holds the native bridge every other part uses.
class SDKUtils {
  public:
    // The bridge; a plain one until the platform installs its own.
    static ISDKUtils& inst();
    static void SetInst(std::unique_ptr<ISDKUtils> bridge);
    // Forgets the bridge and its remembered language (tests, a restart).
    static void Reset();

  private:
    static inline std::unique_ptr<ISDKUtils> _inst;
};
