#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Repeat.h"

namespace Tesk::Time {

// Every timer's callback. What t1 and t2 carry depends on the kind (see TimeMgr).
using CallBackIntFloat = std::function<void(int t1, float t2)>;

enum class TimeState : std::uint8_t {
    InterTimer = 1,
    Index = 16,
    Float = 32,
    Share = 64,
};

class TimeEvent;

// One registered callback, a link of its kind's chain.
class TimeEventBase {
  public:
    virtual ~TimeEventBase() = default;

    TimeState Type = TimeState::InterTimer;
    CallBackIntFloat Back;
    // With an owner the event lives only as long as the owner does: once the owner is gone it is
    // never called again (an interval timer is unlinked at its next due moment, as by Destroy).
    std::weak_ptr<void> Owner;
    bool HasOwner = false;

    bool OwnerGone() const { return HasOwner && Owner.expired(); }
    // Shared so that a caller's handle stays valid after the manager unlinks a finished timer.
    std::shared_ptr<TimeEvent> Next;
};

class TimeEvent : public TimeEventBase {
  public:
    // Game time in ms: the last firing of an interval timer, or (on a per-frame chain's head)
    // the moment up to which time has been delivered.
    double LastTime = 0;
    int Interval = 0;
    // How often an interval timer may fire; engine::kRepeatForever (-1) without end.
    int loop = engine::kRepeatForever;
    int curLoop = 0;
    // On the head of the Index chain: the 16 ms steps delivered so far.
    int SumIndex = 0;

    // Stops an interval timer; the manager unlinks it, without calling it, at its next due
    // moment.
    void Destroy() {
        loop = 0;
        curLoop = 0;
    }

    // Counts one run and tells whether it was allowed.
    bool CanRun() {
        if (loop == engine::kRepeatForever) {
            return true;
        }
        return curLoop++ < loop;
    }
};

}  // namespace Tesk::Time
