#pragma once

#include <memory>
#include <vector>

#include "foundation/TimeEvent.h"
#include "platform/engine/Component.h"

namespace Tesk::Time {

// The game's single clock. Once per frame it reads the engine's game time, advances the
// wall-clock timestamps by it and calls every timer whose turn has come:
//   InterTimer  every Interval ms, loop times (engine::kRepeatForever: without end);
//                                                                 (0, currentTime)
//   Index       every frame, elapsed time in whole 16 ms steps;   (steps * 16, 0)
//   Float       every frame, the exact elapsed time;              (0, elapsed)
//   Share       every frame, elapsed time, but a backlog of 96 ms up to 4.8 s is caught up in
//               slices of 80 ms per frame;                        (0, delivered)
// Callbacks may add timers and stop any interval timer, including their own, while the pass
// runs.
class TimeMgr : public engine::Component {
  public:
    static constexpr int Interval = 16;
    static constexpr int Number = 5;

    static TimeMgr* Instance() { return instance_; }

    // Registers an interval timer that first fires interTime ms from now. The handle stops it
    // (Destroy). Without a manager the timer is returned unregistered and never fires. This form
    // is unbound: it runs until it has fired loop times or is destroyed, whoever registered it.
    static std::shared_ptr<TimeEvent> AddInterEvent(CallBackIntFloat callback, int interTime,
                                                    int loop);
    // The same, tied to an owner's life (an interface object's token(), a controller's life
    // token): once the owner is gone the timer is never called again and leaves the chain.
    static std::shared_ptr<TimeEvent> AddInterEvent(CallBackIntFloat callback, int interTime,
                                                    int loop, std::weak_ptr<void> owner);
    // Registers a per-frame event (Index, Float or Share) for the rest of the run, or, with an
    // owner, until the owner is gone.
    std::shared_ptr<TimeEvent> AddEvent(TimeState inter, CallBackIntFloat callback);
    std::shared_ptr<TimeEvent> AddEvent(TimeState inter, CallBackIntFloat callback,
                                        std::weak_ptr<void> owner);

    // What shows the time asks for the frame in which it next changes (a countdown's next second,
    // a clock bar's next pixel), ms of game time from this frame: a loop that sleeps while
    // nothing moves wakes for the earliest asked in the frame before. Interval timers ask for
    // themselves. Without a manager nothing is asked.
    static void WakeInMs(double ms);

    // Unix time, advancing with game time from the base taken when the manager woke.
    static int sTimestamp() { return sTimestamp_; }
    static void sTimestamp(int value) { sTimestamp_ = value; }
    static double msTimestamp() { return msTimestamp_; }
    // Game time of the current frame in whole ms.
    static int MsTime() { return msTime_; }
    // The readings back to a new process's (zero).
    static void ResetReadings();

    double currentTime() const { return currentTime_; }
    double startTime() const { return startTime_; }

    // Takes the wall-clock base now; on a manual clock, the whole second it lies in.
    void SetTimesTamp();
    // Takes ts (Unix ms) as the wall-clock base at the current game time.
    void SetTimesTamp(double ts);

    // The chain heads in registration order of each kind's first event (for inspection).
    const std::vector<std::shared_ptr<TimeEvent>>& Heads() const { return mgr_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void RequestNextFrame();
    std::shared_ptr<TimeEvent> Add(TimeState kind, CallBackIntFloat callback, int interval,
                                   int loop);
    void RunInterTimers(TimeEvent& head);
    static void Deliver(TimeEvent& head, int t1, float t2);

    static inline TimeMgr* instance_ = nullptr;
    static inline int sTimestamp_ = 0;
    static inline double msTimestamp_ = 0;
    static inline int msTime_ = 0;

    std::vector<std::shared_ptr<TimeEvent>> mgr_;
    double currentTime_ = 0;
    double startTime_ = 0;
    double ms_ = 0;
    // The walk cursors of the interval pass.
    TimeEvent* PreEvent = nullptr;
    TimeEvent* Event = nullptr;
};

}  // namespace Tesk::Time
