#pragma once

#include <optional>
#include <string>
#include <vector>

namespace render {

// Where the game's window was and how large, kept from one run to the next in the player's state
// folder (window.json). The place and size are those of the plain window, also when it was left
// maximised or full screen, so that leaving either comes back to them.
struct WindowPlace {
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Rect rect;
    bool maximised = false;
    bool fullscreen = false;

    // The smallest and largest sizes kept; anything outside is clamped.
    static constexpr int kMinWidth = 160;
    static constexpr int kMinHeight = 284;
    static constexpr int kMaxSide = 16384;

    // None, with one error in the log, for a file that is damaged or holds impossible numbers; a
    // missing file is no error (the first run).
    static std::optional<WindowPlace> Load(const std::string& file);
    // False, with one error in the log, when the file cannot be written. Written whole or not at
    // all.
    bool Save(const std::string& file) const;

    static std::optional<WindowPlace> Parse(const std::string& text, std::string& error);
    std::string ToJson() const;

    // Whether enough of the window lies on one of the displays to be seen and taken by its title
    // bar: at least 100 x 40 points of its top (the whole of a smaller window). A display that was
    // unplugged since makes the place unfit.
    bool IsOnScreen(const std::vector<Rect>& displays) const;
};

}  // namespace render
