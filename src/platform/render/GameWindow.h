#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/render/PixelRect.h"
#include "platform/render/WindowPlace.h"
#include "platform/ui/NavKey.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace render {

class Gamepads;

enum class TouchPhase { Begin, Move, End };

// What the window reports to the engine, in design coordinates for touches.
struct WindowEvents {
    std::function<void(int touchId, TouchPhase phase, float x, float y)> touch;
    std::function<void(bool hasFocus)> focus;
    std::function<void(bool paused)> pause;  // minimised and back
    std::function<void()> quit;
    // A key of the keyboard or a button of a game controller (see NavInput.h).
    std::function<void(ui::NavKey)> nav;
};

// The game's portrait window: the design size letterboxed into whatever size the window has,
// high-DPI aware, resizable, smoothly scaled. The mouse acts as touch 0; fingers keep their ids.
class GameWindow {
  public:
    static constexpr int kDesignWidth = 640;
    static constexpr int kDesignHeight = 1136;

    // Returns none, with the reason in `error` (and the log), when no window can be opened,
    // also when there is no display to show one on. With a `placeFile` the window opens where
    // and as large as it was when it last closed (maximised or full screen too), unless that
    // place is no longer on any display; it writes the file again when it closes.
    static std::unique_ptr<GameWindow> Open(const std::string& title, std::string& error,
                                            const std::string& placeFile = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The picture the desktop shows for the window (title bar, task switcher), from a PNG file;
    // false, with the reason in the log, when it cannot be read.
    bool SetIcon(const std::string& pngFile);

    // Handles pending events; false once the window was asked to close.
    bool PumpEvents(const WindowEvents& events);
    // Sets the canvas' view for this frame's output size; the output still holds the last frame
    // (see KeepsFrames), for a DamageRenderer to draw over.
    Canvas& BeginFrame();
    // Shows the frame; only the rectangles given changed since the last one.
    void Present(const std::vector<PixelRect>& changed);
    // Shows the frame, all of it changed.
    void Present();
    // Whether the output holds the last frame when the next begins: the software window's own
    // pixels, or a texture the frame is drawn into on the GPU. Without one every frame is whole.
    bool KeepsFrames() const { return software_ || frame_ != nullptr; }
    // Under and around the design (the bars of a window of another shape).
    static constexpr Rgba kBackground{18, 22, 34, 255};
    // Sleeps until an event comes or timeoutMs have passed, whichever is first.
    void WaitForEvents(int timeoutMs);
    // Whether the window asked to be drawn again since the last call (shown, exposed, resized,
    // its textures lost): what it showed is gone even though the interface did not change.
    bool TakeRedrawRequest();

    // Whether a game controller's direction is held: its repeats need frames.
    bool Repeating() const;
    // The game controllers plugged in now.
    std::size_t GamepadCount() const;
    // Full screen on the window's display and back (F11 and Alt+Enter do it too).
    void ToggleFullscreen();
    bool IsFullscreen() const;
    // The place to keep: the plain window's, with whether it is maximised or full screen.
    WindowPlace Place() const;

    // Window point (as the mouse reports it) to design coordinates.
    void WindowToDesign(float wx, float wy, float& dx, float& dy) const;
    SDL_Window* window() const { return window_; }
    // The initial window size for a usable display area (points), keeping the design's aspect.
    static void InitialSize(int usableW, int usableH, int& w, int& h);

  private:
    GameWindow() = default;
    void UpdateView();
    // Notes the plain window's place and size while it is neither maximised nor full screen.
    void NotePlainPlace();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // On the GPU the frame is drawn into this texture and copied to the screen, since what the
    // screen's buffers hold after a swap is undefined.
    SDL_Texture* frame_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    bool frameFailed_ = false;
    std::unique_ptr<Canvas> canvas_;
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
    int outW_ = 0, outH_ = 0;
    std::string placeFile_;
    std::unique_ptr<Gamepads> pads_;
    WindowPlace::Rect plain_;
    bool mouseDown_ = false;
    bool minimised_ = false;
    bool redraw_ = true;
    // The video driver can sleep until an event comes (the dummy drivers can only poll).
    bool canWait_ = true;
    // SDL's software renderer draws into the window's own pixels, which the canvas then blends
    // into directly too, keeping its pictures once in memory instead of as textures.
    bool software_ = false;
};

}  // namespace render
