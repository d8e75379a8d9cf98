/*
 * Opens the SDL window, fits the fixed design size into it and turns SDL events into calls on
 * WindowEvents. Open starts video, then makes window, renderer and canvas, and the destructor
 * takes them down in the reverse sense. A frame runs from BeginFrame, which chooses where the
 * canvas draws, to Present, which brings the result to the screen: the window's own surface in
 * software, a kept texture on the GPU, or the screen directly when no texture can be made.
 * UpdateView stores the scale and offsets that both the canvas and WindowToDesign use, so drawing
 * and touches agree. Events that spoil the picture set redraw_, which TakeRedrawRequest reads and
 * clears.
 */
#include "platform/render/GameWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/render/NavInput.h"
#include "platform/render/RendererChoice.h"

namespace render {

// Height is chosen first and the width follows from the design's aspect. With 1920 by 1080 usable,
// h is 1015 (94 percent of 1080) and w is 1015 * 640 / 1136 = 571. The height never starts below
// 320, however little is usable.
void GameWindow::InitialSize(int usableW, int usableH, int& w, int& h) {
    // 1136 points are taller than many screens: take what the display can show, less a margin
    // for the title bar.
    h = std::min(kDesignHeight, std::max(320, static_cast<int>(usableH * 0.94f)));
    w = h * kDesignWidth / kDesignHeight;
    // On a narrow display the width decides instead: with 400 by 1000 usable, h = 940 would need w
    // = 529, so w becomes 400 and h 710. A width of zero or less sets no limit.
    if (usableW > 0 && w > usableW) {
        w = usableW;
        h = w * kDesignHeight / kDesignWidth;
    }
}

namespace {

// Displays whose bounds cannot be read are left out, and a failed count, which is negative, gives
// an empty list.
std::vector<WindowPlace::Rect> Displays() {
    std::vector<WindowPlace::Rect> out;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) == 0) {
            out.push_back({r.x, r.y, r.w, r.h});
        }
    }
    return out;
}

// States in which the window's position and size are not the ones to return to.
// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so testing that single bit
// elsewhere recognises both kinds of full screen.
constexpr Uint32 kNotPlain = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                             SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const std::string& title, std::string& error,
                                             const std::string& placeFile) {
    // Both hints are set ahead of what reads them: the scale quality is taken up when a texture is
    // created, and the high-DPI one has to be there before the video system starts.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Logs before moving the message into error, since the string is empty or unspecified after
    // the move.
    auto fail = [&error](std::string message) -> std::unique_ptr<GameWindow> {
        engine::Log::Error("Window: " + message);
        error = std::move(message);
        return nullptr;
    };
    // The window's class on X11 and its app id on Wayland are the program's id, as its launcher
    // entry's StartupWMClass says, so the desktop groups the window with its launcher and icon.
    // SDL reads them when video starts; a value the player set stays.
    const std::string appId = engine::Application::identifier();
    for (const char* variable : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
        if (SDL_getenv(variable) == nullptr) {
            SDL_setenv(variable, appId.c_str(), 0);
        }
    }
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
        // No GameWindow exists yet whose destructor would undo the start of video, so it is undone
        // by hand here.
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
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    // Without a file name, or when Load gives nothing, the initial size stays and the window is
    // centred.
    const std::optional<WindowPlace> place =
        placeFile.empty() ? std::nullopt : WindowPlace::Load(placeFile);
    if (place) {
        w = place->rect.w;
        h = place->rect.h;
        if (place->IsOnScreen(Displays())) {
            x = place->rect.x;
            y = place->rect.y;
        } else {
            // Its display is gone: the same size, centred on this one, as far as it fits.
            w = std::min(w, std::max(WindowPlace::kMinWidth, usable.w));
            h = std::min(h, std::max(WindowPlace::kMinHeight, usable.h));
            engine::Log::Info("Window: the last place is off every display; centred");
        }
    }
    // From here on the object owns the started video system. Any later failure returns through
    // fail, and the destructor then releases whatever had been made, which is why it tests its
    // members for null. The SDL error text is copied into the message before that cleanup can
    // change it.
    std::unique_ptr<GameWindow> win(new GameWindow());
    win->canWait_ = !pollingDriver;
    // Controllers are a help, not a need: without them the game plays with the mouse and keys.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        // pads_ is set only when the subsystem started, so the destructor can take a non-null
        // pads_ as the sign that there is a subsystem to quit.
        win->pads_ = std::make_unique<Gamepads>();
    } else {
        engine::Log::Warning(std::string("Window: no game controllers: ") + SDL_GetError());
    }
    win->placeFile_ = placeFile;
    // Hidden until its renderer exists: a renderer that needs another kind of window makes SDL
    // recreate it, which would flash on the desktop.
    win->window_ =
        SDL_CreateWindow(title.c_str(), x, y, w, h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (win->window_ == nullptr) {
        return fail(std::string("cannot open: ") + SDL_GetError());
    }
    // A quarter of the design: 160 by 284.
    SDL_SetWindowMinimumSize(win->window_, kDesignWidth / 4, kDesignHeight / 4);
    std::string how;
    win->renderer_ = CreateWindowRenderer(win->window_, how);
    if (win->renderer_ == nullptr) {
        return fail(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    // The error reports name the graphics device; SDL names its renderer and video driver.
    SDL_RendererInfo info{};
    const bool known = SDL_GetRendererInfo(win->renderer_, &info) == 0;
    // Taken from the renderer that was really created. It decides what the canvas draws into, how
    // BeginFrame prepares and how Present delivers, so it must be known before the canvas is made.
    win->software_ = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (known && info.name != nullptr) {
        const char* driver = SDL_GetCurrentVideoDriver();
        engine::Application::SetSystemInfo(
            {}, std::string(info.name) + (driver != nullptr ? std::string(" on ") + driver : ""));
    }
    engine::Log::Info("Window: " + how);
    win->canvas_ = std::make_unique<Canvas>(
        win->renderer_, win->software_ ? SDL_GetWindowSurface(win->window_) : nullptr);
    // UpdateView needs both the renderer and the canvas, so it cannot come earlier. The plain
    // place is noted before the window is maximised or made full screen below; otherwise plain_
    // would have no size to save if the player closed it in that state.
    win->UpdateView();
    win->NotePlainPlace();
    SDL_ShowWindow(win->window_);
    if (place && place->maximised) {
        SDL_MaximizeWindow(win->window_);
    }
    if (place && place->fullscreen) {
        // The new window is not full screen yet, so toggling can only switch it on.
        win->ToggleFullscreen();
    }
    return win;
}

// The place is read while the window still exists. The canvas and frame_ go before the renderer
// they were made with, because destroying a renderer also frees its textures and frame_ would then
// be destroyed twice. The controllers are released before their subsystem is quit.
GameWindow::~GameWindow() {
    if (!placeFile_.empty() && window_ != nullptr) {
        Place().Save(placeFile_);
    }
    canvas_.reset();
    if (frame_ != nullptr) {
        SDL_DestroyTexture(frame_);
    }
    if (pads_) {
        pads_.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Leaves plain_ untouched while the window is maximised, minimised or full screen. A window of 500
// by 800 that is then maximised keeps 500 by 800 here, and this is what Place reports as its
// rectangle.
void GameWindow::NotePlainPlace() {
    if ((SDL_GetWindowFlags(window_) & kNotPlain) != 0) {
        return;
    }
    SDL_GetWindowPosition(window_, &plain_.x, &plain_.y);
    SDL_GetWindowSize(window_, &plain_.w, &plain_.h);
}

WindowPlace GameWindow::Place() const {
    WindowPlace place;
    place.rect = plain_;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // A plain window is asked directly, so a move or resize whose event has not been pumped yet
    // still counts. In other states the last noted rectangle stands.
    if ((flags & kNotPlain) == 0) {
        SDL_GetWindowPosition(window_, &place.rect.x, &place.rect.y);
        SDL_GetWindowSize(window_, &place.rect.w, &place.rect.h);
    }
    place.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    place.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    return place;
}

bool GameWindow::Repeating() const {
    return pads_ && pads_->Holding();
}

std::size_t GameWindow::GamepadCount() const {
    return pads_ ? pads_->count() : 0;
}

bool GameWindow::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GameWindow::ToggleFullscreen() {
    const bool full = IsFullscreen();
    if (!full) {
        // Has to happen before the switch, as afterwards the window has the display's size. Going
        // back to a window needs no note.
        NotePlainPlace();
    }
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::Log::Warning(std::string("Window: cannot change to ") +
                             (full ? "a window" : "full screen") + ": " + SDL_GetError());
    }
    redraw_ = true;
}

// The smaller of the two ratios lets the whole design fit, and the rest is split evenly into bars.
// An output of 1280 by 1136 gives ratios 2 and 1, so scale_ is 1, offsetX_ is 320 and offsetY_ is
// 0.
void GameWindow::UpdateView() {
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    scale_ = std::min(static_cast<float>(outW_) / kDesignWidth,
                      static_cast<float>(outH_) / kDesignHeight);
    // Whole-pixel offsets keep 1:1 copies sharp.
    offsetX_ = std::floor((static_cast<float>(outW_) - kDesignWidth * scale_) * 0.5f);
    offsetY_ = std::floor((static_cast<float>(outH_) - kDesignHeight * scale_) * 0.5f);
    canvas_->SetView(scale_, offsetX_, offsetY_);
}

// Goes from window points to output pixels, then takes off the bar and the scale. For a window of
// 640 by 568 points with an output of 1280 by 1136, the point (320, 284) becomes pixel (640, 568)
// and, with scale 1 and offsetX_ 320, design point (320, 568). Points on the bars come out
// negative or beyond the design size; nothing is clamped.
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

bool GameWindow::SetIcon(const std::string& pngFile) {
    SDL_Surface* icon = IMG_Load(pngFile.c_str());
    if (icon == nullptr) {
        engine::Log::Warning("Window: no icon from " + pngFile + ": " + IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
    return true;
}

// Empties the whole queue even after a quit event, so later events in it are still reported. The
// result covers this call only: the next one returns true again unless another quit event arrives,
// so the caller has to act on false when it gets it. Handlers in events may be left empty.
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
                // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID. Without
                // this test a finger would be reported twice, as touch 0 and under its own id.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    touch(0, TouchPhase::Begin, static_cast<float>(e.button.x),
                          static_cast<float>(e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // mouseDown_ pairs the phases: an End or a Move is reported for the mouse only
                // after a Begin, so moving it with no button held stays silent.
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
                // SDL gives finger positions as fractions of the window. They are turned into
                // window points, as WindowToDesign expects: 0.5 in a window 800 wide is 400.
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
            case SDL_KEYDOWN:
                // F11 and Alt+Enter switch between the window and the full screen.
                if (e.key.repeat == 0 &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                      (e.key.keysym.mod & KMOD_ALT) != 0))) {
                    // Reached only on the first press, because a held key would otherwise flip the
                    // window back and forth with each repeat. Repeats go to KeyToNav, which is
                    // told of them and may answer with no key.
                    ToggleFullscreen();
                } else if (const auto key =
                               KeyToNav(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0);
                           key && events.nav) {
                    events.nav(*key);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MOVED:
                        NotePlainPlace();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (events.focus) {
                            events.focus(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (pads_) {
                            pads_->Release();
                        }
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
                        // A change of size may also be the first sign of a new plain size, so it
                        // is noted here; NotePlainPlace itself ignores it if the window is
                        // maximised or full screen.
                        NotePlainPlace();
                        redraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        redraw_ = true;
                        // SDL also sends "restored" when a maximised window becomes plain again.
                        // minimised_ makes sure that pause(false) is sent only after a matching
                        // pause(true), and a window may come back maximised too, hence the shared
                        // case.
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
                // The kept texture may have lost its contents, so the last frame can no longer be
                // drawn over.
                redraw_ = true;
                break;
            default:
                if (pads_) {
                    pads_->Handle(e, SDL_GetTicks64(), events.nav);
                }
                break;
        }
    }
    if (pads_) {
        // Runs once per call even when the queue was empty, since a held direction sends no new
        // events. It uses the same clock as Handle above.
        pads_->Repeat(SDL_GetTicks64(), events.nav);
    }
    return open;
}

Canvas& GameWindow::BeginFrame() {
    if (software_) {
        // Fetched anew for each frame, because SDL replaces the window's surface when the window
        // changes size and the old pointer is then invalid.
        canvas_->SetDirectTarget(SDL_GetWindowSurface(window_));
    } else if (!frameFailed_) {
        // Comes before the render target changes, as in Present, so that anything the canvas still
        // holds goes to the target it was meant for.
        canvas_->Flush();
        // With frame_ as the target SDL would report the texture's size as the output size, and a
        // resized window would go unnoticed.
        SDL_SetRenderTarget(renderer_, nullptr);
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (frame_ != nullptr && (w != frameW_ || h != frameH_)) {
            SDL_DestroyTexture(frame_);
            frame_ = nullptr;
        }
        // An output without area cannot have a texture; frame_ then stays null and is tried again
        // at the next frame.
        if (frame_ == nullptr && w > 0 && h > 0) {
            frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, w, h);
            if (frame_ == nullptr) {
                // Every frame is then drawn whole, straight to the screen.
                frameFailed_ = true;
                engine::Log::Warning(std::string("Window: no texture to keep frames in: ") +
                                     SDL_GetError());
            } else {
                frameW_ = w;
                frameH_ = h;
                // The copy to the screen should replace what is there, not blend with it, and as
                // texture and output have the same size, nearest sampling moves each pixel
                // unchanged.
                SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
                // A new texture holds no earlier frame, so everything has to be drawn once.
                redraw_ = true;
            }
        }
        if (frame_ != nullptr) {
            SDL_SetRenderTarget(renderer_, frame_);
        }
    }
    // Only now is the target settled, and UpdateView reads the size of whichever target is set.
    // The canvas gets its view before it prepares the frame.
    UpdateView();
    canvas_->PrepareFrame();
    return *canvas_;
}

// The list matters only to the software window, where an empty one sends nothing. On the GPU it is
// ignored and the whole frame is copied, because the screen's buffers do not keep what was shown.
void GameWindow::Present(const std::vector<PixelRect>& changed) {
    if (software_) {
        // Only the changed pixels travel to the display.
        SDL_RenderFlush(renderer_);
        std::vector<SDL_Rect> rects;
        rects.reserve(changed.size());
        for (const PixelRect& r : changed) {
            rects.push_back({r.x0, r.y0, r.Width(), r.Height()});
        }
        if (!rects.empty()) {
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        }
        return;
    }
    Present();
}

void GameWindow::Present() {
    canvas_->Flush();
    if (frame_ != nullptr) {
        // Back to the screen, or the texture would be copied onto itself. The screen then stays
        // the target until the next BeginFrame.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace render

namespace render {

void GameWindow::WaitForEvents(int timeoutMs) {
#ifdef __EMSCRIPTEN__
    // The browser's animation frames pace the loop; a wait here would block the page.
    timeoutMs = 0;
#endif
    // Zero or a negative time returns at once, which is also the path taken in the browser.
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

// Requests made between two calls merge into one, and each is handed out once. redraw_ starts as
// true, so the first call asks for a full frame.
bool GameWindow::TakeRedrawRequest() {
    const bool asked = redraw_;
    redraw_ = false;
    return asked;
}

}  // namespace render
