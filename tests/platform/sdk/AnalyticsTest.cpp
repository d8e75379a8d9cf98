/*
 * Records analytics events into a temporary folder and reads them back, as raw JSON lines and
 * through ReadBack. The recorder is reached through static calls, so its state outlives a test;
 * the fixture therefore resets it and sets the data path both before and after. The tests cover
 * the record format, rotation at a byte limit, and a blocked rotation or data file, which must
 * cost one error and nothing more.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/sdk/Analytics.h"
#include "support/TempDir.h"

namespace {

using sdk::Analytics;

class AnalyticsTest : public ::testing::Test {
  protected:
    AnalyticsTest() {
        Analytics::Reset();
        engine::Application::persistentDataPath(dir.path());
    }
    // This body runs before dir is destroyed, so the data path no longer names the folder by the
    // time the member goes.
    ~AnalyticsTest() override {
        Analytics::Reset();
        engine::Application::persistentDataPath("");
    }
    testsupport::TempDir dir{"analytics"};
};

TEST_F(AnalyticsTest, EachCallIsOneJsonLineInTheDataFolder) {
    Analytics::Event("share", "before start");
    Analytics::Start("key-1", "channel-2");
    Analytics::StartLevel("12");
    Analytics::Event("USE", std::map<std::string, std::string>{{"Time", "3"}, {"Score", "40"}});
    Analytics::Event("bad", std::string("label \xff\xfe"));

    // The recorder has not been reset or closed here, so a call must have put its line in the file
    // by the time it returns.
    std::ifstream in(dir.File(Analytics::kFileName));
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        EXPECT_TRUE(nlohmann::json::parse(line).is_object()) << line;
    }
    EXPECT_EQ(lines, 5);

    const auto events = Analytics::ReadBack();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(
        events[0],
        (nlohmann::json{{"kind", "event"}, {"id", "share"}, {"label", "before start"}, {"n", 1}}))
        << "recorded before the start, without a key";
    EXPECT_EQ(events[1]["kind"], "start");
    EXPECT_EQ(events[1]["app_key"], "key-1");
    EXPECT_EQ(events[2], (nlohmann::json{{"kind", "level_start"},
                                         {"level", "12"},
                                         {"n", 3},
                                         {"app_key", "key-1"},
                                         {"channel", "channel-2"}}));
    EXPECT_EQ(events[3]["attributes"], (nlohmann::json{{"Score", "40"}, {"Time", "3"}}));
    // The bytes ff and fe never occur in UTF-8; each becomes U+FFFD, which is EF BF BD.
    EXPECT_EQ(events[4]["label"], "label \xEF\xBF\xBD\xEF\xBF\xBD") << "invalid bytes replaced";
}

TEST_F(AnalyticsTest, TheFileIsRotatedAtItsLimitAndNothingIsLost) {
    Analytics::SetRotateBytes(400);
    // The twenty labels alone make 400 bytes, so with the JSON around them the limit is passed and
    // a rotation has to happen.
    for (int i = 0; i < 20; ++i) {
        Analytics::Event("e", std::string(20, static_cast<char>('a' + i)));
    }
    namespace fs = std::filesystem;
    EXPECT_LE(fs::file_size(dir.File(Analytics::kFileName)), 400u);
    EXPECT_LE(fs::file_size(dir.File(Analytics::kRotatedName)), 400u);
    const auto events = Analytics::ReadBack();
    ASSERT_FALSE(events.empty());
    // The two files hold the newest events, in order, ending with the last one.
    for (std::size_t i = 1; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["n"].get<int>(), events[i - 1]["n"].get<int>() + 1);
    }
    EXPECT_EQ(events.back()["n"], 20);
    EXPECT_GT(events.size(), 5u);
}

// A folder where the rotated file goes: one error, and the file never grows past its bound.
// Once the name is free, rotation goes on.
TEST_F(AnalyticsTest, ARotationThatCannotMoveTheFileIsOneErrorAndKeepsTheBound) {
    namespace fs = std::filesystem;
    // The inner folder keeps the outer one non-empty, so neither a rename over it nor a plain
    // remove can free the name.
    fs::create_directories(dir.File(Analytics::kRotatedName) + "/inside");
    Analytics::SetRotateBytes(400);
    engine::LogCapture log;
    for (int i = 0; i < 20; ++i) {
        Analytics::Event("e", std::string(20, 'x'));
    }
    EXPECT_LE(fs::file_size(dir.File(Analytics::kFileName)), 400u);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(Analytics::kRotatedName));

    fs::remove_all(dir.File(Analytics::kRotatedName));
    Analytics::Event("e", "after");
    // file_size throws for a missing file, so this also shows that the rotation took place.
    EXPECT_LE(fs::file_size(dir.File(Analytics::kRotatedName)), 400u);
    EXPECT_EQ(Analytics::ReadBack().back()["label"], "after");
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenIsOneErrorAndTheGameGoesOn) {
    // A folder under the file's name makes opening it for writing fail, even for root.
    std::filesystem::create_directory(dir.File(Analytics::kFileName));
    engine::LogCapture log;
    Analytics::Event("a", "1");
    Analytics::Event("a", "2");
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(Analytics::kFileName));
}

}  // namespace
