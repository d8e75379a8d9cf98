#include "platform/ui/ScrollPane.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// The longest piece a frame's motion is stepped in.
constexpr float kStep = 1.0f / 120;
// A view this close to its end with little speed left is put on it.
constexpr float kRestDistance = 0.5f;
// The finger's speed follows the latest frames mostly.
constexpr float kLatestWeight = 0.8f;
}  // namespace

void ScrollPane::SetRange(float limit, float view) {
    limit_ = std::max(0.0f, limit);
    view_ = std::max(0.0f, view);
    if (dragging_) {
        position_ = Stretched(raw_);
    } else if (!free_) {
        position_ = std::clamp(position_, 0.0f, limit_);
    }
}

void ScrollPane::SetPosition(float position) {
    position_ = std::clamp(position, 0.0f, limit_);
    raw_ = position_;
    velocity_ = 0;
    pending_ = 0;
    free_ = false;
}

bool ScrollPane::Hold() {
    const bool fast = free_ && std::fabs(velocity_) >= kMinFlingSpeed;
    if (!dragging_) {
        velocity_ = 0;
        pending_ = 0;
        still_ = 0;
    }
    dragging_ = true;
    free_ = false;
    raw_ = Unstretched(position_);
    return fast;
}

void ScrollPane::DragBy(float delta) {
    if (!dragging_)
        Hold();
    raw_ += delta;
    const float before = position_;
    position_ = Stretched(raw_);
    pending_ += position_ - before;
}

void ScrollPane::Release(bool fling) {
    if (!dragging_)
        return;
    dragging_ = false;
    // Movement since the last frame counts as made over a frame like the last one.
    if (pending_ != 0 && lastDt_ > 0) {
        velocity_ = kLatestWeight * (pending_ / lastDt_) + (1 - kLatestWeight) * velocity_;
        still_ = 0;
    }
    pending_ = 0;
    if (!fling || still_ >= kStillTime || std::fabs(velocity_) < kMinFlingSpeed)
        velocity_ = 0;
    velocity_ = std::clamp(velocity_, -kMaxSpeed, kMaxSpeed);
    free_ = velocity_ != 0 || OutOfRange();
}

bool ScrollPane::Update(float dt) {
    if (!(dt > 0))
        return active();
    if (dragging_) {
        velocity_ = kLatestWeight * (pending_ / dt) + (1 - kLatestWeight) * velocity_;
        still_ = pending_ == 0 ? still_ + dt : 0;
        pending_ = 0;
        lastDt_ = dt;
        return true;
    }
    while (dt > 0 && free_) {
        const float h = std::min(dt, kStep);
        Step(h);
        dt -= h;
        free_ = velocity_ != 0 || OutOfRange();
    }
    return active();
}

void ScrollPane::Step(float h) {
    if (!OutOfRange()) {
        // Gliding: the speed decays exponentially, exactly over the piece.
        const float decay = std::exp(-kDecelerationRate * h);
        position_ += velocity_ * (1 - decay) / kDecelerationRate;
        velocity_ *= decay;
        if (!OutOfRange() && std::fabs(velocity_) < kRestSpeed)
            velocity_ = 0;
        return;
    }
    // Past an end: a critically damped spring pulls the view back, exactly over the piece.
    const float end = position_ < 0 ? 0.0f : limit_;
    const float x0 = position_ - end;
    const float v0 = velocity_;
    const float w = kSpringRate;
    const float e = std::exp(-w * h);
    const float x = (x0 + (v0 + w * x0) * h) * e;
    const float v = (v0 - w * (v0 + w * x0) * h) * e;
    position_ = end + x;
    velocity_ = v;
    const bool crossed = (x0 < 0) != (x < 0) && x != 0;
    if (!crossed && std::fabs(x) < kRestDistance && std::fabs(v) < kRestSpeed) {
        position_ = end;
        velocity_ = 0;
    }
}

float ScrollPane::Stretched(float raw) const {
    // Past an end the view moves less the further it is, never by more than its own size.
    auto band = [this](float excess) {
        return view_ > 0 ? view_ * excess * kStretch / (excess * kStretch + view_) : 0.0f;
    };
    if (raw < 0)
        return -band(-raw);
    if (raw > limit_)
        return limit_ + band(raw - limit_);
    return raw;
}

float ScrollPane::Unstretched(float position) const {
    auto unband = [this](float over) {
        if (view_ <= 0)
            return 0.0f;
        over = std::min(over, view_ * 0.999f);
        return over * view_ / (kStretch * (view_ - over));
    };
    if (position < 0)
        return -unband(-position);
    if (position > limit_)
        return limit_ + unband(position - limit_);
    return position;
}

}  // namespace ui
