/*
 * Turns intervals and delays into tickers of the TweenManager and keeps no timer list of its own.
 * The four public ways to start a timer all end in Start, which keeps the countdown in a State
 * shared by the ticker's two lambdas; the ticker's id is the timer's id. While a callback runs,
 * the manager's handoff holds the time left over after that firing, so a timer started inside it
 * begins with that time already counted.
 */
#include "platform/ui/Timers.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/ui/GObject.h"
#include "platform/ui/GTween.h"

namespace ui {

std::uint64_t Timers::Add(GObject& owner, float interval, int repeat,
                          std::function<void()> callback) {
    return Start(&owner, interval, repeat, std::move(callback));
}

std::uint64_t Timers::CallLater(GObject& owner, float delay, std::function<void()> callback) {
    return Start(&owner, delay, 1, std::move(callback));
}

std::uint64_t Timers::AddUnbound(float interval, int repeat, std::function<void()> callback) {
    return Start(nullptr, interval, repeat, std::move(callback));
}

std::uint64_t Timers::CallLaterUnbound(float delay, std::function<void()> callback) {
    return Start(nullptr, delay, 1, std::move(callback));
}

std::uint64_t Timers::Start(GObject* owner, float interval, int repeat,
                            std::function<void()> callback) {
    if (repeat == 0) {
        engine::Log::Error(
            "ui: a timer with repeat 0 would never fire (kRepeatForever repeats "
            "without end); it was not started");
        return 0;
    }
    if (owner != nullptr && owner->isDisposed())
        return 0;
    struct State {
        float interval;
        int remaining;  // kRepeatForever: without end
        float accumulated = 0;
        std::uint64_t id = 0;
        std::function<void()> callback;
    };
    auto state = std::make_shared<State>();
    // The floor keeps the loop below finite: with an interval of 0, accumulated would never drop.
    state->interval = std::max(interval, 0.0001f);
    state->remaining = repeat < 0 ? engine::kRepeatForever : repeat;
    state->callback = std::move(callback);
    // A timer made inside a completion starts with the leftover time handed on.
    state->accumulated = manager_.handoff();
    TweenManager& manager = manager_;
    TweenHandle t = manager.AddTicker(
        [state, &manager](float dt) {
            state->accumulated += dt;
            // From 0 and with an interval of 0.1, a dt of 0.25 fires twice and leaves 0.05; the
            // first callback sees a handoff of 0.15, the second 0.05.
            while (state->accumulated >= state->interval) {
                state->accumulated -= state->interval;
                if (state->remaining > 0)
                    --state->remaining;
                const float previous = manager.handoff();
                manager.SetHandoff(state->accumulated);
                // The copy keeps the callable alive through its own call; changes it makes to
                // values it captured do not carry over to the next firing.
                auto callback = state->callback;
                callback();
                manager.SetHandoff(previous);
                // The callback may have removed this timer; the rest of a long frame must then not
                // fire.
                if (state->remaining == 0 || !manager.IsRunning(state->id))
                    return false;
            }
            return true;
        },
        TweenKind::Timer, [state] { return state->interval - state->accumulated; });
    // The ticker's own clock already carries the handoff; the state counts it instead.
    state->id = t.id();
    if (owner != nullptr)
        t.SetTarget(owner);
    return state->id;
}

void Timers::Remove(std::uint64_t id) {
    manager_.Kill(id, false);
}

// 0 is what Start returns for a timer it refused.
bool Timers::Exists(std::uint64_t id) const {
    return id != 0 && manager_.IsRunning(id);
}

int Timers::RemoveOwnedBy(const GObject& owner) {
    return manager_.KillOwned(&owner, TweenKind::Timer);
}

}  // namespace ui
