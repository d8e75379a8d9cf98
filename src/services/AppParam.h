#pragma once

#include <string>

#include "platform/ui/Types.h"

// Application-wide values.
class AppParam {
  public:
    // Render layer of coin buttons and of the coin fly-in effect.
    static constexpr int CoinTopLayer = 8;
    // Render layer of the task toast: it lies over the bottom banner (layer 12), the one strip of
    // every screen with nothing to play with, and under full-screen ads (layer 14).
    static constexpr int ToastLayer = 13;
    // Height in screen pixels taken by a display notch, as the native side reports it; 0 until
    // the screen is measured.
    static inline int FitHeight = 0;
    // Where windows and the splash are placed: the middle of the root, moved down by the notch
    // in interface units. Set at start-up.
    static inline ui::Vec2 offxy{};

    // The interface language key, one of the ten of ISDKUtils::Fonts().
    static std::string Lge();
    static void Lge(const std::string& value);
};
