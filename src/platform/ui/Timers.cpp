#include "platform/ui/Timers.h"

#include <algorithm>
#include <memory>

#include "platform/ui/GTween.h"

namespace ui {

std::uint64_t Timers::Add(float interval, int repeat, std::function<void()> callback,
                          GObject* owner) {
    struct State {
        float interval;
        int remaining;  // -1 forever
        float accumulated = 0;
        std::uint64_t id = 0;
        std::function<void()> callback;
    };
    auto state = std::make_shared<State>();
    state->interval = std::max(interval, 0.0001f);
    state->remaining = repeat <= 0 ? -1 : repeat;
    state->callback = std::move(callback);
    // A timer made inside a completion starts with the leftover time handed on.
    state->accumulated = manager_.handoff();
    TweenManager& manager = manager_;
    GTweener& t = manager.AddTicker([state, &manager](float dt) {
        state->accumulated += dt;
        while (state->accumulated >= state->interval) {
            state->accumulated -= state->interval;
            if (state->remaining > 0)
                --state->remaining;
            const float previous = manager.handoff();
            manager.SetHandoff(state->accumulated);
            auto callback = state->callback;
            callback();
            manager.SetHandoff(previous);
            if (state->remaining == 0 || !manager.IsRunning(state->id))
                return false;
        }
        return true;
    });
    // The ticker's own clock already carries the handoff; the state counts it instead.
    state->id = t.id();
    if (owner != nullptr)
        t.SetTarget(owner);
    return state->id;
}

std::uint64_t Timers::CallLater(float delay, std::function<void()> callback, GObject* owner) {
    GTweener& t = manager_.DelayedCall(delay);
    t.OnComplete(std::move(callback));
    if (owner != nullptr)
        t.SetTarget(owner);
    return t.id();
}

void Timers::Remove(std::uint64_t id) {
    manager_.Kill(id, false);
}

bool Timers::Exists(std::uint64_t id) const {
    return manager_.IsRunning(id);
}

}  // namespace ui
