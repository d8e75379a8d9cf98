#include "foundation/TimeMgr.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Readings.h"
#include "platform/engine/StaticReset.h"

namespace Tesk::Time {

namespace {
// The last pass's readings outlive the manager: a new process starts them at zero, and so does a
// reset one (the deal is salted with the game time, so a left-over reading changes the board).
const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values,
                                        [] { TimeMgr::ResetReadings(); });
}  // namespace

void TimeMgr::Awake() {
    instance_ = this;
    mgr_.clear();
    Loop().targetFrameRate(60);
    // Timers registered before the first pass measure from the game time at waking.
    currentTime_ = Loop().timeMs();
    msTime_ = static_cast<int>(currentTime_);
    SetTimesTamp();
    // The sentinel: every real interval timer lies behind it, so the walk can always unlink
    // through a predecessor.
    AddInterEvent(nullptr, INT_MAX, 1);
}

void TimeMgr::ResetReadings() {
    sTimestamp_ = 0;
    msTimestamp_ = 0;
    msTime_ = 0;
}

void TimeMgr::OnDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void TimeMgr::SetTimesTamp() {
    // On a manual clock (a headless run) every answer of a script is to come out the same in
    // every run: the base starts on a whole second, so the seconds turn at the same game times
    // whatever the fraction of the wall clock's second the run began in. Real time keeps its ms.
    // The reading is what the base became, so that a replay of either kind gets it as it was.
    const bool manual = dynamic_cast<const engine::ManualClock*>(&Loop().clock()) != nullptr;
    const std::int64_t base = engine::Readings::Take(engine::Readings::Kind::WallClockMs, [manual] {
        const auto now =
            static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
        return manual ? now - now % 1000 : now;
    });
    SetTimesTamp(static_cast<double>(base));
}

void TimeMgr::SetTimesTamp(double ts) {
    ms_ = std::nearbyint(ts);  // the default rounding mode rounds half to even
    startTime_ = Loop().timeMs();
    // Readers before the next pass see the new base rather than nothing.
    msTimestamp_ = ms_ + (currentTime_ - startTime_);
    sTimestamp_ = static_cast<int>(msTimestamp_ * 0.001);
}

std::shared_ptr<TimeEvent> TimeMgr::AddInterEvent(CallBackIntFloat callback, int interTime,
                                                  int loop) {
    if (instance_ == nullptr) {
        engine::Log::Error("TimeMgr: an interval timer was added before the timer manager woke");
        auto orphan = std::make_shared<TimeEvent>();
        orphan->Type = TimeState::InterTimer;
        orphan->Back = std::move(callback);
        orphan->Interval = interTime;
        orphan->loop = loop;
        return orphan;
    }
    return instance_->Add(TimeState::InterTimer, std::move(callback), interTime, loop);
}

std::shared_ptr<TimeEvent> TimeMgr::AddInterEvent(CallBackIntFloat callback, int interTime,
                                                  int loop, std::weak_ptr<void> owner) {
    auto ev = AddInterEvent(std::move(callback), interTime, loop);
    ev->Owner = std::move(owner);
    ev->HasOwner = true;
    return ev;
}

std::shared_ptr<TimeEvent> TimeMgr::AddEvent(TimeState inter, CallBackIntFloat callback) {
    return Add(inter, std::move(callback), 0, engine::kRepeatForever);
}

std::shared_ptr<TimeEvent> TimeMgr::AddEvent(TimeState inter, CallBackIntFloat callback,
                                             std::weak_ptr<void> owner) {
    auto ev = AddEvent(inter, std::move(callback));
    ev->Owner = std::move(owner);
    ev->HasOwner = true;
    return ev;
}

std::shared_ptr<TimeEvent> TimeMgr::Add(TimeState kind, CallBackIntFloat callback, int interval,
                                        int loop) {
    auto ev = std::make_shared<TimeEvent>();
    ev->Type = kind;
    ev->Back = std::move(callback);
    ev->Interval = interval;
    ev->loop = loop;
    ev->LastTime = currentTime_;
    for (const auto& head : mgr_) {
        if (head->Type == kind) {
            TimeEvent* tail = head.get();
            while (tail->Next) {
                tail = tail->Next.get();
            }
            tail->Next = ev;
            return ev;
        }
    }
    mgr_.push_back(ev);
    return ev;
}

void TimeMgr::Update() {
    currentTime_ = Loop().timeMs();
    msTime_ = static_cast<int>(currentTime_);
    msTimestamp_ = ms_ + (currentTime_ - startTime_);
    sTimestamp_ = static_cast<int>(msTimestamp_ * 0.001);

    // Heads added by callbacks during this pass wait for the next frame. Indexing (not
    // iterators) because such additions may reallocate the list.
    const std::size_t count = mgr_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TimeEvent& head = *mgr_[i];
        Event = &head;
        const double elapsed = currentTime_ - head.LastTime;
        switch (head.Type) {
            case TimeState::InterTimer:
                RunInterTimers(head);
                break;
            case TimeState::Index: {
                const int d = static_cast<int>(elapsed * 0.0625);
                head.SumIndex += d;
                head.LastTime += d * 16.0;
                Deliver(head, d * 16, 0.0f);
                break;
            }
            case TimeState::Float:
                head.LastTime = currentTime_;
                Deliver(head, 0, static_cast<float>(elapsed));
                break;
            case TimeState::Share: {
                const int d = static_cast<int>(elapsed * 0.0625);
                double delivered = elapsed;
                if (d > 300) {
                    head.LastTime = currentTime_;
                } else if (d > Number) {
                    head.LastTime += 80.0;
                    delivered = 80.0;
                } else {
                    head.LastTime = currentTime_;
                }
                Deliver(head, 0, static_cast<float>(delivered));
                break;
            }
        }
    }
    PreEvent = nullptr;
    Event = nullptr;
    RequestNextFrame();
}

void TimeMgr::WakeInMs(double ms) {
    if (instance_ != nullptr) {
        instance_->Loop().RequestFrameIn(std::max(0.0, ms) * 0.001);
    }
}

void TimeMgr::RequestNextFrame() {
    // A loop that sleeps while nothing moves wakes for the next interval timer; what shows the
    // time asks for its own frames (WakeInMs).
    double next = std::numeric_limits<double>::infinity();
    for (const auto& head : mgr_) {
        if (head->Type != TimeState::InterTimer) {
            continue;
        }
        for (const TimeEvent* ev = head->Next.get(); ev != nullptr; ev = ev->Next.get()) {
            next = std::min(next, ev->LastTime + ev->Interval - currentTime_);
        }
    }
    Loop().RequestFrameIn(std::max(0.0, next) * 0.001);
}

void TimeMgr::RunInterTimers(TimeEvent& head) {
    TimeEvent* current = &head;
    while (current->Next) {
        PreEvent = current;
        Event = current->Next.get();
        if (currentTime_ - Event->LastTime < static_cast<double>(Event->Interval)) {
            current = Event;
            continue;
        }
        // Advance by one period, not to now: a timer that fell behind fires once per frame
        // until it has caught up.
        Event->LastTime += Event->Interval;
        if (!Event->Back) {
            current = Event;
            continue;
        }
        if (Event->OwnerGone()) {
            Event->Destroy();
        }
        if (Event->loop != engine::kRepeatForever && Event->curLoop++ >= Event->loop) {
            // Finished: unlink it without a call and go on from its predecessor. A caller may
            // still hold it; the chain lets go of it.
            std::shared_ptr<TimeEvent> finished = std::move(PreEvent->Next);
            PreEvent->Next = finished->Next;
            Event = PreEvent;
            current = PreEvent;
            continue;
        }
        // Keep the event alive through its own call, whatever the callback does with handles.
        std::shared_ptr<TimeEvent> keep = PreEvent->Next;
        keep->Back(0, static_cast<float>(currentTime_));
        current = keep.get();
    }
}

void TimeMgr::Deliver(TimeEvent& head, int t1, float t2) {
    for (TimeEvent* ev = &head; ev != nullptr; ev = ev->Next.get()) {
        if (ev->Back && ev->OwnerGone()) {
            // Its captures may refer to the owner: let go of them.
            ev->Back = nullptr;
        }
        if (ev->Back) {
            ev->Back(t1, t2);
        }
    }
}

}  // namespace Tesk::Time
