#pragma once

#include <functional>
#include <string>

#include "platform/ui/Types.h"

namespace ui {
class GComponent;
}

// The coin fly-in every window that pays out coins uses: a coin flies from a point to the coin
// display, and the payment (or the window's closing) runs when it lands. The whole interface
// takes no taps during the flight.
class UIUtils {
  public:
    static constexpr float kFlightSeconds = 1.4f;
    // To the coin display on screen: the theme list's while it exists, else the board's while it
    // is visible, else the home screen's.
    static void ShowCoin(std::function<void()> act, ui::Vec2 startPos, ui::GComponent* Wnd,
                         const std::string& iconName = {});
    static void ShowCoin(std::function<void()> act, ui::Vec2 startPos, ui::Vec2 endPos,
                         ui::GComponent* Wnd, const std::string& iconName = {});
};
