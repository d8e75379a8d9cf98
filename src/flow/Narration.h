#pragma once

#include <initializer_list>
#include <string>

namespace ui {
class GButton;
class GComponent;
}  // namespace ui

// What the game says aloud when the player has turned Speech on: the focused button, a window's
// title as it opens, the tile under the board's cursor, the clock turning urgent and the result,
// each in the interface language. With Speech off nothing is said (nor recorded).
namespace narration {

// The language tag the voices take for an interface language ("English" -> "en"); English's
// for a name that is not one of the ten.
std::string LanguageTag(const std::string& language);

// Whether the player has Speech on.
bool On();
// Says `text` in the interface language when Speech is on.
void Say(const std::string& text);

// The Language table's text for a Simplified Chinese key in the interface language, {0}, {1}, …
// filled with `args`.
std::string Words(const std::string& key, std::initializer_list<std::string> args = {});

// A tile: its picture's name, then its row and column counted from 1 at the top left (rows and
// columns as the player sees them, whatever the reading direction).
std::string TileWords(int set, int picture, int row, int column);

// A button: its title and the other texts it shows, in order; "Close" or "Back" for those
// buttons when they show only an icon; for a row's "+" and "–" steps the row's title, which way
// and its value; for the coin, gift and video buttons what they are with the figure they show
// (a reward "x120" as the number). A level shown as "Lv-2" is said as "Level 2". Empty when the
// button shows nothing to say.
std::string ButtonWords(const ui::GButton& button);

// A window's title: the text of its first top-level title or titled panel, empty for none.
std::string TitleWords(const ui::GComponent& window);

}  // namespace narration
