/*
 * Checks how a window's position, size and full-screen state are kept between runs. WindowPlace is
 * tested first as a value going to JSON and back, then against lists of displays, then as a file;
 * the last test runs a real SDL window through closing, reopening and key presses. Parse gives its
 * reason in a string, whereas Load and Save report failures to the log and return something false.
 * GameWindow ties these together by opening at the stored place and writing the file when it is
 * destroyed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/GameWindow.h"
#include "platform/render/WindowPlace.h"
#include "support/TempDir.h"

namespace {

using render::WindowPlace;

TEST(WindowPlace, ReadsWhatItWroteAndRefusesWhatNoWindowCouldBe) {
    WindowPlace p;
    // A negative x is a proper position, as a display may lie to the left of the main one, so it
    // has to survive the round trip.
    p.rect = {-300, 40, 500, 900};
    p.fullscreen = true;
    std::string error;
    const auto back = WindowPlace::Parse(p.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->rect.x, -300);
    EXPECT_EQ(back->rect.h, 900);
    EXPECT_TRUE(back->fullscreen);
    EXPECT_FALSE(back->maximised);

    // Sizes out of range are brought into it: 3 by 4 becomes the minimum, 99999 becomes kMaxSide,
    // and 700.9 loses its fraction. A missing side, a position that is a string or too big for an
    // int, and a flag that is not a boolean are refused, with the field named in the error.
    const struct {
        const char* text;
        const char* problem;  // null: read, with the sizes below
        int w, h;
    } cases[] = {
        {R"({"x":1,"y":2,"width":3,"height":4})", nullptr, WindowPlace::kMinWidth,
         WindowPlace::kMinHeight},
        {R"({"x":1,"y":2,"width":99999,"height":700.9})", nullptr, WindowPlace::kMaxSide, 700},
        {R"({"x":1,"y":2,"width":400})", "height", 0, 0},
        {R"({"x":"1","y":2,"width":400,"height":700})", "\"x\"", 0, 0},
        {R"({"x":1e300,"y":2,"width":400,"height":700})", "\"x\"", 0, 0},
        {R"({"x":1,"y":2,"width":400,"height":700,"fullscreen":1})", "fullscreen", 0, 0},
        {R"([1,2,3,4])", "object", 0, 0},
        {"{\"x\":1,", "object", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, a message left by the case before could satisfy the search for this one's
        // problem.
        error.clear();
        const auto parsed = WindowPlace::Parse(c.text, error);
        if (c.problem == nullptr) {
            ASSERT_TRUE(parsed) << error;
            EXPECT_EQ(parsed->rect.w, c.w);
            EXPECT_EQ(parsed->rect.h, c.h);
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        }
    }
}

TEST(WindowPlace, IsOnScreenWhenItsTopCanBeTaken) {
    const std::vector<WindowPlace::Rect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    // The second display runs from x 1920 to 3200. A window at 3150 therefore shows 50 points and
    // one at 3100 shows 100, the same two amounts as the cases at the left edge. The window at y
    // 1060 has 20 points left above the bottom at 1080.
    const struct {
        WindowPlace::Rect rect;
        bool on;
    } cases[] = {
        {{100, 100, 600, 900}, true},   {{2000, 50, 600, 900}, true},  // on the second display
        {{1880, 50, 600, 900}, true},    // across both, most on the second
        {{-550, 10, 600, 900}, false},   // only 50 points of it on the left edge
        {{-500, 10, 600, 900}, true},    // 100 points: enough to take
        {{100, -30, 600, 900}, false},   // its title bar above the top
        {{3300, 100, 600, 900}, false},  // where a third display was
        {{100, 1060, 600, 900}, false},  // below the bottom
        {{3150, 100, 160, 284}, false},  // 50 points of a small window
        {{3100, 100, 160, 284}, true},
    };
    for (const auto& c : cases) {
        WindowPlace p;
        p.rect = c.rect;
        EXPECT_EQ(p.IsOnScreen(displays), c.on) << c.rect.x << "," << c.rect.y;
    }
    // With no displays at all, nothing can be on screen.
    EXPECT_FALSE(WindowPlace{}.IsOnScreen({}));
}

TEST(WindowPlace, ADamagedFileIsOneErrorAndAMissingOneNone) {
    const testsupport::TempDir dir("place");
    // One capture covers the whole test, so the counts below add up: 0 for the missing file, 1
    // after the damaged one, 2 after the failed save.
    const engine::LogCapture log;
    EXPECT_FALSE(WindowPlace::Load(dir.File("window.json")));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    std::ofstream(dir.File("window.json")) << "{\"x\":";
    EXPECT_FALSE(WindowPlace::Load(dir.File("window.json")));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // The folder does not exist, so the file cannot be created and Save must say so.
    EXPECT_FALSE(WindowPlace{}.Save(dir.File("no/such/folder/window.json")));
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}

// Puts a key press in SDL's queue, which copies the event, so the local one may go. Nothing
// happens until the window's PumpEvents takes it out.
void PushKey(SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// The window opens where it was closed, and the keys switch the full screen.
TEST(GameWindowPlace, TheWindowComesBackWhereItWasLeft) {
    const testsupport::TempDir dir("place");
    const std::string file = dir.File("window.json");
    std::string error;
    {
        // The inner scope matters: the place is written when the window is destroyed at its end,
        // so the file can be read straight after.
        auto window = render::GameWindow::Open("Pelmora test", error, file);
        ASSERT_NE(window, nullptr) << error;
        SDL_SetWindowPosition(window->window(), 120, 80);
        SDL_SetWindowSize(window->window(), 400, 710);
    }
    const auto kept = WindowPlace::Load(file);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rect.x, 120);
    EXPECT_EQ(kept->rect.y, 80);
    EXPECT_EQ(kept->rect.w, 400);
    EXPECT_EQ(kept->rect.h, 710);
    EXPECT_FALSE(kept->fullscreen);

    auto window = render::GameWindow::Open("Pelmora test", error, file);
    ASSERT_NE(window, nullptr) << error;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(window->window(), &x, &y);
    SDL_GetWindowSize(window->window(), &w, &h);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 80);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 710);

    // Full screen, it keeps the plain window's place to come back to.
    window->ToggleFullscreen();
    // Place is asked for while the window fills the screen. Its rectangle must still be the 400
    // wide one at x 120, or leaving full screen in a later run would have nothing to return to.
    const WindowPlace full = window->Place();
    EXPECT_TRUE(full.fullscreen);
    EXPECT_EQ(full.rect.w, 400);
    EXPECT_EQ(full.rect.x, 120);
    // Back to a plain window, which is the state the key table starts from.
    window->ToggleFullscreen();

    render::WindowEvents events;
    // The rows are steps in one sequence, not separate cases: each value is the state after that
    // key. F11 turns full screen on and off, Enter with either Alt does the same, and the last two
    // keys must leave the window as it is.
    const struct {
        SDL_Keycode key;
        Uint16 mod;
        bool full;
    } keys[] = {
        {SDLK_F11, KMOD_NONE, true},     {SDLK_F11, KMOD_NONE, false},
        {SDLK_RETURN, KMOD_LALT, true},  {SDLK_KP_ENTER, KMOD_RALT, false},
        {SDLK_RETURN, KMOD_NONE, false}, {SDLK_F10, KMOD_NONE, false},
    };
    for (const auto& k : keys) {
        PushKey(k.key, k.mod);
        window->PumpEvents(events);
        EXPECT_EQ(window->IsFullscreen(), k.full) << SDL_GetKeyName(k.key);
    }
}

}  // namespace
