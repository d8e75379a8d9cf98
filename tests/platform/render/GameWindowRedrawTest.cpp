#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/render/GameWindow.h"

namespace {

void PushWindowEvent(SDL_Window* window, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = event;
    SDL_PushEvent(&e);
}

}  // namespace

TEST(GameWindow, AsksForARedrawWhenWhatItShowedIsGone) {
    std::string error;
    auto window = render::GameWindow::Open("Pelmora test", error);
    ASSERT_NE(window, nullptr) << error;
    render::WindowEvents events;
    window->PumpEvents(events);
    EXPECT_TRUE(window->TakeRedrawRequest()) << "a new window has nothing on it";
    EXPECT_FALSE(window->TakeRedrawRequest()) << "a request is taken once";

    const struct {
        Uint8 event;
        bool redraw;
    } cases[] = {
        {SDL_WINDOWEVENT_EXPOSED, true},      {SDL_WINDOWEVENT_SHOWN, true},
        {SDL_WINDOWEVENT_SIZE_CHANGED, true}, {SDL_WINDOWEVENT_RESIZED, true},
        {SDL_WINDOWEVENT_RESTORED, true},     {SDL_WINDOWEVENT_MAXIMIZED, true},
        {SDL_WINDOWEVENT_ENTER, false},       {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_MOVED, false},
    };
    for (const auto& c : cases) {
        PushWindowEvent(window->window(), c.event);
        window->PumpEvents(events);
        EXPECT_EQ(window->TakeRedrawRequest(), c.redraw) << "window event " << int{c.event};
    }
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);
    window->PumpEvents(events);
    EXPECT_TRUE(window->TakeRedrawRequest()) << "the renderer lost its textures";
    // A mouse passing over the window changes nothing.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window->window());
    motion.motion.x = 10;
    motion.motion.y = 10;
    SDL_PushEvent(&motion);
    window->PumpEvents(events);
    EXPECT_FALSE(window->TakeRedrawRequest());
}
