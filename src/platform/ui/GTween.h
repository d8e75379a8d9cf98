#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Repeat.h"
#include "platform/ui/Easing.h"
#include "platform/ui/TweenValue.h"
#include "platform/ui/Types.h"

namespace ui {

class GObject;
class TweenManager;

// Every repeat count of the toolkit takes this for "without end".
using engine::kRepeatForever;

// What made an entry: the tween functions (a property or value tween, or a delayed call), or the
// toolkit's own machinery (the ticker of a keyframe animation or of a timer). The tween functions
// that look entries up by target (Kill, IsTweening, GetTween) see only the first two kinds.
enum class TweenKind : std::uint8_t { Tween, Call, Animation, Timer };

// One running tween, delayed call or ticker. The manager owns it and recycles it once it has
// ended; code outside its own callbacks holds it through a TweenHandle, never by reference.
//
// Timing: nothing happens during the delay; then each cycle runs `duration` seconds; repeat n
// plays n + 1 cycles (kRepeatForever: without end); with yoyo every second cycle runs backwards.
// A tween bound to a target ends silently (no callbacks) once the target is disposed.
class GTweener {
  public:
    using Callback = std::function<void(GTweener&)>;

    std::uint64_t id() const { return id_; }
    TweenKind kind() const { return kind_; }

    GTweener& SetDelay(float seconds);
    GTweener& SetDuration(float seconds);
    GTweener& SetEase(EaseType ease);
    GTweener& SetRepeat(int repeat, bool yoyo = false);
    GTweener& SetTimeScale(float scale);
    // Binds the tween to an owner; with a property the tween drives that property of the owner.
    GTweener& SetTarget(GObject* target, TweenPropType prop = TweenPropType::None);
    GTweener& SetPaused(bool paused);
    GTweener& SetUserData(int value);

    template <class F>
    GTweener& OnUpdate(F f) {
        onUpdate_ = Wrap(std::move(f));
        return *this;
    }
    template <class F>
    GTweener& OnStart(F f) {
        onStart_ = Wrap(std::move(f));
        return *this;
    }
    template <class F>
    GTweener& OnComplete(F f) {
        onComplete_ = Wrap(std::move(f));
        return *this;
    }

    // Ends the tween now. With complete it jumps to its final value and runs its update and
    // completion callbacks (an endless yoyo ends where it started).
    void Kill(bool complete = false);

    const TweenValue& startValue() const { return start_; }
    const TweenValue& endValue() const { return end_; }
    const TweenValue& value() const { return value_; }
    // The change of value() made by the last update.
    const TweenValue& deltaValue() const { return delta_; }
    float delay() const { return delay_; }
    float duration() const { return duration_; }
    int repeat() const { return repeat_; }
    bool yoyo() const { return yoyo_; }
    EaseType ease() const { return ease_; }
    float elapsed() const { return elapsed_; }
    // Progress of the current cycle, 0..1, before easing.
    float normalizedTime() const { return normalized_; }
    bool completed() const { return completed_; }
    bool killed() const { return killed_; }
    bool paused() const { return paused_; }
    int userData() const { return userData_; }
    TweenPropType propType() const { return prop_; }
    // The bound target while it is alive, else nothing.
    GObject* target() const;
    bool HasTarget() const { return hasTarget_; }
    bool IsBoundTo(const GObject* object) const;

  private:
    friend class TweenManager;
    friend class TweenHandle;

    template <class F>
    static Callback Wrap(F f) {
        if constexpr (std::is_invocable_v<F, GTweener&>) {
            return Callback(std::move(f));
        } else {
            return [f = std::move(f)](GTweener&) { f(); };
        }
    }

    void Reset();
    // Advances by dt; returns the leftover time when the tween finished in this step, else -1.
    float Advance(float dt);
    void ApplyRatio(float eased, bool reversed);
    void Finish(float leftover);
    bool TargetGone() const;

    TweenManager* manager_ = nullptr;
    std::uint64_t id_ = 0;
    TweenValue start_, end_, value_, delta_;
    float delay_ = 0;
    float duration_ = 0;
    float elapsed_ = 0;
    float normalized_ = 0;
    float timeScale_ = 1;
    int repeat_ = 0;
    int userData_ = 0;
    bool yoyo_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool hasTarget_ = false;
    EaseType ease_ = EaseType::QuadOut;
    TweenPropType prop_ = TweenPropType::None;
    GObject* target_ = nullptr;
    std::weak_ptr<void> targetToken_;
    // A ticker is called every frame with dt and runs while it returns true.
    std::function<bool(float)> ticker_;
    std::function<float()> due_;
    Callback onUpdate_, onStart_, onComplete_;
    // Counts the lives of this pooled object; a handle belongs to one of them. (Kept apart from
    // the fields each frame reads.)
    std::uint32_t generation_ = 0;
    TweenKind kind_ = TweenKind::Tween;
    // Created inside a pass with leftover time: advanced in that same pass.
    bool catchUp_ = false;
};

// A kept reference to one tween, delayed call or ticker. It knows the life of the tweener it was
// given (a generation count), so once that entry has ended, and even after the pooled object
// has been reused for another tween, the handle does nothing and reports nothing running. It is
// cheap to copy and stays safe after the manager itself is gone.
//
// Configuration chains on the returned handle: `obj->TweenMoveX(10, .5f).SetEase(...)`.
class TweenHandle {
  public:
    TweenHandle() = default;

    // The entry's id, kept after it has ended.
    std::uint64_t id() const { return id_; }
    // The tweener while its entry runs, else nothing. Use it at once; do not keep it.
    GTweener* get() const { return tweener_ == nullptr ? nullptr : Lookup(); }
    bool running() const { return get() != nullptr; }
    explicit operator bool() const { return running(); }

    // Ends the entry if it still runs (see GTweener::Kill); otherwise nothing.
    void Kill(bool complete = false) const {
        if (tweener_ != nullptr)
            KillRunning(complete);
    }

    TweenHandle SetDelay(float seconds) const;
    TweenHandle SetDuration(float seconds) const;
    TweenHandle SetEase(EaseType ease) const;
    TweenHandle SetRepeat(int repeat, bool yoyo = false) const;
    TweenHandle SetTimeScale(float scale) const;
    TweenHandle SetTarget(GObject* target, TweenPropType prop = TweenPropType::None) const;
    TweenHandle SetPaused(bool paused) const;
    TweenHandle SetUserData(int value) const;
    template <class F>
    TweenHandle OnUpdate(F f) const {
        if (GTweener* t = get())
            t->OnUpdate(std::move(f));
        return *this;
    }
    template <class F>
    TweenHandle OnStart(F f) const {
        if (GTweener* t = get())
            t->OnStart(std::move(f));
        return *this;
    }
    template <class F>
    TweenHandle OnComplete(F f) const {
        if (GTweener* t = get())
            t->OnComplete(std::move(f));
        return *this;
    }

  private:
    friend class TweenManager;
    GTweener* Lookup() const;
    void KillRunning(bool complete) const;
    TweenHandle(GTweener* tweener, std::weak_ptr<void> managerLife)
        : tweener_(tweener),
          managerLife_(std::move(managerLife)),
          id_(tweener->id()),
          generation_(tweener->generation_) {}

    GTweener* tweener_ = nullptr;
    std::weak_ptr<void> managerLife_;
    std::uint64_t id_ = 0;
    std::uint32_t generation_ = 0;
};

// Runs every tweener once per frame. A pass covers the entries present when it began; entries
// added by callbacks wait for the next frame, except those created with leftover time handed on
// (inside a completion, see SetHandoff): they are advanced by that leftover in the same pass, so
// chained animations neither drift nor stall with long frames. Finished entries leave after the
// pass. Tweeners are pooled and never freed while the manager lives, so handles stay checkable.
class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    TweenHandle To(float start, float end, float duration);
    TweenHandle To(Vec2 start, Vec2 end, float duration);
    TweenHandle ToColor(Color start, Color end, float duration);
    TweenHandle ToValue(const TweenValue& start, const TweenValue& end, float duration);
    // Completion after the delay.
    TweenHandle DelayedCall(float delay);
    // Called with each frame's dt until it returns false or its owner goes. Tickers are the
    // machinery of animations and timers: the by-target functions below leave them alone.
    TweenHandle AddTicker(std::function<bool(float)> ticker, TweenKind kind = TweenKind::Animation);
    // The same, for a ticker that can tell how long until it next acts (a timer): `due` answers
    // in seconds of its own clock. Tickers without one count as acting every frame.
    TweenHandle AddTicker(std::function<bool(float)> ticker, TweenKind kind,
                          std::function<float()> due);

    void Update(float dt);

    // The tweens and delayed calls of a target (not its animations or timers); prop None
    // matches every property. Returns whether any was found.
    bool Kill(const GObject* target, bool complete = false,
              TweenPropType prop = TweenPropType::None);
    bool Kill(std::uint64_t id, bool complete = false);
    // Ends, uncalled, every entry of one kind bound to target; returns how many.
    int KillOwned(const GObject* target, TweenKind kind);
    GTweener* Find(std::uint64_t id);
    GTweener* GetTween(const GObject* target, TweenPropType prop = TweenPropType::None);
    bool IsTweening(const GObject* target, TweenPropType prop = TweenPropType::None) const;
    bool IsRunning(std::uint64_t id) const;
    int activeCount() const;
    // Whether the last pass ran a tween past its delay (not a delayed call, timer or animation
    // ticker: what those change goes through setters). A value tween may drive anything, so
    // while one runs the screen is redrawn every frame.
    bool animating() const { return animating_; }
    // Seconds until an entry next changes anything: 0 while a tween or an animation runs, the
    // rest of the delay of one waiting to start or of a delayed call, the rest of a timer's
    // interval; infinity when nothing is pending (paused entries wait for no time).
    float SecondsToNextEvent() const;
    void Clear();

    // The leftover time given to entries created while it is set.
    void SetHandoff(float seconds) { handoff_ = seconds; }
    float handoff() const { return handoff_; }

  private:
    friend class GTweener;
    TweenHandle Create(TweenKind kind);
    void Recycle();

    std::vector<std::unique_ptr<GTweener>> active_;
    std::vector<std::unique_ptr<GTweener>> pool_;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
    std::uint64_t nextId_ = 1;
    float handoff_ = 0;
    int passDepth_ = 0;
    bool animating_ = false;
};

// The toolkit's tween functions on the interface root's manager.
class GTween {
  public:
    static TweenHandle To(float start, float end, float duration);
    static TweenHandle To(Vec2 start, Vec2 end, float duration);
    static TweenHandle ToColor(Color start, Color end, float duration);
    static TweenHandle DelayedCall(float delay);
    // Only tweens and delayed calls count: a playing animation or a timer of the target does not.
    static bool IsTweening(const GObject* target, TweenPropType prop = TweenPropType::None);
    // Stops the target's tweens and delayed calls; its animations and timers run on.
    static void Kill(const GObject* target, bool complete = false,
                     TweenPropType prop = TweenPropType::None);
    static GTweener* GetTween(const GObject* target, TweenPropType prop = TweenPropType::None);
    static TweenManager& Manager();
};

}  // namespace ui
