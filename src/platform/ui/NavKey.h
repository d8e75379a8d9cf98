#pragma once

#include <optional>
#include <string_view>

namespace ui {

// What a keyboard or a gamepad asks of the interface, whatever key or button it came from: the
// four directions, accept and cancel, four actions a screen gives its own meaning (the board's
// tools), the menu (the board's pause), and the next and previous item in reading order (Tab
// and Shift+Tab).
enum class NavKey {
    Up,
    Down,
    Left,
    Right,
    Accept,
    Cancel,
    Action1,
    Action2,
    Action3,
    Action4,
    Menu,
    Next,
    Previous
};

// "up", "down", "left", "right", "accept", "cancel", "action1" … "action4", "menu", "next",
// "previous".
const char* NavKeyName(NavKey key);
std::optional<NavKey> NavKeyFromName(std::string_view name);

}  // namespace ui
