/*
 * Carries one property group of an object from page to page of a controller. Apply looks up the
 * selected page's state, or the default where the page has none, and writes it to the owner at
 * once or through a tween that feeds ApplyNumbers. UpdateState runs the other way, capturing the
 * owner into the state that page uses. Both stop the running tween first, so two sources don't
 * write the same property. Display gears write nothing to the owner; they answer through Shows.
 */
#include "platform/ui/Gear.h"

#include <algorithm>

#include "platform/ui/Controller.h"
#include "platform/ui/GObject.h"
#include "platform/ui/GRoot.h"

namespace ui {

// The owner is read here to fill the default state, so it must not be null. The controller may be:
// Apply and UpdateState then do nothing and Shows returns true.
Gear::Gear(GearType type, GObject* owner, Controller* controller)
    : type_(type), owner_(owner), controller_(controller), default_(Capture(type, *owner)) {}

Gear::~Gear() {
    // The tween's update callback holds a raw pointer to this gear, so the tween must stop before
    // the gear goes.
    tweener_.Kill(false);
}

void Gear::SetTween(bool enabled, float duration, EaseType ease, float delay) {
    tween_ = enabled;
    // Negative values become 0. A duration of 0 makes Tweens() false, so pages then apply at once
    // and the delay is not used either.
    tweenDuration_ = std::max(0.0f, duration);
    tweenEase_ = ease;
    tweenDelay_ = std::max(0.0f, delay);
    if (!tween_)
        tweener_.Kill(true);
}

bool Gear::Tweens() const {
    if (!tween_ || tweenDuration_ <= 0 || owner_->root() == nullptr)
        return false;
    return type_ == GearType::XY || type_ == GearType::Size || type_ == GearType::Look;
}

// The order of the packed numbers is shared with ApplyNumbers; change both together, or a size
// would be written as a scale.
TweenValue Gear::Numbers(const GearState& s) const {
    switch (type_) {
        case GearType::XY:
            return TweenValue(s.xy);
        case GearType::Size:
            return {s.size.x, s.size.y, s.scale.x, s.scale.y};
        case GearType::Look:
            return {s.alpha, s.rotation};
        default:
            return {};
    }
}

TweenValue Gear::CurrentNumbers() const {
    return Numbers(Capture(type_, *owner_));
}

void Gear::ApplyNumbers(const TweenValue& v) {
    // Marks the owner as being written by a gear while the setters run. It is a count, so nested
    // use balances as long as each path reaches the decrement.
    ++owner_->applyingGear_;
    switch (type_) {
        case GearType::XY:
            owner_->SetXY(v.x, v.y);
            break;
        case GearType::Size:
            owner_->SetSize(v.x, v.y);
            owner_->SetScale(v.z, v.w);
            break;
        case GearType::Look:
            owner_->alpha(v.x);
            owner_->rotation(v.y);
            break;
        default:
            break;
    }
    --owner_->applyingGear_;
}

GearState Gear::Capture(GearType type, const GObject& owner) {
    GearState s;
    switch (type) {
        case GearType::Display:
            break;
        case GearType::XY:
            s.xy = owner.xy();
            break;
        case GearType::Size:
            s.size = owner.size();
            s.scale = owner.scale();
            break;
        case GearType::Look:
            s.alpha = owner.alpha();
            s.rotation = owner.rotation();
            s.grayed = owner.grayed();
            s.touchable = owner.touchable();
            break;
        case GearType::Text:
            s.text = owner.text();
            break;
        case GearType::Icon:
            s.text = owner.icon();
            break;
    }
    return s;
}

const GearState* Gear::StateFor(int page) const {
    auto it = states_.find(page);
    return it == states_.end() ? nullptr : &it->second;
}

bool Gear::Shows() const {
    if (type_ != GearType::Display || controller_ == nullptr)
        return true;
    const int page = controller_->selectedIndex();
    // With no display pages set, a gear that has a controller never shows its owner.
    return std::find(displayPages_.begin(), displayPages_.end(), page) != displayPages_.end();
}

void Gear::Apply() {
    if (controller_ == nullptr)
        return;
    const GearState* found = StateFor(controller_->selectedIndex());
    const GearState& s = found ? *found : default_;
    tweener_.Kill(false);
    if (Tweens()) {
        // These two flags can't be eased. They are set before the equality test below, so a page
        // that differs only in them still takes effect.
        if (type_ == GearType::Look) {
            owner_->grayed(s.grayed);
            owner_->touchable(s.touchable);
        }
        // Starts from where the owner is now, not from the previous page's state: switching back
        // when x has gone from 0 to 40 of 100 eases from 40 to 0.
        const TweenValue from = CurrentNumbers();
        const TweenValue to = Numbers(s);
        if (from == to)
            return;
        tweener_ = GRoot::inst()
                       .tweens()
                       .ToValue(from, to, tweenDuration_)
                       .SetDelay(tweenDelay_)
                       .SetEase(tweenEase_)
                       .SetTarget(owner_)
                       .OnUpdate([this](GTweener& t) { ApplyNumbers(t.value()); });
        return;
    }
    switch (type_) {
        case GearType::Display:
            break;  // read through Shows()
        case GearType::XY:
            owner_->SetXY(s.xy.x, s.xy.y);
            break;
        case GearType::Size:
            owner_->SetSize(s.size.x, s.size.y);
            owner_->SetScale(s.scale.x, s.scale.y);
            break;
        case GearType::Look:
            owner_->alpha(s.alpha);
            owner_->rotation(s.rotation);
            owner_->grayed(s.grayed);
            owner_->touchable(s.touchable);
            break;
        case GearType::Text:
            owner_->text(s.text);
            break;
        case GearType::Icon:
            owner_->icon(s.text);
            break;
    }
}

void Gear::UpdateState() {
    if (controller_ == nullptr || type_ == GearType::Display)
        return;
    // Code set the property: it wins over a page tween still on its way.
    tweener_.Kill(false);
    const int page = controller_->selectedIndex();
    GearState captured = Capture(type_, *owner_);
    auto it = states_.find(page);
    // With a state stored for page 1 only, moving the owner on page 0 rewrites the default, so
    // page 2 will show the new place too.
    if (it != states_.end()) {
        it->second = std::move(captured);
    } else {
        // Pages without their own state share the default; keep that sharing.
        default_ = std::move(captured);
    }
}

}  // namespace ui
