/*
 * Translates keyboard and game controller input into the interface's navigation keys. Keys and
 * buttons go through stateless mappings, while Gamepads keeps the open controllers, the stick
 * positions and one held direction shared by all of them. Events enter through Handle, which
 * reports keys to the sink and starts or ends the hold; Repeat must be called regularly to produce
 * the repeats. Both need times from the same millisecond clock.
 */
#include "platform/render/NavInput.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"

namespace render {

using ui::NavKey;

// Directions and Tab return at once and so skip the repeat and modifier test at the end; the other
// keys leave the switch and must pass it.
std::optional<NavKey> KeyToNav(std::int32_t keycode, std::uint16_t modifiers, bool repeat) {
    std::optional<NavKey> key;
    switch (keycode) {
        case SDLK_UP:
            return NavKey::Up;
        case SDLK_DOWN:
            return NavKey::Down;
        case SDLK_LEFT:
            return NavKey::Left;
        case SDLK_RIGHT:
            return NavKey::Right;
        case SDLK_TAB:
            if ((modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) {
                return std::nullopt;  // the desktop's window switching
            }
            return (modifiers & KMOD_SHIFT) != 0 ? NavKey::Previous : NavKey::Next;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Alt+Enter leaves the key empty, so nothing is reported for it.
            key = (modifiers & KMOD_ALT) != 0 ? std::nullopt : std::optional(NavKey::Accept);
            break;
        case SDLK_SPACE:
            key = NavKey::Accept;
            break;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
            key = NavKey::Cancel;
            break;
        case SDLK_h:
        case SDLK_1:
            key = NavKey::Action1;
            break;
        case SDLK_r:
        case SDLK_2:
            key = NavKey::Action2;
            break;
        case SDLK_b:
        case SDLK_3:
            key = NavKey::Action3;
            break;
        case SDLK_n:
        case SDLK_4:
            key = NavKey::Action4;
            break;
        case SDLK_p:
            key = NavKey::Menu;
            break;
        default:
            break;
    }
    // Shortcuts with Ctrl belong to the desktop; a held key that does not move acts once.
    if (repeat || (modifiers & (KMOD_CTRL | KMOD_GUI)) != 0) {
        return std::nullopt;
    }
    return key;
}

std::optional<NavKey> ButtonToNav(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return NavKey::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return NavKey::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return NavKey::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return NavKey::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return NavKey::Accept;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return NavKey::Cancel;
        case SDL_CONTROLLER_BUTTON_X:
            return NavKey::Action1;
        case SDL_CONTROLLER_BUTTON_Y:
            return NavKey::Action2;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return NavKey::Action3;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return NavKey::Action4;
        case SDL_CONTROLLER_BUTTON_START:
            return NavKey::Menu;
        default:
            return std::nullopt;
    }
}

namespace {

bool IsDirection(NavKey k) {
    return k == NavKey::Up || k == NavKey::Down || k == NavKey::Left || k == NavKey::Right;
}

// With SDL's maximum of 32767 these are 16383 and 10922. The gap between them is what steadies the
// stick.
constexpr int kPress = SDL_JOYSTICK_AXIS_MAX / 2;
constexpr int kRelease = SDL_JOYSTICK_AXIS_MAX / 3;

// -1, 0 or 1 for an axis value, given where it was: past half its travel it counts, and it stops
// counting only below a third, so a stick resting near the threshold does not flicker.
int StickStep(int value, int was) {
    if (value >= kPress) {
        return 1;
    }
    if (value <= -kPress) {
        return -1;
    }
    // Multiplying by was turns the value towards the side already counted. From 1, a value of
    // 12000 stays 1 and 10000 gives 0; from -1, -12000 stays -1 but 12000 gives 0. From 0, 12000
    // stays 0.
    if (was != 0 && value * was > kRelease) {
        return was;
    }
    return 0;
}

}  // namespace

Gamepads::~Gamepads() {
    for (const Pad& p : pads_) {
        SDL_GameControllerClose(p.controller);
    }
}

// There is one held direction for all pads, so a new one replaces the old and restarts the delay.
// The sink runs last, so a sink that calls Release is not undone here.
void Gamepads::Hold(std::optional<NavKey> direction, std::uint64_t nowMs, const Sink& sink) {
    held_ = direction;
    nextRepeatMs_ = nowMs + kRepeatDelayMs;
    if (direction && sink) {
        sink(*direction);
    }
}

// Controller events return true even when they produce no key, for instance from an unmapped
// button or an unopened pad.
bool Gamepads::Handle(const SDL_Event& e, std::uint64_t nowMs, const Sink& sink) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // Here which is a device index, while in the other controller events it is an instance
            // id. That is why the id is fetched from the opened controller and stored.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (c == nullptr) {
                engine::Log::Warning(std::string("Gamepad: cannot open a controller: ") +
                                     SDL_GetError());
                return true;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            // Opening a controller again returns the same object with a higher count, so the extra
            // reference is given back and the list keeps one entry per id.
            if (std::any_of(pads_.begin(), pads_.end(),
                            [id](const Pad& p) { return p.id == id; })) {
                SDL_GameControllerClose(c);  // opened twice: SDL counts the references
                return true;
            }
            pads_.push_back({id, c});
            const char* name = SDL_GameControllerName(c);
            engine::Log::Info(std::string("Gamepad: ") + (name != nullptr ? name : "a controller") +
                              " connected");
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto it = std::find_if(pads_.begin(), pads_.end(),
                                         [&e](const Pad& p) { return p.id == e.cdevice.which; });
            if (it != pads_.end()) {
                SDL_GameControllerClose(it->controller);
                pads_.erase(it);
                // The hold does not record which pad it came from, so it ends whenever any known
                // pad goes; otherwise a direction held on the lost pad would repeat without end.
                held_.reset();
                engine::Log::Info("Gamepad: a controller was unplugged");
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN: {
            // The pad is not looked up for buttons, which lets Press work with no controller
            // connected.
            const auto key = ButtonToNav(e.cbutton.button);
            if (key && IsDirection(*key)) {
                Hold(key, nowMs, sink);
            } else if (key && sink) {
                sink(*key);
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONUP: {
            const auto key = ButtonToNav(e.cbutton.button);
            // Letting go of a direction that a newer one has replaced leaves the newer one
            // repeating.
            if (key && held_ == key) {
                held_.reset();
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
            const bool y = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
            const auto it = std::find_if(pads_.begin(), pads_.end(),
                                         [&e](const Pad& p) { return p.id == e.caxis.which; });
            if ((!x && !y) || it == pads_.end()) {
                return true;
            }
            // A reference into the pad's own state, so each axis of each pad keeps its own
            // threshold memory.
            int& was = x ? it->stickX : it->stickY;
            const int now = StickStep(e.caxis.value, was);
            // Motion events arrive for tiny movements; only a change of step goes further, so a
            // stick held over does not restart the repeat delay.
            if (now == was) {
                return true;
            }
            // Must be worked out before was is overwritten, as it names the direction this axis
            // stood for.
            const std::optional<NavKey> before =
                was == 0 ? std::nullopt
                         : std::optional(x ? (was < 0 ? NavKey::Left : NavKey::Right)
                                           : (was < 0 ? NavKey::Up : NavKey::Down));
            was = now;
            if (now == 0) {
                // If the stick went right and then up, Up is held. When x comes back to 0, before
                // is Right, which differs, so Up goes on repeating.
                if (held_ == before) {
                    held_.reset();
                }
                return true;
            }
            // SDL's y axis grows downwards, so a negative step is Up. A swing straight from one
            // side to the other also lands here and counts as a new press.
            Hold(x ? (now < 0 ? NavKey::Left : NavKey::Right)
                   : (now < 0 ? NavKey::Up : NavKey::Down),
                 nowMs, sink);
            return true;
        }
        default:
            return false;
    }
}

std::optional<int> ButtonFromName(std::string_view name) {
    // SDL needs a terminated string, which a string_view does not promise.
    const std::string text(name);
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(text.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) {
        return std::nullopt;
    }
    return static_cast<int>(b);
}

// Sends a press and a release through Handle at the same time stamp. A direction is therefore
// reported once, and its hold ends before Repeat can act on it.
void Gamepads::Press(int button, std::uint64_t nowMs, const Sink& sink) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<std::uint8_t>(button);
    e.cbutton.state = SDL_PRESSED;
    Handle(e, nowMs, sink);
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.state = SDL_RELEASED;
    Handle(e, nowMs, sink);
}

void Gamepads::Repeat(std::uint64_t nowMs, const Sink& sink) {
    // One repeat at most per call: a late frame does not fire a burst of them.
    if (held_ && nowMs >= nextRepeatMs_) {
        // Counted from now, not from the time that was due. A direction pressed at 1000 is due at
        // 1400; if the next call comes at 2000, one key is sent and the following one is due at
        // 2130.
        nextRepeatMs_ = nowMs + kRepeatEveryMs;
        if (sink) {
            sink(*held_);
        }
    }
}

}  // namespace render
