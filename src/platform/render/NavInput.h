#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/NavKey.h"

union SDL_Event;
struct _SDL_GameController;

namespace render {

// The desktop's keys for the interface's keys:
//   arrows                      the four directions (they repeat while held)
//   Tab, Shift+Tab              the next and the previous item (they repeat too)
//   Enter, keypad Enter, Space  accept (Alt+Enter is the full screen instead)
//   Escape, Backspace           cancel
//   H or 1, R or 2, B or 3, N or 4   the four actions (on the board: hint, reshuffle, bomb, pass)
//   P                           the menu (on the board: pause)
// None for any other key, and for a repeat of a key that does not move.
std::optional<ui::NavKey> KeyToNav(std::int32_t keycode, std::uint16_t modifiers, bool repeat);

// A game controller's buttons (SDL_GameControllerButton): the d-pad for the directions, A accept,
// B and Back cancel, X, Y, the left and right shoulders the four actions, Start the menu.
std::optional<ui::NavKey> ButtonToNav(int button);
// The button of a controller by SDL's name for it ("a", "b", "dpup", "leftshoulder", "start" …).
std::optional<int> ButtonFromName(std::string_view name);

// Every game controller plugged in, opened as it comes and closed as it goes, so a pad connected
// in the middle of a game works at once. The d-pad and the left stick move as the arrows do and
// repeat while held; the stick counts once past half its travel and again after it came back
// below a third of it.
class Gamepads {
  public:
    static constexpr std::uint64_t kRepeatDelayMs = 400;
    static constexpr std::uint64_t kRepeatEveryMs = 130;

    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    using Sink = std::function<void(ui::NavKey)>;
    // Takes the controller events (true for one of them), reporting the keys they make.
    bool Handle(const SDL_Event& e, std::uint64_t nowMs, const Sink& sink);
    // The repeats of a held direction that are due by now.
    void Repeat(std::uint64_t nowMs, const Sink& sink);
    // A button pressed and let go, as a controller reports it (for automation).
    void Press(int button, std::uint64_t nowMs, const Sink& sink);
    std::size_t count() const { return pads_.size(); }
    // Forgets a held direction (the window lost the focus, so its release may never come).
    void Release() { held_.reset(); }
    // Whether a direction is held, repeating.
    bool Holding() const { return held_.has_value(); }

  private:
    void Hold(std::optional<ui::NavKey> direction, std::uint64_t nowMs, const Sink& sink);

    struct Pad {
        std::int32_t id;
        _SDL_GameController* controller;
        int stickX = 0;  // -1, 0 or 1 once past the threshold
        int stickY = 0;
    };
    std::vector<Pad> pads_;
    std::optional<ui::NavKey> held_;
    std::uint64_t nextRepeatMs_ = 0;
};

}  // namespace render
