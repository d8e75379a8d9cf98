/*
 * Passes the touch switch straight on to the toolkit's root object.
 */
#include "flow/GRootTouch.h"

#include "platform/ui/GRoot.h"

void GRootTouch::CanTouch(bool isCan) {
    ui::GRoot::inst().touchable(isCan);
}
