/*
 * Runs tweens, delayed calls and tickers from one list that TweenManager advances once per frame.
 * Update passes the frame time to each live entry's Advance, which applies the value to its target
 * and reports leftover time when the entry is done; Finish then runs the completion callback and
 * hands that leftover to whatever the callback creates. Killing only marks an entry, and Recycle
 * moves marked ones to a pool once no pass is running. Callers hold a TweenHandle, which checks a
 * generation number before touching the pooled object. Targets are watched through weak tokens, so
 * an entry ends by itself when its object is gone.
 */
#include "platform/ui/GTween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/GObject.h"
#include "platform/ui/GRoot.h"

namespace ui {

namespace {
// Entries created with leftover time that one pass advances at once; more wait for the next
// frame (a chain of zero-length calls must not spin a frame for ever).
constexpr size_t kMaxCatchUpPerPass = 1024;

// Queries and kills by target see only these two kinds; entries of another kind bound to the
// object are left to KillOwned.
bool SeenByTarget(const GTweener& t) {
    return t.kind() == TweenKind::Tween || t.kind() == TweenKind::Call;
}
}  // namespace

GTweener& GTweener::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}
GTweener& GTweener::SetDuration(float seconds) {
    duration_ = std::max(0.0f, seconds);
    return *this;
}
GTweener& GTweener::SetEase(EaseType ease) {
    ease_ = ease;
    return *this;
}
GTweener& GTweener::SetRepeat(int repeat, bool yoyo) {
    // Counts the extra plays after the first, so 2 means three cycles; any negative number means
    // endless.
    repeat_ = repeat < 0 ? kRepeatForever : repeat;
    yoyo_ = yoyo;
    return *this;
}
GTweener& GTweener::SetTimeScale(float scale) {
    timeScale_ = std::max(0.0f, scale);
    return *this;
}
GTweener& GTweener::SetTarget(GObject* target, TweenPropType prop) {
    target_ = target;
    hasTarget_ = target != nullptr;
    // The token, not the pointer, tells whether the object still lives.
    targetToken_ = target ? target->token() : std::weak_ptr<void>();
    prop_ = target ? prop : TweenPropType::None;
    return *this;
}
GTweener& GTweener::SetPaused(bool paused) {
    paused_ = paused;
    return *this;
}
GTweener& GTweener::SetUserData(int value) {
    userData_ = value;
    return *this;
}

GObject* GTweener::target() const {
    return TargetGone() ? nullptr : target_;
}

bool GTweener::IsBoundTo(const GObject* object) const {
    // The expiry test matters because a new object may get the address of a destroyed one.
    return hasTarget_ && target_ == object && !targetToken_.expired();
}

bool GTweener::TargetGone() const {
    return hasTarget_ && targetToken_.expired();
}

void GTweener::Reset() {
    // Handles made for the previous use hold the old number and stop resolving from here on.
    ++generation_;
    catchUp_ = false;
    kind_ = TweenKind::Tween;
    start_ = end_ = value_ = delta_ = TweenValue();
    delay_ = duration_ = elapsed_ = normalized_ = 0;
    timeScale_ = 1;
    repeat_ = 0;
    userData_ = 0;
    yoyo_ = started_ = completed_ = killed_ = paused_ = hasTarget_ = false;
    ease_ = EaseType::QuadOut;
    prop_ = TweenPropType::None;
    target_ = nullptr;
    targetToken_.reset();
    ticker_ = nullptr;
    onUpdate_ = onStart_ = onComplete_ = nullptr;
}

void GTweener::ApplyRatio(float eased, bool reversed) {
    (void)reversed;
    const TweenValue previous = value_;
    value_ = TweenValue::Lerp(start_, end_, eased);
    // The change since the last applied value, ready before onUpdate_ can read it.
    delta_ = value_ - previous;
    if (prop_ != TweenPropType::None) {
        if (GObject* t = target())
            t->ApplyTweenValue(prop_, value_);
    }
    if (onUpdate_)
        onUpdate_(*this);
}

// Returns -1 while there is nothing to finish, otherwise the time left over past the end (0 or
// more), on which Update calls Finish. A target that has gone ends the entry without any callback.
float GTweener::Advance(float dt) {
    if (TargetGone()) {
        killed_ = true;
        return -1;
    }
    if (paused_)
        return -1;
    const float step = dt * timeScale_;
    // The clock runs in scaled time and includes the delay, so the time scale stretches the delay
    // too.
    elapsed_ += step;
    if (ticker_) {
        // A ticker ignores delay and duration. When it returns false it is marked dead here and -1
        // is returned, so onComplete_ does not run for it.
        if (!ticker_(step)) {
            completed_ = true;
            killed_ = true;
        }
        return -1;
    }
    float t = elapsed_ - delay_;
    if (t < 0)
        return -1;
    if (!started_) {
        started_ = true;
        value_ = start_;
        if (onStart_)
            onStart_(*this);
        // The start callback may have killed this entry or destroyed its target.
        if (killed_ || TargetGone())
            return -1;
    }
    // A delayed call ends here: with a delay of 0.5 and a clock at 0.53 the leftover is 0.03.
    // Repeats have no effect without a duration.
    if (duration_ <= 0) {
        normalized_ = 1;
        ApplyRatio(1, false);
        return t;
    }
    if (repeat_ >= 0) {
        const int cycles = repeat_ + 1;
        const float total = duration_ * static_cast<float>(cycles);
        if (t >= total) {
            // With yoyo and one repeat the second cycle runs backwards, so the tween ends on its
            // start value. Three cycles of 0.5 last 1.5, so t = 1.6 leaves 0.1.
            const bool reversed = yoyo_ && ((cycles - 1) % 2 == 1);
            normalized_ = 1;
            ApplyRatio(reversed ? 0.0f : 1.0f, reversed);
            return t - total;
        }
    } else if (t >= duration_ * 2) {
        // Keep an endless tween's clock small; two cycles keep the yoyo's direction.
        const float period = duration_ * 2;
        const float whole = std::floor(t / period) * period;
        elapsed_ -= whole;
        t -= whole;
    }
    // Duration 0.5 at t = 0.8 is cycle 1, 0.3 in, so normalized_ is 0.6; a yoyo plays that cycle
    // backwards and eases 0.4 instead.
    const int cycle = static_cast<int>(std::floor(t / duration_));
    const float local = t - static_cast<float>(cycle) * duration_;
    normalized_ = std::clamp(local / duration_, 0.0f, 1.0f);
    const bool reversed = yoyo_ && (cycle % 2 == 1);
    ApplyRatio(Ease(ease_, reversed ? 1 - normalized_ : normalized_), reversed);
    return -1;
}

void GTweener::Finish(float leftover) {
    // Marked dead before the callback, so a Kill made from inside it does nothing.
    completed_ = true;
    killed_ = true;
    if (!onComplete_)
        return;
    const float previous = manager_->handoff_;
    // Create starts new clocks at this value, so a chain of tweens loses no time at the frame
    // boundaries. The previous value is put back because completions can nest.
    manager_->handoff_ = std::max(0.0f, leftover);
    onComplete_(*this);
    manager_->handoff_ = previous;
}

// With complete set, the entry jumps to its final value and runs its callbacks, unless its target
// has gone; otherwise it just stops.
void GTweener::Kill(bool complete) {
    if (killed_)
        return;
    // Set first, so that a callback below that kills the same entry returns at once.
    killed_ = true;
    if (!complete || TargetGone())
        return;
    if (!ticker_) {
        bool atStart;
        if (repeat_ < 0) {
            // An endless yoyo is taken to end back at its start, like a finite one with an odd
            // number of repeats.
            atStart = yoyo_;
        } else {
            atStart = yoyo_ && (repeat_ % 2 == 1);
        }
        started_ = true;
        normalized_ = 1;
        ApplyRatio(atStart ? 0.0f : 1.0f, atStart);
    }
    completed_ = true;
    if (onComplete_) {
        const float previous = manager_->handoff_;
        // A forced completion has no leftover time, so what its callback creates starts at zero
        // even inside another entry's Finish.
        manager_->handoff_ = 0;
        onComplete_(*this);
        manager_->handoff_ = previous;
    }
}

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Create(TweenKind kind) {
    std::unique_ptr<GTweener> t;
    if (!pool_.empty()) {
        t = std::move(pool_.back());
        pool_.pop_back();
    } else {
        t = std::make_unique<GTweener>();
    }
    t->manager_ = this;
    t->id_ = nextId_++;
    t->kind_ = kind;
    t->elapsed_ = handoff_;
    // Only a running pass can catch up. Outside one, the new entry waits for the next Update.
    t->catchUp_ = passDepth_ > 0 && handoff_ > 0;
    GTweener* raw = t.get();
    active_.push_back(std::move(t));
    return {raw, life_};
}

TweenHandle TweenManager::ToValue(const TweenValue& start, const TweenValue& end, float duration) {
    TweenHandle h = Create(TweenKind::Tween);
    GTweener& t = *h.tweener_;
    t.start_ = start;
    t.end_ = end;
    // Reading the value before the first frame gives the start.
    t.value_ = start;
    t.SetDuration(duration);
    return h;
}

TweenHandle TweenManager::To(float start, float end, float duration) {
    return ToValue(TweenValue(start), TweenValue(end), duration);
}

TweenHandle TweenManager::To(Vec2 start, Vec2 end, float duration) {
    return ToValue(TweenValue(start), TweenValue(end), duration);
}

TweenHandle TweenManager::ToColor(Color start, Color end, float duration) {
    return ToValue(TweenValue(start), TweenValue(end), duration);
}

TweenHandle TweenManager::DelayedCall(float delay) {
    TweenHandle h = Create(TweenKind::Call);
    h.tweener_->SetDelay(delay);
    return h;
}

TweenHandle TweenManager::AddTicker(std::function<bool(float)> ticker, TweenKind kind) {
    TweenHandle h = Create(kind);
    h.tweener_->ticker_ = std::move(ticker);
    return h;
}

TweenHandle TweenManager::AddTicker(std::function<bool(float)> ticker, TweenKind kind,
                                    std::function<float()> due) {
    TweenHandle h = AddTicker(std::move(ticker), kind);
    h.tweener_->due_ = std::move(due);
    return h;
}

// Killed, paused or stopped entries never act by themselves and are skipped; infinity is left when
// no other exists.
float TweenManager::SecondsToNextEvent() const {
    float next = std::numeric_limits<float>::infinity();
    for (const auto& entry : active_) {
        const GTweener& t = *entry;
        if (t.killed_ || t.paused_ || t.timeScale_ <= 0) {
            continue;
        }
        float wait = 0;
        if (t.ticker_) {
            // A ticker with a due function can let the screen rest until then; one without it
            // counts as due now.
            wait = t.due_ ? std::max(0.f, t.due_()) : 0.f;
        } else if (!t.started_) {
            wait = std::max(0.f, t.delay_ - t.elapsed_);
        }
        // Frame time, not the entry's own: 1.5 left of a delay at time scale 0.5 takes 3 seconds.
        // An entry that has started waits 0 and ends the search.
        next = std::min(next, wait / t.timeScale_);
        if (next <= 0) {
            break;
        }
    }
    return next;
}

void TweenManager::Update(float dt) {
    ++passDepth_;
    // Indexing, not iterators: callbacks append entries. Those made during this pass wait for
    // the next one, except entries carrying leftover time: they run now by that leftover alone
    // (their clocks already hold it). One call site keeps Advance inlined in this hot loop.
    const size_t count = active_.size();
    size_t caughtUp = 0;
    bool animating = false;
    for (size_t i = 0; i < active_.size(); ++i) {
        // The pointer stays good when a callback makes the list grow, since the vector owns the
        // entries by pointer.
        GTweener* t = active_[i].get();
        float step = dt;
        if (i >= count) [[unlikely]] {
            // An entry over the limit keeps the leftover in its clock and gets it together with
            // the next frame's time.
            if (!t->catchUp_ || caughtUp >= kMaxCatchUpPerPass)
                continue;
            t->catchUp_ = false;
            ++caughtUp;
            step = 0;
        }
        if (t->killed_)
            continue;
        const float leftover = t->Advance(step);
        // Calls and tickers do not count, and a tween still in its delay does not either. One that
        // ends in this very step does.
        animating |= t->started_ && !t->paused_ && t->kind_ == TweenKind::Tween;
        // An update callback may have killed the entry in its last step; then it must not complete
        // as well.
        if (leftover >= 0 && !t->killed_)
            t->Finish(leftover);
    }
    // A callback may call Update again; only the outermost pass reports its result.
    if (passDepth_ == 1)
        animating_ = animating;
    --passDepth_;
    // Outer passes still walk the list by index, so nothing may be removed before the last of them
    // is done.
    if (passDepth_ == 0)
        Recycle();
}

void TweenManager::Recycle() {
    // Stable, so the survivors keep running in the order they were created.
    auto firstDead = std::stable_partition(active_.begin(), active_.end(),
                                           [](const auto& t) { return !t->killed_; });
    // Kept however many there are: handles may still point at them.
    for (auto it = firstDead; it != active_.end(); ++it) {
        (*it)->Reset();
        pool_.push_back(std::move(*it));
    }
    active_.erase(firstDead, active_.end());
}

// None as prop matches every property. The result tells whether anything was killed, whether or
// not it was completed.
bool TweenManager::Kill(const GObject* target, bool complete, TweenPropType prop) {
    if (target == nullptr)
        return false;
    bool found = false;
    // Completion callbacks may start tweens; those are appended and not visited here.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        GTweener* t = active_[i].get();
        if (t->killed_ || !SeenByTarget(*t) || !t->IsBoundTo(target))
            continue;
        if (prop != TweenPropType::None && t->prop_ != prop)
            continue;
        found = true;
        t->Kill(complete);
    }
    return found;
}

// Stops entries of one kind silently: no final value and no callback. As nothing is called, the
// list cannot change during the loop.
int TweenManager::KillOwned(const GObject* target, TweenKind kind) {
    if (target == nullptr)
        return 0;
    int n = 0;
    for (auto& t : active_) {
        if (!t->killed_ && t->kind_ == kind && t->IsBoundTo(target)) {
            t->killed_ = true;
            ++n;
        }
    }
    return n;
}

bool TweenManager::Kill(std::uint64_t id, bool complete) {
    GTweener* t = Find(id);
    if (t == nullptr)
        return false;
    // When the target has gone this only marks the entry, even with complete set, and the result
    // is still true.
    t->Kill(complete);
    return true;
}

GTweener* TweenManager::Find(std::uint64_t id) {
    for (auto& t : active_) {
        if (t->id_ == id && !t->killed_)
            return t.get();
    }
    return nullptr;
}

// With several matches the one created first is returned.
GTweener* TweenManager::GetTween(const GObject* target, TweenPropType prop) {
    for (auto& t : active_) {
        if (t->killed_ || !SeenByTarget(*t) || !t->IsBoundTo(target))
            continue;
        if (prop == TweenPropType::None || t->prop_ == prop)
            return t.get();
    }
    return nullptr;
}

bool TweenManager::IsTweening(const GObject* target, TweenPropType prop) const {
    for (const auto& t : active_) {
        if (t->killed_ || !SeenByTarget(*t) || !t->IsBoundTo(target))
            continue;
        if (prop == TweenPropType::None || t->prop_ == prop)
            return true;
    }
    return false;
}

bool TweenManager::IsRunning(std::uint64_t id) const {
    for (const auto& t : active_) {
        if (t->id_ == id)
            return !t->killed_ && !t->TargetGone();
    }
    return false;
}

int TweenManager::activeCount() const {
    int n = 0;
    for (const auto& t : active_) {
        if (!t->killed_ && !t->TargetGone())
            ++n;
    }
    return n;
}

// Drops everything without completion callbacks. During a pass the marks make Update skip the
// remaining entries, and the outermost pass recycles them.
void TweenManager::Clear() {
    for (auto& t : active_)
        t->killed_ = true;
    if (passDepth_ == 0)
        Recycle();
}

GTweener* TweenHandle::Lookup() const {
    // Must come first: the manager owns the tweeners, so once it is gone the pointer may not be
    // read.
    if (managerLife_.expired())
        return nullptr;
    // A different generation means the object was recycled and may now serve another tween.
    if (tweener_->generation_ != generation_ || tweener_->killed_ || tweener_->TargetGone())
        return nullptr;
    return tweener_;
}

void TweenHandle::KillRunning(bool complete) const {
    if (GTweener* t = get())
        t->Kill(complete);
}

// Like the setters that follow, does nothing once the tween has ended, and returns the handle so
// that calls can be chained.
TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (GTweener* t = get())
        t->SetDelay(seconds);
    return *this;
}
TweenHandle TweenHandle::SetDuration(float seconds) const {
    if (GTweener* t = get())
        t->SetDuration(seconds);
    return *this;
}
TweenHandle TweenHandle::SetEase(EaseType ease) const {
    if (GTweener* t = get())
        t->SetEase(ease);
    return *this;
}
TweenHandle TweenHandle::SetRepeat(int repeat, bool yoyo) const {
    if (GTweener* t = get())
        t->SetRepeat(repeat, yoyo);
    return *this;
}
TweenHandle TweenHandle::SetTimeScale(float scale) const {
    if (GTweener* t = get())
        t->SetTimeScale(scale);
    return *this;
}
TweenHandle TweenHandle::SetTarget(GObject* target, TweenPropType prop) const {
    if (GTweener* t = get())
        t->SetTarget(target, prop);
    return *this;
}
TweenHandle TweenHandle::SetPaused(bool paused) const {
    if (GTweener* t = get())
        t->SetPaused(paused);
    return *this;
}
TweenHandle TweenHandle::SetUserData(int value) const {
    if (GTweener* t = get())
        t->SetUserData(value);
    return *this;
}

TweenHandle GTween::To(float start, float end, float duration) {
    return Manager().To(start, end, duration);
}
TweenHandle GTween::To(Vec2 start, Vec2 end, float duration) {
    return Manager().To(start, end, duration);
}
TweenHandle GTween::ToColor(Color start, Color end, float duration) {
    return Manager().ToColor(start, end, duration);
}
TweenHandle GTween::DelayedCall(float delay) {
    return Manager().DelayedCall(delay);
}
bool GTween::IsTweening(const GObject* target, TweenPropType prop) {
    return Manager().IsTweening(target, prop);
}
void GTween::Kill(const GObject* target, bool complete, TweenPropType prop) {
    Manager().Kill(target, complete, prop);
}
GTweener* GTween::GetTween(const GObject* target, TweenPropType prop) {
    return Manager().GetTween(target, prop);
}
TweenManager& GTween::Manager() {
    // Looked up on each call and not kept, because the root and its manager can be destroyed and
    // created again.
    return GRoot::inst().tweens();
}

}  // namespace ui
