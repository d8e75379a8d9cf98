#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace engine {

// Drives the game once per frame on the one game thread. A frame is: input, then every component
// in start-up order (the order in which they were added), then the UI toolkit, then drawing.
// Components and objects may be added or destroyed while a frame runs: new components are woken
// at once and take part from the next frame; destroyed ones are skipped at once and deleted when
// the frame ends.
class FrameLoop {
  public:
    using Hook = std::function<void()>;

    explicit FrameLoop(Clock& clock);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Scene objects. Find returns null for a missing name; FindRequired also logs an error
    // naming it, for objects the caller cannot do without.
    SceneObject& CreateObject(std::string name);
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindRequired(std::string_view name) const;
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    // Runs one frame with the time the clock gives now. Does nothing while the application is
    // paused or after it has quit.
    void Tick();
    // Advances a manual clock by totalMs in frames of stepMs (the last one shorter if needed),
    // running a frame after each step.
    void RunForMs(ManualClock& clock, std::int64_t totalMs, std::int64_t stepMs);

    // Game time: the sum of the frame times, in seconds; it stands still while paused.
    double time() const { return static_cast<double>(gameUs_) * 1e-6; }
    // Game time in ms; exact for whole-ms clock steps.
    double timeMs() const { return static_cast<double>(gameUs_) * 1e-3; }
    std::int64_t timeMicroseconds() const { return gameUs_; }
    // The duration of the current frame in seconds and in ms.
    double deltaTime() const { return static_cast<double>(deltaUs_) * 1e-6; }
    double deltaTimeMs() const { return static_cast<double>(deltaUs_) * 1e-3; }
    // Seconds since the loop was created, including time spent paused.
    double realtimeSinceStartup() const;
    std::int64_t frameCount() const { return frameCount_; }

    // The frame rate the desktop loop aims for; the loop itself does not wait.
    int targetFrameRate() const { return targetFrameRate_; }
    void targetFrameRate(int rate) { targetFrameRate_ = rate; }

    // A frame is wanted no later than `seconds` of game time from the start of this frame: the
    // next interval timer, delayed call or countdown second. A loop that sleeps while nothing
    // moves sleeps no longer than the earliest such request made during the frame before. The
    // requests are gathered anew each frame.
    void RequestFrameIn(double seconds);
    // Microseconds of game time from the start of the last frame to the earliest frame asked
    // for in it; kNoRequest when none was.
    std::int64_t requestedFrameInUs() const { return requestedUs_; }
    static constexpr std::int64_t kNoRequest = INT64_MAX;

    // Touches currently down, as counted by the input layer.
    int touchCount() const { return touchCount_; }
    void TouchDown() { ++touchCount_; }
    void TouchUp() { touchCount_ = touchCount_ > 0 ? touchCount_ - 1 : 0; }
    void touchCount(int count) { touchCount_ = count > 0 ? count : 0; }

    // The phases around the components. Hooks that are not set are skipped (a headless run has
    // no drawing).
    void SetInputHook(Hook hook) { inputHook_ = std::move(hook); }
    void SetToolkitHook(Hook hook) { toolkitHook_ = std::move(hook); }
    void SetDrawHook(Hook hook) { drawHook_ = std::move(hook); }

    // Application state, as reported by the platform. Each change is passed to every live
    // component in start-up order; repeating the current state does nothing.
    void SetFocus(bool hasFocus);
    void SetPaused(bool paused);
    bool hasFocus() const { return hasFocus_; }
    bool isPaused() const { return paused_; }
    // Tells every component that the application quits (once), after which frames stop.
    void Quit();
    bool hasQuit() const { return quit_; }

    Clock& clock() const { return *clock_; }

  private:
    friend class SceneObject;
    void Register(Component& component);
    void Sweep();
    template <class F>
    void ForEachLive(F&& f);

    Clock* clock_;
    std::int64_t startUs_;
    std::int64_t lastUs_;
    std::int64_t gameUs_ = 0;
    std::int64_t deltaUs_ = 0;
    std::int64_t frameCount_ = 0;
    std::int64_t requestedUs_ = kNoRequest;
    int targetFrameRate_ = 60;
    int touchCount_ = 0;
    bool hasFocus_ = true;
    bool paused_ = false;
    bool quit_ = false;
    int running_ = 0;
    bool needsSweep_ = false;
    Hook inputHook_;
    Hook toolkitHook_;
    Hook drawHook_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    // Start-up order. Pointers into the objects' component lists; swept when a frame ends.
    std::vector<Component*> order_;
};

}  // namespace engine
