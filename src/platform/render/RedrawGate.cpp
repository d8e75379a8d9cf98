#include "platform/render/RedrawGate.h"

#include "platform/render/Effects.h"
#include "platform/ui/GRoot.h"

namespace render {

bool RedrawGate::NeedsDraw(const ui::GRoot& root) const {
    return forced_ || root.revision() != drawnRevision_ || root.animating() || Effects::Animating();
}

void RedrawGate::Drawn(const ui::GRoot& root) {
    forced_ = false;
    drawnRevision_ = root.revision();
}

}  // namespace render
