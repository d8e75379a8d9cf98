/*
 * Keeps one or two bar children and a title in step with a value inside a range.
 * ConstructExtension records the children's designed rectangles, and every setter then ends in
 * Update, which recomputes the bars from those rectangles rather than from their current size, so
 * repeated updates don't accumulate error. Tweens write through the same value setter, so each
 * step redraws the bar.
 */
#include "platform/ui/GProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/GTween.h"

namespace ui {

void GProgressBar::ConstructExtension() {
    bar_ = FindChild("bar");
    barV_ = FindChild("bar_v");
    title_ = FindChild("title");
    if (bar_)
        barRect_ = {bar_->x(), bar_->y(), bar_->width(), bar_->height()};
    if (barV_)
        barVRect_ = {barV_->x(), barV_->y(), barV_->width(), barV_->height()};
    designSize_ = size();
    Update();
}

void GProgressBar::min(double v) {
    min_ = v;
    Update();
}
void GProgressBar::max(double v) {
    max_ = v;
    Update();
}
void GProgressBar::value(double v) {
    value_ = v;
    Update();
}
void GProgressBar::titleType(ProgressTitleType t) {
    titleType_ = t;
    Update();
}
void GProgressBar::reverse(bool r) {
    reverse_ = r;
    Update();
}

// The size change is added to the full length, not scaled, so the margins stay: a 200 wide bar in
// a 220 wide component grown to 260 becomes 240. Before ConstructExtension has found a bar this
// leaves designSize_ alone.
void GProgressBar::HandleSizeChanged() {
    GComponent::HandleSizeChanged();
    if (bar_ == nullptr && barV_ == nullptr)
        return;
    barRect_.width = std::max(0.0f, barRect_.width + width() - designSize_.x);
    barVRect_.height = std::max(0.0f, barVRect_.height + height() - designSize_.y);
    designSize_ = size();
    Update();
}

double GProgressBar::fraction() const {
    const double range = max_ - min_;
    // Written as a negation so that a NaN range also gives 0 and the division is never by zero.
    if (!(range > 0))
        return 0;
    return std::clamp((value_ - min_) / range, 0.0, 1.0);
}

void GProgressBar::Update() {
    const double f = fraction();
    // The stored pointer is used only while the bar is still a child here.
    if (bar_ != nullptr && GetChildIndex(bar_) >= 0) {
        const auto w = static_cast<float>(barRect_.width * f);
        bar_->SetSize(w, barRect_.height);
        // Keeps the far edge fixed: with x 10, width 200 and fraction 0.25, w is 50 and x becomes
        // 160.
        if (reverse_)
            bar_->SetXY(barRect_.x + barRect_.width - w, barRect_.y);
    }
    if (barV_ != nullptr && GetChildIndex(barV_) >= 0) {
        const auto h = static_cast<float>(barVRect_.height * f);
        barV_->SetSize(barVRect_.width, h);
        if (reverse_)
            barV_->SetXY(barVRect_.x, barVRect_.y + barVRect_.height - h);
    }
    if (title_ != nullptr && GetChildIndex(title_) >= 0) {
        const auto whole = [](double v) { return std::to_string(std::llround(v)); };
        switch (titleType_) {
            case ProgressTitleType::Percent:
                // Percent uses the clamped fraction, while the other titles show the raw numbers,
                // even outside the range.
                title_->text(whole(f * 100) + "%");
                break;
            case ProgressTitleType::ValueAndMax:
                title_->text(whole(value_) + "/" + whole(max_));
                break;
            case ProgressTitleType::Value:
                title_->text(whole(value_));
                break;
            case ProgressTitleType::Max:
                title_->text(whole(max_));
                break;
        }
    }
}

TweenHandle GProgressBar::TweenValue(double v, float duration) {
    return GTween::To(static_cast<float>(value_), static_cast<float>(v), duration)
        .SetTarget(this, TweenPropType::Progress);
}

void GProgressBar::ApplyTweenValue(TweenPropType prop, const ui::TweenValue& v) {
    if (prop == TweenPropType::Progress) {
        value(v.x);
        return;
    }
    GComponent::ApplyTweenValue(prop, v);
}

ui::TweenValue GProgressBar::ReadTweenValue(TweenPropType prop) const {
    if (prop == TweenPropType::Progress)
        return ui::TweenValue(static_cast<float>(value_));
    return GComponent::ReadTweenValue(prop);
}

}  // namespace ui
