/*
 * Checks which log messages are uploaded and the exact request each one produces. The fixture puts
 * a DownloadJson and a LogCollect on one object of a manually clocked frame loop and points the
 * log server setting at a local HTTP server. A test writes to engine::Log, then Received runs
 * frames until no upload is pending and returns the request targets to compare. Configuration,
 * device details, signature and attachment are static state, so they are set before the write they
 * should affect.
 */
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Config.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "services/AnalyseUtils.h"
#include "services/DownloadJson.h"
#include "services/LogCollect.h"
#include "support/LocalHttpServer.h"
#include "support/NetworkFrames.h"

namespace {

using engine::LogType;
using testsupport::LocalHttpServer;

// The start scene's download service and log collector, with the log server on 127.0.0.1.
class LogCollectTest : public ::testing::Test {
  protected:
    explicit LogCollectTest(bool withServer = true) : loop(clock) {
        engine::Log::SetEcho(false);
        std::vector<std::string> config;
        if (withServer) {
            config.push_back("log.server=" + server.Url("/"));
        }
        engine::Config::Load(std::string(PELMORA_SOURCE_ASSETS) + "/config/pelmora.json", "",
                             config);
        engine::Application::SetDeviceInfo("Model X", "host-1");
        engine::Application::SetSystemInfo("Linux 6 x86_64", "");
        AnalyseUtils::_Sign = "sig-7";
        auto& object = loop.CreateObject("main");
        service = object.AddComponent<DownloadJson>();
        service->options.timeoutMs = 2000;
        object.AddComponent<LogCollect>();
        loop.RunForMs(clock, 16, 16);  // starts the collector
    }
    // The static state outlives the fixture; without these resets, values such as sig-7 would leak
    // into later tests of the process.
    ~LogCollectTest() override {
        LogCollect::Reset();
        AnalyseUtils::_Sign.clear();
        engine::Config::Reset();
        engine::Application::Reset();
        engine::Log::SetEcho(true);
    }

    // Runs frames until every upload has ended, and gives what the server received.
    std::vector<std::string> Received() {
        // EXPECT, not ASSERT, since a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(
            testsupport::RunFramesUntil(loop, clock, [this] { return service->pending() == 0; }));
        // The list is cumulative: later calls include earlier requests.
        return server.Targets();
    }

    // The report must already be percent-encoded; nothing is encoded here.
    static std::string Target(const std::string& encodedReport) {
        return "/php/public/?log=" + encodedReport + "&apkName=Pelmora/0.1.0";
    }

    // clock must stay declared before loop, which is constructed from it.
    LocalHttpServer server;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    DownloadJson* service = nullptr;
};

TEST_F(LogCollectTest, AnErrorIsSentPercentEncodedInTheAddress) {
    engine::Log::Write(LogType::Error, "line 1\nline 2 & a #b مرحبا 你好", "at Foo()");
    // A raw & would start another query parameter and a raw # would end the query. Other text is
    // encoded per UTF-8 byte, so 你 becomes %E4%BD%A0.
    EXPECT_EQ(Received(), (std::vector<std::string>{
                              Target("Error%3A%20line%201%0Aline%202%20%26%20a%20%23b%20"
                                     "%D9%85%D8%B1%D8%AD%D8%A8%D8%A7%20%E4%BD%A0%E5%A5%BD"
                                     "%0Astack%20trace%3A%20at%20Foo%28%29%0A%20Sign%3Asig-7")}));
}

TEST_F(LogCollectTest, AnExceptionBeforeTheSignatureCarriesTheDeviceAndAnEmptySign) {
    AnalyseUtils::_Sign.clear();
    engine::Log::Write(LogType::Exception, "boom", "");
    // Unlike an Error, an Exception puts a device block first, closed by a blank line (%0A%0A).
    EXPECT_EQ(Received(),
              (std::vector<std::string>{
                  Target("device%3A%20deviceName%3A%20host-1%0AdeviceModel%3A%20Model%20X%0A"
                         "operatingSystem%3ALinux%206%20x86_64%0AgraphicsDeviceName%3A%20none%0A%0A"
                         "Exception%3A%20boom%0Astack%20trace%3A%20%0A%20Sign%3A")}));
}

TEST_F(LogCollectTest, RepeatsAreSentOnceAndWarningsNever) {
    engine::Log::Write(LogType::Error, "same", "trace");
    engine::Log::Write(LogType::Error, "same", "trace");
    EXPECT_EQ(Received().size(), 1u) << "the same error twice in a row is one upload";
    // Neither message is sent, yet they still break the run of repeats, so the next identical
    // error counts as new.
    engine::Log::Write(LogType::Warning, "just a warning", "");
    engine::Log::Write(LogType::Log, "a plain message", "");
    EXPECT_EQ(Received().size(), 1u) << "warnings and plain messages are never sent";
    engine::Log::Write(LogType::Error, "same", "trace");
    EXPECT_EQ(Received().size(), 2u) << "after a different message, the same error is new";
    // The trace is part of the comparison: equal text with another trace is a new report.
    engine::Log::Write(LogType::Error, "same", "another trace");
    EXPECT_EQ(Received().size(), 3u);
}

TEST_F(LogCollectTest, AFailedUploadLogsNothing) {
    engine::Config::Override("log.server=http://127.0.0.1:" +
                             std::to_string(LocalHttpServer::UnusedPort()));
    engine::LogCapture log(/*silenceEcho=*/true);
    engine::Log::Write(LogType::Error, "the only message", "");
    EXPECT_TRUE(
        testsupport::RunFramesUntil(loop, clock, [this] { return service->pending() == 0; }));
    // A logged upload failure would appear as a second entry here.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text, "the only message");
}

class LogCollectWithoutServerTest : public LogCollectTest {
  protected:
    LogCollectWithoutServerTest() : LogCollectTest(false) {}
};

TEST_F(LogCollectWithoutServerTest, NothingIsSentWhileNoServerIsConfigured) {
    EXPECT_EQ(engine::Config::String("log.server"), "");
    engine::Log::Error("an error");
    engine::Log::Exception("an exception");
    // Checked before any frame runs, so no upload was even queued.
    EXPECT_EQ(service->pending(), 0u);
    EXPECT_TRUE(Received().empty());
}

TEST_F(LogCollectTest, AReportCarriesTheSessionsReplayWhileItIsSmall) {
    // Bytes that need every base64url digit class and a short last group.
    std::string replay = std::string("\xFB\xFF\x00", 3) + "PELM";
    // The lambda reads replay by reference, so the reassignment below changes what the second
    // report gets.
    LogCollect::SetAttachment([&replay] { return replay; });
    engine::Log::Write(LogType::Error, "first", "");
    // One byte over the limit: the report still goes out, but without the replay parameter.
    replay.assign(LogCollect::kMaxAttachment + 1, 'x');
    engine::Log::Write(LogType::Error, "second", "");
    // Cleared before replay goes out of scope. The first upload still carries its bytes, so they
    // were taken before this point.
    LogCollect::SetAttachment({});
    // Bytes FB FF 00 give the digits 62, 63, 60, 0, hence "-_8A"; the lone last byte M gives "TQ"
    // without padding.
    EXPECT_EQ(Received(),
              (std::vector<std::string>{
                  Target("Error%3A%20first%0Astack%20trace%3A%20%0A%20Sign%3Asig-7") +
                      "&replay=-_8AUEVMTQ",
                  Target("Error%3A%20second%0Astack%20trace%3A%20%0A%20Sign%3Asig-7")}));
}

TEST(LogCollectUrlTest, TheServerAddressMayEndInASlash) {
    EXPECT_EQ(LogCollect::ReportUrl("https://logs.example", "a b"),
              "https://logs.example/php/public/?log=a%20b&apkName=Pelmora/0.1.0");
    // Plain concatenation would give "//php" here.
    EXPECT_EQ(LogCollect::ReportUrl("https://logs.example/", "a b"),
              LogCollect::ReportUrl("https://logs.example", "a b"));
}

}  // namespace
