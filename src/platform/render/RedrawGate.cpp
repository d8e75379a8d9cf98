/*
 * Compares the root's revision and animation state with what Drawn recorded, so call Drawn after
 * each drawn frame.
 */
#include "platform/render/RedrawGate.h"

#include "platform/render/Effects.h"
#include "platform/ui/GRoot.h"

namespace render {

namespace {
bool Animating(const ui::GRoot& root) {
    return root.animating() || Effects::Animating();
}
}  // namespace

bool RedrawGate::NeedsDraw(const ui::GRoot& root) const {
    return forced_ || drewAnimation_ || root.revision() != drawnRevision_ || Animating(root);
}

void RedrawGate::Drawn(const ui::GRoot& root) {
    forced_ = false;
    drawnRevision_ = root.revision();
    // Remembered so that one more frame clears an animation's last picture.
    drewAnimation_ = Animating(root);
}

}  // namespace render
