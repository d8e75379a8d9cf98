#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/sdk/Analytics.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

namespace {

// The controller fills an empty analytics port itself, so a level shown by the game reaches the
// analytics file without anyone wiring it.
TEST(LevelAnalyticsTest, AShownLevelIsReportedAsStarted) {
    testsupport::TempDir dir{"level-analytics"};
    std::vector<nlohmann::json> events;
    {
        // The world starts from a reset process; the analytics file goes to this run's folder.
        GameWorld world;
        engine::Application::persistentDataPath(dir.path());
        sdk::Analytics::Reset();
        PlayerPrefsMgr::SetInt("IsGuide", 1);
        PlayerPrefsMgr::SetInt("LLKMaxNum", 5);
        LLLookCtrl& ctrl = world.StartController();
        LevelPorts ports = world.ports.Ports();
        ports.analytics = nullptr;
        ctrl.SetPorts(ports);
        ctrl.Show();
        ctrl.NextLv();
        events = sdk::Analytics::ReadBack();
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["kind"], "level_start");
    EXPECT_EQ(events[0]["level"], "5");
    EXPECT_EQ(events[1]["level"], "6");
}

}  // namespace
