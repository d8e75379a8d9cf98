#include "platform/ui/Gear.h"

#include <algorithm>

#include "platform/ui/Controller.h"
#include "platform/ui/GObject.h"

namespace ui {

Gear::Gear(GearType type, GObject* owner, Controller* controller)
    : type_(type), owner_(owner), controller_(controller), default_(Capture(type, *owner)) {}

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
    return std::find(displayPages_.begin(), displayPages_.end(), page) != displayPages_.end();
}

void Gear::Apply() {
    if (controller_ == nullptr)
        return;
    const GearState* found = StateFor(controller_->selectedIndex());
    const GearState& s = found ? *found : default_;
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
    const int page = controller_->selectedIndex();
    GearState captured = Capture(type_, *owner_);
    auto it = states_.find(page);
    if (it != states_.end()) {
        it->second = std::move(captured);
    } else {
        // Pages without their own state share the default; keep that sharing.
        default_ = std::move(captured);
    }
}

}  // namespace ui
