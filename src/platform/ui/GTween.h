#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/ui/Easing.h"
#include "platform/ui/TweenValue.h"
#include "platform/ui/Types.h"

namespace ui {

class GObject;
class TweenManager;

// One running tween, delayed call or ticker. The manager owns it; callers configure it right
// after creation through the returned reference and keep its id() (not the reference) to find it
// later, because a finished tweener is recycled.
//
// Timing: nothing happens during the delay; then each cycle runs `duration` seconds; repeat n
// plays n + 1 cycles (-1 forever); with yoyo every second cycle runs backwards. A tween bound to a
// target ends silently (no callbacks) once the target is disposed.
class GTweener {
  public:
    using Callback = std::function<void(GTweener&)>;

    std::uint64_t id() const { return id_; }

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
    Callback onUpdate_, onStart_, onComplete_;
};

// Runs every tweener once per frame. A pass covers the entries present when it began; entries
// added by callbacks wait for the next frame, and finished entries leave after the pass. An entry
// created inside a completion callback starts with the finished entry's leftover time, so chained
// animations do not drift with long frames.
class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    GTweener& To(float start, float end, float duration);
    GTweener& To(Vec2 start, Vec2 end, float duration);
    GTweener& ToColor(Color start, Color end, float duration);
    GTweener& ToValue(const TweenValue& start, const TweenValue& end, float duration);
    // Completion after the delay.
    GTweener& DelayedCall(float delay);
    // Called with each frame's dt until it returns false or its owner goes.
    GTweener& AddTicker(std::function<bool(float)> ticker);

    void Update(float dt);

    // prop None matches every tween of the target. Returns whether any was found.
    bool Kill(const GObject* target, bool complete = false,
              TweenPropType prop = TweenPropType::None);
    bool Kill(std::uint64_t id, bool complete = false);
    GTweener* Find(std::uint64_t id);
    GTweener* GetTween(const GObject* target, TweenPropType prop = TweenPropType::None);
    bool IsTweening(const GObject* target, TweenPropType prop = TweenPropType::None) const;
    bool IsRunning(std::uint64_t id) const;
    int activeCount() const;
    void Clear();

    // The leftover time given to entries created while it is set.
    void SetHandoff(float seconds) { handoff_ = seconds; }
    float handoff() const { return handoff_; }

  private:
    friend class GTweener;
    GTweener& Create();
    void Recycle();

    std::vector<std::unique_ptr<GTweener>> active_;
    std::vector<std::unique_ptr<GTweener>> pool_;
    std::uint64_t nextId_ = 1;
    float handoff_ = 0;
    int passDepth_ = 0;
};

// The toolkit's tween functions on the interface root's manager.
class GTween {
  public:
    static GTweener& To(float start, float end, float duration);
    static GTweener& To(Vec2 start, Vec2 end, float duration);
    static GTweener& ToColor(Color start, Color end, float duration);
    static GTweener& DelayedCall(float delay);
    static bool IsTweening(const GObject* target, TweenPropType prop = TweenPropType::None);
    static void Kill(const GObject* target, bool complete = false,
                     TweenPropType prop = TweenPropType::None);
    static GTweener* GetTween(const GObject* target, TweenPropType prop = TweenPropType::None);
    static TweenManager& Manager();
};

}  // namespace ui
