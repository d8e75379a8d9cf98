#pragma once

#include <vector>

#include "platform/ui/NavKey.h"
#include "platform/ui/Types.h"

namespace ui {
class GButton;
class GComponent;
class GObject;
class GRoot;
}  // namespace ui

// Keyboard and gamepad in the windows. The topmost window that holds the keys (or an ad overlay)
// gets them: the directions move the focus to the nearest button that way, Tab and Shift+Tab go
// through the buttons in reading order (right to left in Arabic), accept taps the focused button
// and cancel taps the window's close button, or its background where that closes it. The first
// key only shows the focus; a tap of the mouse or a finger hides it, and the next key shows it
// again where it was. A window that moves through its own keys (the board) is left alone.
namespace window_focus {

// The root's handler for the windows; the game adds it once at start-up.
void InstallWindowFocus();

// The buttons the focus may go to inside a screen: shown, touchable all the way up, not grayed,
// and not inside another such button.
std::vector<ui::GButton*> Focusable(ui::GComponent& screen);

// Where the focus goes from a button's rectangle: the nearest button in that direction, or the
// next or the previous one in reading order (wrapping). Rectangles are in one space; the answer
// is an index into them, or -1 when nothing lies that way.
int NextIndex(const std::vector<ui::Rect>& buttons, int from, ui::NavKey key, bool rightToLeft);
// The first button in reading order, -1 for none.
int FirstIndex(const std::vector<ui::Rect>& buttons, bool rightToLeft);

// The focused button, when a window shows the focus ring.
ui::GButton* FocusedButton(ui::GRoot& root);

// The ring on a button, and off it again: the board draws it on its own buttons when one-switch
// play goes through them.
void DrawRing(ui::GButton& button);
void RemoveRing(ui::GButton& button);

// The name of the ring's outline inside the focused button.
inline constexpr const char* kRingName = "focusRing";

}  // namespace window_focus
