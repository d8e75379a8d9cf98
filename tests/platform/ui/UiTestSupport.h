#pragma once

#include <gtest/gtest.h>

#include "app/ProcessState.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"

namespace ui::test {

// Every toolkit test starts as a new process does: a fresh root and no packages.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
    GRoot& root() { return GRoot::inst(); }
    // Steps the toolkit in fixed frames.
    void Advance(float seconds, float step = 1.0f / 60) {
        while (seconds > 1e-6f) {
            const float dt = std::min(step, seconds);
            root().Update(dt);
            seconds -= dt;
        }
    }
    void Tap(Vec2 global) {
        root().TouchBegin(0, global);
        root().TouchEnd(0, global);
    }
};

}  // namespace ui::test
