/*
 * Shifts members along with their group, and fits the group's rectangle around them on request;
 * membership is looked up among the parent's children on each call.
 */
#include "platform/ui/GGroup.h"

#include <algorithm>

#include "platform/ui/GComponent.h"

namespace ui {

void GGroup::SetXY(float nx, float ny) {
    const float dx = nx - x();
    const float dy = ny - y();
    GObject::SetXY(nx, ny);
    // UpdateBounds raises the flag so that refitting moves only the rectangle. Otherwise a group
    // going from 10 to 15 takes a member at 12 to 17.
    if (updatingBounds_ || (dx == 0 && dy == 0))
        return;
    for (GObject* m : Members())
        m->SetXY(m->x() + dx, m->y() + dy);
}

std::vector<GObject*> GGroup::Members() const {
    std::vector<GObject*> out;
    if (parent() == nullptr)
        return out;
    for (const auto& c : parent()->children()) {
        if (c->group() == this)
            out.push_back(c.get());
    }
    return out;
}

void GGroup::UpdateBounds() {
    const auto members = Members();
    // Without members the old rectangle stays.
    if (members.empty())
        return;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (GObject* m : members) {
        minX = std::min(minX, m->x());
        minY = std::min(minY, m->y());
        maxX = std::max(maxX, m->x() + m->width());
        maxY = std::max(maxY, m->y() + m->height());
    }
    updatingBounds_ = true;
    SetXY(minX, minY);
    SetSize(maxX - minX, maxY - minY);
    updatingBounds_ = false;
}

}  // namespace ui
