#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Types.h"

namespace ui {
class GComponent;
class GObject;
}  // namespace ui

// What the coin flight asks of the screens above it. The window framework plugs in the theme
// list's and the home screen's coin displays and the covering of displays under dialogs when it
// builds a window; the board screen plugs in its own display when it is installed. An empty
// entry is a screen that is not there.
struct CoinFlight {
    // The coin display to fly to, in Wnd's coordinates, while that screen takes coins.
    using Target = std::function<std::optional<ui::Vec2>(const ui::GObject* Wnd)>;
    Target themes;
    Target board;
    Target home;
    // Shows the coin displays a dialog covers, for the flight.
    std::function<void()> reveal;
    // Covers them again (see WindowBase::CoverCoinDisplays).
    std::function<void()> cover;

    static CoinFlight& Get();
};

// The coin fly-in every window that pays out coins uses: a coin flies from a point to the coin
// display, and the payment (or the window's closing) runs when it lands. The whole interface
// takes no taps during the flight.
class UIUtils {
  public:
    static constexpr float kFlightSeconds = 1.4f;
    // To the coin display on screen: the theme list's while it exists, else the board's while it
    // is visible, else the home screen's; where it starts when no screen takes coins.
    static void ShowCoin(std::function<void()> act, ui::Vec2 startPos, ui::GComponent* Wnd,
                         const std::string& iconName = {});
    static void ShowCoin(std::function<void()> act, ui::Vec2 startPos, ui::Vec2 endPos,
                         ui::GComponent* Wnd, const std::string& iconName = {});
};
