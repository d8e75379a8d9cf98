#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/engine/Coroutine.h"

namespace engine {

// A resumable routine: a coroutine that runs a little each frame. Inside one,
//   co_await engine::NextFrame{};                 waits for the next frame, and
//   co_await engine::WaitUntil{[&] { ... }};      waits until the condition holds (checked once
//                                                 per frame).
// A routine belongs to the Routines of a component; it is destroyed with everything it holds
// when it ends, when it is stopped or when its owner goes.
class Routine {
  public:
    struct promise_type {
        std::function<bool()> until;
        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    ~Routine() {
        if (handle_) {
            handle_.destroy();
        }
    }
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool done() const { return !handle_ || handle_.done(); }
    // Resumes the routine when what it waits for has come; false once it has ended.
    bool Step();

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle) const noexcept {}
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) { h.promise().until = std::move(condition); }
    void await_resume() const noexcept {}
};

// The routines of one owner. Resume runs every routine once, in the order they were started;
// routines started during a pass first run in the next one. Stopping (or destroying the owner)
// while a pass runs takes effect when the routine that is running has suspended.
class Routines {
  public:
    Routines() = default;
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    // The routine first runs in the next Resume, so its callbacks never run inside the call
    // that started it.
    void Start(Routine routine);
    void Resume();
    void StopAll();
    std::size_t count() const { return routines_.size(); }

  private:
    std::vector<Routine> routines_;
    bool resuming_ = false;
    bool stopRequested_ = false;
};

}  // namespace engine
