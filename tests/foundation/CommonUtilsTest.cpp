/*
 * Builds a small tree of UI objects and checks that CommonUtils::SetLayer sets the layer on the
 * root and on children at both depths, leaves an object outside the tree alone, and accepts a null
 * pointer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CommonUtils.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"

TEST(CommonUtils, SetLayerReachesEveryDescendantAndTheObjectItself) {
    ui::GComponent top;
    auto* leaf = top.Add(std::make_unique<ui::GGraph>());
    auto* inner = top.Add(std::make_unique<ui::GComponent>());
    auto* deep = inner->Add(std::make_unique<ui::GGraph>());
    deep->renderLayer(3);  // a layer of its own is overwritten too
    // Never added to top, so the call must not touch it.
    ui::GComponent sibling;
    sibling.renderLayer(2);

    CommonUtils::SetLayer(&top, 8);
    EXPECT_EQ(top.renderLayer(), 8);
    EXPECT_EQ(leaf->renderLayer(), 8);
    EXPECT_EQ(inner->renderLayer(), 8);
    EXPECT_EQ(deep->renderLayer(), 8);
    EXPECT_EQ(sibling.renderLayer(), 2);  // outside the tree

    CommonUtils::SetLayer(nullptr, 8);  // nothing to do
}
