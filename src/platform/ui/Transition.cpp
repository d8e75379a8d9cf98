/*
 * Plays keyframe tracks on a component and its children from a ticker. The play methods all end in
 * Start, which takes a range with from_ <= to_ plus a direction; time_ then counts progress
 * through that range and is negative while the delay runs. Tick advances time_, PositionAt turns
 * it into a timeline position, and ApplyAt writes each track's value to its target. At the end of
 * the last pass Tick applies the final position first and runs the completion callback last, since
 * the callback may start the transition again or destroy it.
 */
#include "platform/ui/Transition.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"

namespace ui {

Transition::Transition(GComponent* owner, std::string name)
    : owner_(owner), name_(std::move(name)) {}

Transition::~Transition() {
    // The handle knows whether the ticker (or its manager) is still there.
    ticker_.Kill(false);
}

// ApplyAt's binary search relies on this sort. Being stable, it keeps keys of equal time in the
// order given, so of two keys at 1.0 the second one counts from 1.0 on, which makes a jump.
void Transition::AddTrack(Track track) {
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    if (!track.keys.empty())
        total_ = std::max(total_, track.keys.back().time);
    tracks_.push_back(std::move(track));
}

// A known label is moved, not added twice. The duration only grows: moving a label from 3 back to
// 1 leaves total_ at 3 or more.
void Transition::AddLabel(std::string label, float time) {
    time = std::max(0.0f, time);
    total_ = std::max(total_, time);
    for (auto& [name, at] : labels_) {
        if (name == label) {
            at = time;
            return;
        }
    }
    labels_.emplace_back(std::move(label), time);
}

std::optional<float> Transition::LabelTime(std::string_view label) const {
    for (const auto& [name, at] : labels_) {
        if (name == label)
            return at;
    }
    return std::nullopt;
}

void Transition::SetAutoPlay(bool value, int times, float delay) {
    autoPlay_ = value;
    autoTimes_ = times;
    autoDelay_ = delay;
    if (autoPlay_)
        Play(autoTimes_, autoDelay_);
}

void Transition::Play(Callback onComplete) {
    Play(1, 0, std::move(onComplete));
}

void Transition::Play(int times, float delay, Callback onComplete) {
    Start(times, delay, 0, total_, false, std::move(onComplete));
}

void Transition::Play(int times, float delay, float startTime, float endTime, Callback onComplete) {
    const float a = std::clamp(startTime, 0.0f, total_);
    const float b = endTime < 0 ? total_ : std::clamp(endTime, 0.0f, total_);
    // A start after the end means playing backwards: 2 to 0.5 becomes the range 0.5..2 with
    // reversed set.
    if (a <= b) {
        Start(times, delay, a, b, false, std::move(onComplete));
    } else {
        Start(times, delay, b, a, true, std::move(onComplete));
    }
}

void Transition::PlayBetween(std::string_view fromLabel, std::string_view toLabel,
                             Callback onComplete) {
    auto find = [&](std::string_view label, float fallback) -> std::optional<float> {
        if (label.empty())
            return fallback;
        std::optional<float> t = LabelTime(label);
        if (!t) {
            engine::Log::Error("ui: transition \"" + name_ + "\" of " +
                               (owner_ ? owner_->PathName() : std::string("nothing")) +
                               " has no label \"" + std::string(label) + "\"");
        }
        return t;
    };
    // Both labels are looked up before either is judged, so two missing ones are both logged.
    // Stored times are never negative, so *b cannot be taken for "the timeline's end".
    const std::optional<float> a = find(fromLabel, 0);
    const std::optional<float> b = find(toLabel, total_);
    if (!a || !b)
        return;
    Play(1, 0, *a, *b, std::move(onComplete));
}

void Transition::PlayReverse(Callback onComplete) {
    PlayReverse(1, 0, std::move(onComplete));
}

void Transition::PlayReverse(int times, float delay, Callback onComplete) {
    Start(times, delay, 0, total_, true, std::move(onComplete));
}

void Transition::Start(int times, float delay, float from, float to, bool reversed,
                       Callback onComplete) {
    if (playing_)
        Stop(false, false);
    if (owner_ == nullptr || owner_->isDisposed())
        return;
    times_ = times == 0 ? 1 : (times < 0 ? kRepeatForever : times);
    played_ = 0;
    delay_ = std::max(0.0f, delay);
    from_ = from;
    to_ = to;
    reversed_ = reversed;
    TweenManager& tweens = GRoot::inst().tweens();
    // A transition started inside a completion starts with the leftover time handed on.
    time_ = -delay_ + tweens.handoff();
    onComplete_ = std::move(onComplete);
    playing_ = true;
    // Without a delay the first position shows right away, not one frame later. Handed-on time
    // longer than the range is capped here; completing is left to Tick.
    if (time_ >= 0)
        ApplyAt(PositionAt(std::min(time_, to_ - from_)), reversed_);
    ticker_ = tweens.AddTicker([this](float dt) { return Tick(dt); }).SetTarget(owner_);
}

float Transition::PositionAt(float progress) const {
    return reversed_ ? to_ - progress : from_ + progress;
}

void Transition::ApplyEnd() {
    ApplyAt(reversed_ ? from_ : to_, reversed_);
}

bool Transition::Tick(float dt) {
    if (!playing_)
        return false;
    // The delay runs on the scaled clock too: at a scale of 2, a delay of 1 is over after half a
    // second.
    time_ += dt * timeScale_;
    if (time_ < 0)
        return true;
    const float span = to_ - from_;
    // A long frame may end several passes: with a span of 0.5 and passes to spare, a time_ of 1.2
    // counts two and goes on at 0.2.
    while (time_ >= span) {
        ++played_;
        if (times_ > 0 && played_ >= times_) {
            const float leftover = time_ - span;
            ApplyEnd();
            // Cleared before the callback: if that plays the transition again, Start stores the
            // new ticker here, and it must stay.
            ticker_ = TweenHandle();
            TweenManager& tweens = GRoot::inst().tweens();
            const float previous = tweens.handoff();
            tweens.SetHandoff(leftover);
            Complete();
            tweens.SetHandoff(previous);
            // Nothing of this object may be touched now: the callback may have disposed it.
            return false;
        }
        // An empty range played without end would never leave this loop, so it counts one pass per
        // tick.
        if (span <= 0) {
            time_ = 0;
            break;
        }
        time_ -= span;
    }
    ApplyAt(PositionAt(time_), reversed_);
    return true;
}

void Transition::Complete() {
    playing_ = false;
    // Moved to a local first, as the callback may set a new onComplete_ by playing again, or
    // destroy this object while it runs.
    Callback callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (callback)
        callback();
}

void Transition::Stop(bool setToComplete, bool processCallback) {
    if (!playing_)
        return;
    ticker_.Kill(false);
    ticker_ = TweenHandle();
    if (setToComplete)
        ApplyEnd();
    if (processCallback) {
        Complete();
    } else {
        playing_ = false;
        onComplete_ = nullptr;
    }
}

// The ticker ends by itself, as its next Tick sees playing_ false and returns false. The callback
// is dropped uncalled.
void Transition::HandleOwnerDisposed() {
    playing_ = false;
    onComplete_ = nullptr;
}

// Looked up by name at each apply, so a child added during the play is picked up; while it is not
// there, its track is skipped.
GObject* Transition::ResolveTarget(const Track& track) const {
    if (track.target.empty())
        return owner_;
    return owner_->FindChild(track.target);
}

void Transition::ApplyAt(float t, bool startAtFirstKey) {
    for (const Track& track : tracks_) {
        if (track.keys.empty())
            continue;
        GObject* target = ResolveTarget(track);
        if (target == nullptr)
            continue;
        // The last key at or before t; before the first key the track waits (or, ending a
        // reversed play, rests on that key).
        auto after = std::upper_bound(track.keys.begin(), track.keys.end(), t,
                                      [](float v, const Key& k) { return v < k.time; });
        const bool beforeFirst = after == track.keys.begin();
        if (beforeFirst && !startAtFirstKey)
            continue;
        const Key& from = beforeFirst ? track.keys.front() : *(after - 1);
        TweenValue value = from.value;
        const bool holds =
            track.prop == TransitionProp::Visible || track.prop == TransitionProp::Controller;
        // A still play shows every moving track where it ends, from the start.
        const bool moves = track.prop == TransitionProp::XY || track.prop == TransitionProp::Size ||
                           track.prop == TransitionProp::Scale ||
                           track.prop == TransitionProp::Rotation;
        if (still_ && moves) {
            value = track.keys.back().value;
        } else if (!beforeFirst && !holds && from.tween && after != track.keys.end()) {
            const Key& to = *after;
            const float span = to.time - from.time;
            // Here to.time > t >= from.time, so r runs from 0 to just below 1: keys at 1 and 3
            // with t at 1.5 give 0.25, which Ease then shapes.
            const float r = span > 0 ? (t - from.time) / span : 1;
            value = TweenValue::Lerp(from.value, to.value, Ease(from.ease, r));
        }
        switch (track.prop) {
            case TransitionProp::XY:
                target->SetXY(value.x, value.y);
                break;
            case TransitionProp::Size:
                target->SetSize(value.x, value.y);
                break;
            case TransitionProp::Scale:
                target->SetScale(value.x, value.y);
                break;
            case TransitionProp::Rotation:
                target->rotation(value.x);
                break;
            case TransitionProp::Alpha:
                target->alpha(value.x);
                break;
            case TransitionProp::Visible:
                target->visible(value.x != 0);
                break;
            case TransitionProp::Color:
                target->ApplyTweenValue(TweenPropType::Color, value);
                break;
            case TransitionProp::Controller:
                if (GComponent* com = target->asCom()) {
                    if (Controller* c = com->FindController(track.controller)) {
                        // The page index travels as a float. A page out of range is ignored, and
                        // the current one is not selected again on every tick.
                        const int page = static_cast<int>(std::lround(value.x));
                        if (page >= 0 && page < c->pageCount() && page != c->selectedIndex()) {
                            c->selectedIndex(page);
                        }
                    }
                }
                break;
        }
    }
}

}  // namespace ui
