#include "platform/ui/Transition.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Controller.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"

namespace ui {

Transition::Transition(GComponent* owner, std::string name)
    : owner_(owner), name_(std::move(name)) {}

Transition::~Transition() {
    if (ticker_ != 0 && GRoot::HasInstance())
        GRoot::inst().tweens().Kill(ticker_, false);
}

void Transition::AddTrack(Track track) {
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    if (!track.keys.empty())
        total_ = std::max(total_, track.keys.back().time);
    tracks_.push_back(std::move(track));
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
    if (playing_)
        Stop(false, false);
    if (owner_ == nullptr || owner_->isDisposed())
        return;
    times_ = times == 0 ? 1 : times;
    played_ = 0;
    delay_ = std::max(0.0f, delay);
    TweenManager& tweens = GRoot::inst().tweens();
    // A transition started inside a completion starts with the leftover time handed on.
    time_ = -delay_ + tweens.handoff();
    onComplete_ = std::move(onComplete);
    playing_ = true;
    if (time_ >= 0)
        ApplyAt(std::min(time_, total_));
    GTweener& ticker = tweens.AddTicker([this](float dt) { return Tick(dt); });
    ticker.SetTarget(owner_);
    ticker_ = ticker.id();
}

bool Transition::Tick(float dt) {
    if (!playing_)
        return false;
    time_ += dt * timeScale_;
    if (time_ < 0)
        return true;
    while (time_ >= total_) {
        ++played_;
        if (times_ > 0 && played_ >= times_) {
            const float leftover = time_ - total_;
            ApplyAt(total_);
            ticker_ = 0;
            TweenManager& tweens = GRoot::inst().tweens();
            const float previous = tweens.handoff();
            tweens.SetHandoff(leftover);
            Complete();
            tweens.SetHandoff(previous);
            // Nothing of this object may be touched now: the callback may have disposed it.
            return false;
        }
        if (total_ <= 0) {
            time_ = 0;
            break;
        }
        time_ -= total_;
    }
    ApplyAt(time_);
    return true;
}

void Transition::Complete() {
    playing_ = false;
    Callback callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (callback)
        callback();
}

void Transition::Stop(bool setToComplete, bool processCallback) {
    if (!playing_)
        return;
    if (ticker_ != 0)
        GRoot::inst().tweens().Kill(ticker_, false);
    ticker_ = 0;
    if (setToComplete)
        ApplyAt(total_);
    if (processCallback) {
        Complete();
    } else {
        playing_ = false;
        onComplete_ = nullptr;
    }
}

void Transition::HandleOwnerDisposed() {
    playing_ = false;
    onComplete_ = nullptr;
}

GObject* Transition::ResolveTarget(const Track& track) const {
    if (track.target.empty())
        return owner_;
    return owner_->FindChild(track.target);
}

void Transition::ApplyAt(float t) {
    for (const Track& track : tracks_) {
        if (track.keys.empty())
            continue;
        GObject* target = ResolveTarget(track);
        if (target == nullptr)
            continue;
        // The last key at or before t; before the first key the track waits.
        auto after = std::upper_bound(track.keys.begin(), track.keys.end(), t,
                                      [](float v, const Key& k) { return v < k.time; });
        if (after == track.keys.begin())
            continue;
        const Key& from = *(after - 1);
        TweenValue value = from.value;
        const bool holds =
            track.prop == TransitionProp::Visible || track.prop == TransitionProp::Controller;
        if (!holds && from.tween && after != track.keys.end()) {
            const Key& to = *after;
            const float span = to.time - from.time;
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
