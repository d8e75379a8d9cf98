/*
 * Checks that the resets registered at file scope wait until RunAll, which calls them by stage,
 * controllers first and platform last, whatever the order of their declaration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/StaticReset.h"

namespace {

using engine::StaticReset;

std::vector<std::string>& Ran() {
    static std::vector<std::string> ran;
    return ran;
}

// Registered out of their stages' order, as files register in whatever order they are linked.
const StaticReset kPlatform(StaticReset::Stage::Platform, [] { Ran().emplace_back("platform"); });
const StaticReset kValues(StaticReset::Stage::Values, [] { Ran().emplace_back("values"); });
const StaticReset kControllers(StaticReset::Stage::Controllers,
                               [] { Ran().emplace_back("controllers"); });
const StaticReset kRoot(StaticReset::Stage::Root, [] { Ran().emplace_back("root"); });

TEST(StaticReset, EveryRegisteredResetRunsOnceStageByStage) {
    // The list lives as long as the process, so names left by an earlier RunAll would spoil the
    // comparison.
    Ran().clear();
    StaticReset::RunAll();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"controllers", "root", "values", "platform"}));
}

}  // namespace
