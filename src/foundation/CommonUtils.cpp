/*
 * Sets a render layer through a whole UI subtree by recursion, ignoring null objects;
 * non-components simply have no children to visit.
 */
#include "foundation/CommonUtils.h"

#include "platform/ui/GComponent.h"
#include "platform/ui/GObject.h"

void CommonUtils::SetLayer(ui::GObject* go, int k) {
    if (go == nullptr) {
        return;
    }
    if (ui::GComponent* com = go->asCom()) {
        for (const auto& child : com->children()) {
            SetLayer(child.get(), k);
        }
    }
    go->renderLayer(k);
}
