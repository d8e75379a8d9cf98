/*
 * Checks how keys, controller buttons and sticks become the interface's navigation keys. Plain
 * tables cover the two mapping functions. A fixture then attaches a virtual controller to SDL and
 * follows its input through the window's event pump to a callback that records the keys. The last
 * test drives the repeat logic directly with times it makes up, so it does not have to wait.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/GameWindow.h"
#include "platform/render/NavInput.h"

namespace {

using ui::NavKey;

// An empty optional in these tables means the input is not a navigation key. The same key appears
// in several rows because the modifier and the repeat flag can change the answer, as with Return
// alone and Return with Alt.
TEST(NavInput, DesktopKeysAndControllerButtonsMeanTheInterfacesKeys) {
    const struct {
        SDL_Keycode key;
        Uint16 mod;
        bool repeat;
        std::optional<NavKey> nav;
    } keys[] = {
        {SDLK_UP, KMOD_NONE, false, NavKey::Up},
        {SDLK_LEFT, KMOD_NONE, true, NavKey::Left},  // the arrows repeat while held
        {SDLK_RETURN, KMOD_NONE, false, NavKey::Accept},
        {SDLK_KP_ENTER, KMOD_NONE, false, NavKey::Accept},
        {SDLK_RETURN, KMOD_LALT, false, std::nullopt},  // the full screen's
        {SDLK_SPACE, KMOD_NONE, false, NavKey::Accept},
        {SDLK_SPACE, KMOD_NONE, true, std::nullopt},  // a held key that does not move acts once
        {SDLK_ESCAPE, KMOD_NONE, false, NavKey::Cancel},
        {SDLK_BACKSPACE, KMOD_NONE, false, NavKey::Cancel},
        {SDLK_h, KMOD_NONE, false, NavKey::Action1},
        {SDLK_1, KMOD_NONE, false, NavKey::Action1},
        {SDLK_r, KMOD_NONE, false, NavKey::Action2},
        {SDLK_b, KMOD_NONE, false, NavKey::Action3},
        {SDLK_4, KMOD_NONE, false, NavKey::Action4},
        {SDLK_p, KMOD_NONE, false, NavKey::Menu},
        {SDLK_r, KMOD_LCTRL, false, std::nullopt},  // the desktop's shortcut
        {SDLK_q, KMOD_NONE, false, std::nullopt},
        {SDLK_TAB, KMOD_NONE, true, NavKey::Next},  // Tab repeats as the arrows do
        {SDLK_TAB, KMOD_LSHIFT, false, NavKey::Previous},
        {SDLK_TAB, KMOD_LALT, false, std::nullopt},  // the desktop's window switching
    };
    for (const auto& k : keys) {
        EXPECT_EQ(render::KeyToNav(k.key, k.mod, k.repeat), k.nav)
            << SDL_GetKeyName(k.key) << " mod " << k.mod << " repeat " << k.repeat;
    }
    const struct {
        SDL_GameControllerButton button;
        std::optional<NavKey> nav;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, NavKey::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, NavKey::Right},
        {SDL_CONTROLLER_BUTTON_A, NavKey::Accept},
        {SDL_CONTROLLER_BUTTON_B, NavKey::Cancel},
        {SDL_CONTROLLER_BUTTON_BACK, NavKey::Cancel},
        {SDL_CONTROLLER_BUTTON_X, NavKey::Action1},
        {SDL_CONTROLLER_BUTTON_Y, NavKey::Action2},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, NavKey::Action3},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, NavKey::Action4},
        {SDL_CONTROLLER_BUTTON_START, NavKey::Menu},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, std::nullopt},
        {SDL_CONTROLLER_BUTTON_GUIDE, std::nullopt},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(render::ButtonToNav(b.button), b.nav) << b.button;
    }
}

// A virtual controller plugged into a running window: it works at once, its d-pad and stick
// repeat while held, and unplugging and plugging it again loses nothing.
class Gamepad : public ::testing::Test {
  protected:
    void SetUp() override {
        // The hint has to be set before the window is opened here and the pad is attached later,
        // so that it already holds when controller events arrive.
        engine::Log::SetEcho(false);
        // The test's window never has the focus, without which SDL holds controller events back.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        std::string error;
        window = render::GameWindow::Open("Pelmora test", error);
        ASSERT_NE(window, nullptr) << error;
        // The callback writes into this fixture's list, so a test reads in keys what the window
        // reported, in order.
        events.nav = [this](NavKey k) { keys.push_back(k); };
        window->PumpEvents(events);
    }
    void TearDown() override {
        // A test that has already unplugged the pad sets device to -1, which keeps it from being
        // detached twice.
        if (device >= 0) {
            SDL_JoystickDetachVirtual(device);
        }
        window.reset();
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }
    void Plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // One bit for each button, all set: with n buttons, 1 shifted by n less 1 gives n ones.
        // Six axes would give 0x3f in the mask below.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Pelmora test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        // The pump lets the window notice the new device and open it. SDL finds a joystick by
        // instance id only once it is open, so the lookup below would give null without this step.
        window->PumpEvents(events);
        joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(joystick, nullptr);
    }
    void Button(SDL_GameControllerButton b, bool down) {
        // SDL applies a virtual button's state at its next joystick update, which the pump brings
        // about. Each press and each release therefore needs a pump of its own, or a quick pair
        // could merge into nothing.
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        window->PumpEvents(events);
    }
    void Axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, a, value);
        window->PumpEvents(events);
    }

    std::unique_ptr<render::GameWindow> window;
    render::WindowEvents events;
    std::vector<NavKey> keys;
    // SDL's device index, or -1 while no pad is attached.
    int device = -1;
    // Looked up from SDL in Plug and not closed by the fixture. After an unplug it is stale until
    // Plug runs again.
    SDL_Joystick* joystick = nullptr;
};

TEST_F(Gamepad, APadPluggedInMidGameWorksAtOnce) {
    EXPECT_EQ(window->GamepadCount(), 0u);
    Plug();
    EXPECT_EQ(window->GamepadCount(), 1u);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Button(SDL_CONTROLLER_BUTTON_START, true);
    Button(SDL_CONTROLLER_BUTTON_START, false);
    // Past half its travel the stick counts once; back near the middle it lets go.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    // The full travel is 32767, so 20000 is past half and reports Right. Going on to 30000 adds no
    // second key, and 12000 is still above a third, about 10922.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // still held: above a third
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    // The lowest 16-bit value, which has no positive counterpart in 16 bits. Negative on the
    // vertical axis means up.
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    const std::vector<NavKey> expected = {NavKey::Accept, NavKey::Menu, NavKey::Right, NavKey::Up};
    EXPECT_EQ(keys, expected);

    SDL_JoystickDetachVirtual(device);
    device = -1;
    window->PumpEvents(events);
    EXPECT_EQ(window->GamepadCount(), 0u);
    // Dropping the first pad's keys lets the comparison below show only what the second one sent.
    keys.clear();
    Plug();
    EXPECT_EQ(window->GamepadCount(), 1u);
    Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(keys, std::vector<NavKey>{NavKey::Cancel});
}

// The repeats of a held direction, on a clock of the test's own.
TEST(Gamepads, AHeldDirectionRepeatsAndStopsWhenLetGo) {
    render::Gamepads pads;
    std::vector<NavKey> keys;
    const render::Gamepads::Sink sink = [&keys](NavKey k) { keys.push_back(k); };
    SDL_Event down{};
    down.type = SDL_CONTROLLERBUTTONDOWN;
    down.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    // The press itself reports the key at once, and time 1000 becomes the start of the repeat
    // delay.
    ASSERT_TRUE(pads.Handle(down, 1000, sink));
    EXPECT_EQ(keys.size(), 1u);
    // One millisecond short of the delay gives nothing; the call at exactly the delay gives the
    // first repeat.
    pads.Repeat(1000 + render::Gamepads::kRepeatDelayMs - 1, sink);
    EXPECT_EQ(keys.size(), 1u);
    pads.Repeat(1000 + render::Gamepads::kRepeatDelayMs, sink);
    EXPECT_EQ(keys.size(), 2u);
    // A late frame makes one repeat, not a burst.
    pads.Repeat(5000, sink);
    EXPECT_EQ(keys.size(), 3u);
    // The next repeat is counted from the late call at 5000, not from when the missed ones were
    // due.
    pads.Repeat(5000 + render::Gamepads::kRepeatEveryMs, sink);
    EXPECT_EQ(keys.size(), 4u);
    SDL_Event up = down;
    up.type = SDL_CONTROLLERBUTTONUP;
    // Four keys so far: the press, the repeat at the delay, the late one and the one after it. The
    // release adds none, and it leaves nothing for the call at 9000 to repeat.
    pads.Handle(up, 5200, sink);
    pads.Repeat(9000, sink);
    EXPECT_EQ(keys, std::vector<NavKey>(4, NavKey::Down));
    // A direction held when the window lost the focus stops repeating.
    pads.Handle(down, 21000, sink);
    // Release forgets the held direction without an up event. The count goes from 4 to 5 for the
    // new press alone, and the call at 22000 adds nothing.
    pads.Release();
    pads.Repeat(22000, sink);
    EXPECT_EQ(keys.size(), 5u);
    // Buttons that do not move never repeat.
    SDL_Event a = down;
    a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    pads.Handle(a, 10000, sink);
    pads.Repeat(30000, sink);
    EXPECT_EQ(keys.size(), 6u);
    SDL_Event other{};
    other.type = SDL_MOUSEMOTION;
    // Handle returns false for an event that is not a controller's.
    EXPECT_FALSE(pads.Handle(other, 0, sink));
}

}  // namespace
