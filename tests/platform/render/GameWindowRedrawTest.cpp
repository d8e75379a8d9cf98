/*
 * Checks when a window asks to be drawn again, and where a frame's pixels end up. The first test
 * puts SDL events on the queue, lets the window pump them and then takes its redraw request. The
 * second saves a small green picture, draws it at three window sizes and reads the result back
 * from the window surface. Both depend on pumping before asking or drawing, because the window
 * learns of events there.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Canvas.h"
#include "platform/render/GameWindow.h"
#include "support/TempDir.h"

namespace {

// Queues a window event addressed to this window by its id. SDL_PushEvent copies the event, so a
// local one is enough, and nothing reaches the window until its next PumpEvents.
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
    // Taking the request also clears it, so each row starts with none pending. Without that, the
    // false rows at the end would still see the request left by the true rows before them.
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

// SDL's software renderer draws into the window's pixels, and so does the canvas, keeping a
// picture drawn at 1:1 once in memory rather than as a texture besides. A resize gives the window
// new pixels, which the next frame draws into.
TEST(GameWindow, ASoftwareWindowBlendsIntoItsOwnPixelsAcrossResizes) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(src, nullptr);
    SDL_FillRect(src, nullptr, 0xff00ff00u);
    const testsupport::TempDir dir("winpixels");
    const std::string file = dir.File("green.png");
    ASSERT_EQ(IMG_SavePNG(src, file.c_str()), 0);
    SDL_FreeSurface(src);

    std::string error;
    auto window = render::GameWindow::Open("Pelmora test", error);
    ASSERT_NE(window, nullptr) << error;
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(window->window()), &info), 0);
    // Only a software renderer shares the window's pixels, so on other renderers the checks below
    // do not apply and the test ends here as skipped.
    if ((info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        GTEST_SKIP() << "the window draws with " << info.name;
    }
    render::WindowEvents events;
    const struct {
        int width;
        int height;
    } sizes[] = {{640, 1136}, {1280, 2272}, {320, 568}};
    for (const auto& size : sizes) {
        SDL_SetWindowSize(window->window(), size.width, size.height);
        window->PumpEvents(events);
        render::Canvas& canvas = window->BeginFrame();
        ASSERT_TRUE(canvas.HasDirectTarget()) << size.width;
        // 20 x 10 output pixels at (10, 10).
        const float s = canvas.ViewScale();
        // Dividing by the view scale cancels it: at a scale of 2 this asks for 10 x 5 units at (5,
        // 5), which land as 20 x 10 output pixels at (10, 10).
        ASSERT_TRUE(canvas.DrawImageFile(file, 20 / s, 10 / s,
                                         render::Affine::Translate(10 / s, 10 / s), 1));
        // Fetched again for each size, since SDL's earlier surface is no longer valid after a
        // resize. It is read before Present, so the blend must already be in it.
        SDL_Surface* pixels = SDL_GetWindowSurface(window->window());
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(pixels->w, size.width);
        // The pitch counts bytes, so the step down to row 15 is made on a byte pointer before the
        // cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(pixels->pixels) + 15 * pixels->pitch);
        // The picture covers columns 10 to 29 and rows 10 to 19, so column 20 of row 15 lies well
        // inside it. The mask drops the top byte, leaving only the colour to compare.
        EXPECT_EQ(row[20] & 0xffffffu, 0x00ff00u) << size.width;
        window->Present();
    }
}
