/*
 * Checks how AnalyseUtils takes the signature answer apart and which records its report functions
 * leave in the analytics SDK. The tests call the static functions and read the records back as
 * JSON in the order they were sent. The signature and the SDK state are shared by the whole
 * process, so the fixture clears both before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/sdk/Analytics.h"
#include "services/AnalyseUtils.h"
#include "support/TempDir.h"

namespace {

class AnalyseUtilsTest : public ::testing::Test {
  protected:
    AnalyseUtilsTest() {
        sdk::Analytics::Reset();
        AnalyseUtils::_Sign.clear();
        engine::Application::persistentDataPath(dir.path());
    }
    ~AnalyseUtilsTest() override {
        sdk::Analytics::Reset();
        AnalyseUtils::_Sign.clear();
        engine::Application::persistentDataPath("");
    }
    // As a member it is created before the constructor body asks for its path, and removed only
    // after the destructor body has reset that path.
    testsupport::TempDir dir{"analyse"};
};

TEST_F(AnalyseUtilsTest, TheSignatureAnswerStartsTheSdk) {
    AnalyseUtils::OnSignInfo("");
    EXPECT_FALSE(sdk::Analytics::started()) << "an empty answer starts nothing";
    EXPECT_EQ(AnalyseUtils::_Sign, "");

    // The bars separate three parts: sig-9 is kept as the signature, app-key and store go to the
    // SDK as key and channel.
    AnalyseUtils::OnSignInfo("sig-9|app-key|store");
    EXPECT_EQ(AnalyseUtils::_Sign, "sig-9");
    ASSERT_TRUE(sdk::Analytics::started());
    const auto events = sdk::Analytics::ReadBack();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["app_key"], "app-key");
    EXPECT_EQ(events[0]["channel"], "store");
}

// Without a bar the whole answer is the signature. Key and channel are then absent, so the SDK
// stays off and one error is logged.
TEST_F(AnalyseUtilsTest, AnAnswerWithoutKeyAndChannelKeepsTheSignatureOnly) {
    engine::LogCapture log;
    AnalyseUtils::OnSignInfo("only-sign");
    EXPECT_EQ(AnalyseUtils::_Sign, "only-sign");
    EXPECT_FALSE(sdk::Analytics::started());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(AnalyseUtilsTest, ReportsReachTheSdkWithTheirLabels) {
    AnalyseUtils::StartLevel(3);
    AnalyseUtils::FinishLevel(3);
    AnalyseUtils::FailLevel(4);
    AnalyseUtils::Event("GET_COIN", "在线礼包:120");
    AnalyseUtils::Event("Over", "61", "250");
    AnalyseUtils::StartModel("");
    AnalyseUtils::StartModel("LLK");
    AnalyseUtils::CloseWndEvent("close", "1", "2", "3", "4");
    const auto e = sdk::Analytics::ReadBack();
    // Eight calls give seven records. The dropped one lies before "LLK", which therefore sits at
    // index 5. The check is fatal because the lines below index up to 6.
    ASSERT_EQ(e.size(), 7u) << "StartModel with an empty model sends nothing";
    EXPECT_EQ(e[0]["kind"], "level_start");
    EXPECT_EQ(e[0]["level"], "3");
    EXPECT_EQ(e[1]["kind"], "level_finish");
    EXPECT_EQ(e[2]["kind"], "level_fail");
    EXPECT_EQ(e[3]["label"], "在线礼包:120");
    // With two values Event sends them as the attributes Time and Score, where the form with one
    // value sends a label.
    EXPECT_EQ(e[4]["attributes"], (nlohmann::json{{"Time", "61"}, {"Score", "250"}}));
    EXPECT_EQ(e[5]["attributes"], (nlohmann::json{{"Model", "LLK"}}));
    EXPECT_EQ(e[6]["attributes"],
              (nlohmann::json{{"Score", "1"}, {"BestScore", "2"}, {"coin", "3"}, {"model", "4"}}));
}

}  // namespace
