#include "platform/render/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/render/RendererChoice.h"

namespace render {

void GameWindow::InitialSize(int usableW, int usableH, int& w, int& h) {
    // 1136 points are taller than many screens: take what the display can show, less a margin
    // for the title bar.
    h = std::min(kDesignHeight, std::max(320, static_cast<int>(usableH * 0.94f)));
    w = h * kDesignWidth / kDesignHeight;
    if (usableW > 0 && w > usableW) {
        w = usableW;
        h = w * kDesignHeight / kDesignWidth;
    }
}

std::unique_ptr<GameWindow> GameWindow::Open(const std::string& title, std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    auto fail = [&error](std::string message) -> std::unique_ptr<GameWindow> {
        engine::Log::Error("Window: " + message);
        error = std::move(message);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail(std::string("cannot start video: ") + SDL_GetError());
    }
    // Without a display SDL falls back on drivers that show nothing; a player would wait for a
    // window that never comes. Asked for by name (SDL_VIDEODRIVER) they are what was wanted.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool pollingDriver = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 ||
                                                     SDL_strcmp(driver, "dummy") == 0);
    if (pollingDriver && (asked == nullptr || *asked == '\0')) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(
            "no display found (neither DISPLAY nor WAYLAND_DISPLAY leads to one); to play "
            "without a window, run pelmora --headless --script FILE");
    }
    SDL_Rect usable{0, 0, kDesignWidth, kDesignHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, kDesignWidth, kDesignHeight};
    }
    int w = 0;
    int h = 0;
    InitialSize(usable.w, usable.h, w, h);
    std::unique_ptr<GameWindow> win(new GameWindow());
    win->canWait_ = !pollingDriver;
    // Hidden until its renderer exists: a renderer that needs another kind of window makes SDL
    // recreate it, which would flash on the desktop.
    win->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (win->window_ == nullptr) {
        return fail(std::string("cannot open: ") + SDL_GetError());
    }
    SDL_SetWindowMinimumSize(win->window_, kDesignWidth / 4, kDesignHeight / 4);
    std::string how;
    win->renderer_ = CreateWindowRenderer(win->window_, how);
    if (win->renderer_ == nullptr) {
        return fail(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    // The error reports name the graphics device; SDL names its renderer and video driver.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(win->renderer_, &info) == 0 && info.name != nullptr) {
        const char* driver = SDL_GetCurrentVideoDriver();
        engine::Application::SetSystemInfo(
            {}, std::string(info.name) + (driver != nullptr ? std::string(" on ") + driver : ""));
    }
    engine::Log::Info("Window: " + how);
    win->canvas_ = std::make_unique<Canvas>(win->renderer_);
    win->UpdateView();
    SDL_ShowWindow(win->window_);
    return win;
}

GameWindow::~GameWindow() {
    canvas_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::UpdateView() {
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    scale_ = std::min(static_cast<float>(outW_) / kDesignWidth,
                      static_cast<float>(outH_) / kDesignHeight);
    // Whole-pixel offsets keep 1:1 copies sharp.
    offsetX_ = std::floor((static_cast<float>(outW_) - kDesignWidth * scale_) * 0.5f);
    offsetY_ = std::floor((static_cast<float>(outH_) - kDesignHeight * scale_) * 0.5f);
    canvas_->SetView(scale_, offsetX_, offsetY_);
}

void GameWindow::WindowToDesign(float wx, float wy, float& dx, float& dy) const {
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // On high-DPI displays the output has more pixels than the window has points.
    const float px = wx * static_cast<float>(outW_) / static_cast<float>(std::max(1, ww));
    const float py = wy * static_cast<float>(outH_) / static_cast<float>(std::max(1, wh));
    dx = (px - offsetX_) / scale_;
    dy = (py - offsetY_) / scale_;
}

bool GameWindow::PumpEvents(const WindowEvents& events) {
    bool open = true;
    SDL_Event e;
    auto touch = [&](int id, TouchPhase phase, float wx, float wy) {
        if (events.touch) {
            float dx = 0;
            float dy = 0;
            WindowToDesign(wx, wy, dx, dy);
            events.touch(id, phase, dx, dy);
        }
    };
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                if (events.quit) {
                    events.quit();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    touch(0, TouchPhase::Begin, static_cast<float>(e.button.x),
                          static_cast<float>(e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    mouseDown_) {
                    mouseDown_ = false;
                    touch(0, TouchPhase::End, static_cast<float>(e.button.x),
                          static_cast<float>(e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
                    touch(0, TouchPhase::Move, static_cast<float>(e.motion.x),
                          static_cast<float>(e.motion.y));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                int ww = 1;
                int wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Begin
                                         : e.type == SDL_FINGERUP ? TouchPhase::End
                                                                  : TouchPhase::Move;
                // Finger ids are large; the mouse keeps 0.
                const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
                touch(id, phase, e.tfinger.x * static_cast<float>(ww),
                      e.tfinger.y * static_cast<float>(wh));
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (events.focus) {
                            events.focus(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (events.focus) {
                            events.focus(false);
                        }
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        if (events.pause) {
                            events.pause(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        redraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        redraw_ = true;
                        if (minimised_) {
                            minimised_ = false;
                            if (events.pause) {
                                events.pause(false);
                            }
                        }
                        break;
                    default:
                        break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                redraw_ = true;
                break;
            default:
                break;
        }
    }
    return open;
}

Canvas& GameWindow::BeginFrame() {
    UpdateView();
    canvas_->BeginFrame(Rgba{18, 22, 34, 255});
    return *canvas_;
}

void GameWindow::Present() {
    SDL_RenderPresent(renderer_);
}

}  // namespace render

namespace render {

void GameWindow::WaitForEvents(int timeoutMs) {
    if (timeoutMs <= 0) {
        return;
    }
    if (canWait_) {
        // Leaves the event queued for PumpEvents.
        SDL_WaitEventTimeout(nullptr, timeoutMs);
    } else {
        // Drivers without a display would make SDL poll every millisecond instead.
        SDL_Delay(static_cast<Uint32>(timeoutMs));
    }
}

bool GameWindow::TakeRedrawRequest() {
    const bool asked = redraw_;
    redraw_ = false;
    return asked;
}

}  // namespace render
