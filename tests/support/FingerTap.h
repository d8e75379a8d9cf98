#pragma once

#include <gtest/gtest.h>

#include "platform/ui/GObject.h"
#include "platform/ui/GRoot.h"

namespace testsupport {

// A finger on the middle of an object, through the root: whatever lies on top takes the touch,
// exactly as a player's tap.
inline void FingerTap(const ui::GObject* target) {
    ASSERT_NE(target, nullptr);
    const ui::Vec2 at = target->LocalToGlobal({target->width() / 2, target->height() / 2});
    ui::GRoot::inst().TouchBegin(0, at);
    ui::GRoot::inst().TouchEnd(0, at);
}

}  // namespace testsupport
