/*
 * Checks that the analytics command answers with the events recorded so far, once inside this
 * process and once through the built program. The first test sets up a shell and a runner by hand,
 * advances time so that the game starts, shares a text and then reads back both events in order.
 * The second writes a script, runs it headless and finds the start event alone, with the channel
 * given on the command line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AppShell.h"
#include "app/automation/Commands.h"
#include "app/automation/ScriptRunner.h"
#include "platform/engine/Log.h"
#include "services/AnalyseUtils.h"
#include "services/SDKUtils.h"
#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

// Runs one command line and parses its answer; an answer that is not JSON throws and fails the
// test.
nlohmann::json Send(automation::ScriptRunner& runner, const std::string& line) {
    return nlohmann::json::parse(runner.RunLine(line));
}

// The whole way from the start scene: the gateway asks the bridge for the signature, the desktop's
// native side answers with the configured key and channel, the SDK stand-in writes its lines, and
// the automation command reads them back from the data folder.
TEST(AnalyticsCommandTest, AnswersTheEventsRecordedSoFar) {
    engine::Log::SetEcho(false);
    testsupport::TempDir dir{"analytics-cmd"};
    AppOptions options;
    options.headless = true;
    options.dataDir = dir.path();
    options.config = {"analytics.app_key=the-key", "analytics.channel=the-channel"};
    AppShell shell(options, nullptr);
    automation::ScriptRunner runner;
    automation::RegisterCoreCommands(runner, shell);
    // Time has to pass before the signature is looked at, as the start scene asks for it while
    // frames run.
    EXPECT_TRUE(Send(runner, R"({"cmd":"advance","ms":64})")["ok"].get<bool>());
    EXPECT_EQ(AnalyseUtils::_Sign, "pelmora-linux-0.1.0");

    SDKUtils::inst().Clipboard("Share title", "share text");
    const auto answer = Send(runner, R"({"cmd":"analytics"})");
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    const auto& events = answer["events"];
    // Exactly two: the start of the game and the share, in the order they happened.
    ASSERT_EQ(events.size(), 2u) << answer.dump();
    EXPECT_EQ(events[0]["kind"], "start");
    EXPECT_EQ(events[0]["app_key"], "the-key");
    EXPECT_EQ(events[0]["channel"], "the-channel");
    EXPECT_EQ(events[1]["id"], "share");
    EXPECT_EQ(events[1]["label"], "Share title");
}

TEST(AnalyticsCommandTest, TheBuiltProgramAnswersIt) {
    testsupport::TempDir dir{"analytics-run"};
    const std::string script = dir.File("script.jsonl");
    {
        // Closes the script before the program reads it.
        std::ofstream out(script);
        out << R"({"cmd":"advance","ms":100})"
            << "\n"
            << R"({"cmd":"analytics"})"
            << "\n";
    }
    const auto s =
        testsupport::RunHeadless(script, dir.File("data"), "--config analytics.channel=ci");
    ASSERT_EQ(s.status, 0);
    // One answer for each of the two script lines; the events are in the second.
    ASSERT_EQ(s.answers.size(), 2u);
    const auto& events = s.answers[1]["events"];
    ASSERT_EQ(events.size(), 1u) << s.answers[1].dump();
    EXPECT_EQ(events[0]["kind"], "start");
    EXPECT_EQ(events[0]["channel"], "ci");
}

}  // namespace
