/*
 * Drives the components of all scene objects through start, update, notification and destruction.
 * Objects own their components, while order_ holds plain pointers to them in the order they were
 * registered, which each pass follows. Destroying marks a component and calls OnDestroy at once,
 * but the memory goes in Sweep, which waits until running_ is back to zero so that a pass never
 * meets a freed pointer.
 */
#include "platform/engine/FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace engine {

// The back pointers are set before Register, because that calls Awake, which may already use them.
void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    c.loop_ = loop_;
    components_.push_back(std::move(component));
    loop_->Register(c);
}

FrameLoop::FrameLoop(Clock& clock)
    : clock_(&clock), startUs_(clock.NowMicroseconds()), lastUs_(startUs_) {}

FrameLoop::~FrameLoop() {
    // Destroy in start-up order so that OnDestroy sees the same order as every other call.
    ++running_;
    ForEachLive([](Component& c) {
        // Marked first, so a Destroy call from within OnDestroy returns at once.
        c.destroyed_ = true;
        c.OnDestroy();
    });
    --running_;
    order_.clear();
    objects_.clear();
}

SceneObject& FrameLoop::CreateObject(std::string name) {
    // Held by pointer, so the returned reference survives growth of the list.
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    return *objects_.back();
}

// With duplicate names the earliest created live object wins; one that is destroyed but not yet
// swept is passed over.
SceneObject* FrameLoop::Find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->name_ == name) {
            return o.get();
        }
    }
    return nullptr;
}

SceneObject* FrameLoop::FindRequired(std::string_view name) const {
    SceneObject* found = Find(name);
    if (found == nullptr) {
        Log::Error("Scene object not found: \"" + std::string(name) + "\"");
    }
    return found;
}

void FrameLoop::Register(Component& component) {
    // Listed before Awake runs, so components that Awake attaches come after this one.
    order_.push_back(&component);
    component.Awake();
}

void FrameLoop::Destroy(Component& component) {
    if (component.destroyed_) {
        return;
    }
    component.destroyed_ = true;
    component.OnDestroy();
    needsSweep_ = true;
    // Outside a pass the component is freed here, and the caller's reference is dead on return.
    if (running_ == 0) {
        Sweep();
    }
}

void FrameLoop::Destroy(SceneObject& object) {
    if (object.destroyed_) {
        return;
    }
    object.destroyed_ = true;
    // Holds off a sweep that OnDestroy could set off by destroying something else, which would
    // erase from the list being walked.
    ++running_;
    // By index: OnDestroy may add components to this object.
    for (auto& component : object.components_) {
        Component& c = *component;
        if (!c.destroyed_) {
            c.destroyed_ = true;
            c.OnDestroy();
        }
    }
    --running_;
    needsSweep_ = true;
    if (running_ == 0) {
        Sweep();
    }
}

void FrameLoop::Sweep() {
    if (!needsSweep_) {
        return;
    }
    needsSweep_ = false;
    // Must come before the components are freed below, as the test reads through the plain
    // pointers.
    std::erase_if(order_, [](Component* c) { return c->destroyed_; });
    for (auto& o : objects_) {
        std::erase_if(o->components_,
                      [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

// Walks by index because a callback may register components and make order_ reallocate. Callers
// raise running_ first, so no entry is removed meanwhile.
template <class F>
void FrameLoop::ForEachLive(F&& f) {
    // Only the components present when the pass began; later ones wait for the next pass.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = order_[i];
        if (!c->destroyed_) {
            f(*c);
        }
    }
}

void FrameLoop::Tick() {
    if (quit_ || paused_) {
        return;
    }
    const std::int64_t now = clock_->NowMicroseconds();
    // A clock that steps back gives a frame of zero length.
    deltaUs_ = now > lastUs_ ? now - lastUs_ : 0;
    lastUs_ = now;
    gameUs_ += deltaUs_;
    ++frameCount_;
    // Requests last one frame: whoever still needs an early frame asks again.
    requestedUs_ = kNoRequest;

    ++running_;
    if (inputHook_) {
        inputHook_();
    }
    // A pass of its own, so starting is finished before the first Update. A component attached
    // during it is seen by the update pass but skipped there, as it has not started.
    ForEachLive([](Component& c) {
        if (c.enabled_ && !c.started_) {
            c.started_ = true;
            c.Start();
        }
    });
    ForEachLive([](Component& c) {
        if (c.enabled_ && c.started_) {
            c.Update();
        }
    });
    if (toolkitHook_) {
        toolkitHook_();
    }
    if (drawHook_) {
        drawHook_();
    }
    --running_;
    if (running_ == 0) {
        Sweep();
    }
}

void FrameLoop::RequestFrameIn(double seconds) {
    // Written as a negation so that NaN is caught too; the limit also keeps the conversion below
    // in range.
    if (!(seconds < 1e9)) {
        return;  // never, or no number
    }
    // Rounded up, so that the frame that comes finds its timer due.
    const auto us = static_cast<std::int64_t>(std::ceil(std::max(0.0, seconds) * 1e6));
    // The earliest request wins: 0.5 s and then 0.25 s leaves 250000.
    requestedUs_ = std::min(requestedUs_, us);
}

// The clock passed in has to be the one the loop reads, or the ticks see no time pass. The last
// step is shortened: 50 ms in steps of 16 runs 16, 16, 16 and 2.
void FrameLoop::RunForMs(ManualClock& clock, std::int64_t totalMs, std::int64_t stepMs) {
    if (stepMs <= 0) {
        stepMs = 1;
    }
    for (std::int64_t done = 0; done < totalMs;) {
        const std::int64_t step = std::min(stepMs, totalMs - done);
        clock.AdvanceMs(step);
        Tick();
        done += step;
    }
}

// Counts time spent paused, unlike gameUs_.
double FrameLoop::realtimeSinceStartup() const {
    return static_cast<double>(clock_->NowMicroseconds() - startUs_) * 1e-6;
}

void FrameLoop::SetFocus(bool hasFocus) {
    if (hasFocus == hasFocus_ || quit_) {
        return;
    }
    // Stored before the callbacks, so a repeated call from one of them returns early.
    hasFocus_ = hasFocus;
    ++running_;
    ForEachLive([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
    --running_;
    if (running_ == 0) {
        Sweep();
    }
}

void FrameLoop::SetPaused(bool paused) {
    if (paused == paused_ || quit_) {
        return;
    }
    paused_ = paused;
    if (!paused) {
        // The time spent in the background is not game time.
        lastUs_ = clock_->NowMicroseconds();
    }
    ++running_;
    ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
    --running_;
    if (running_ == 0) {
        Sweep();
    }
}

void FrameLoop::Quit() {
    if (quit_) {
        return;
    }
    // From here on Tick, SetFocus and SetPaused do nothing; the components live on until they are
    // destroyed.
    quit_ = true;
    ++running_;
    ForEachLive([](Component& c) { c.OnApplicationQuit(); });
    --running_;
    if (running_ == 0) {
        Sweep();
    }
}

}  // namespace engine
