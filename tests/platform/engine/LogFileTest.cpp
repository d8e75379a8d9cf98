/*
 * Checks the log file that records messages while its object is alive. Each test opens one in a
 * temporary folder, logs through the process-wide Log, lets the object go out of scope and then
 * reads the text back. Echo is a global setting, so tests that log switch it off and restore the
 * old value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/LogFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogFile, KeepsThisRunAndTheOneBeforeWithTypesAndStackTraces) {
    const testsupport::TempDir dir("logfile");
    const fs::path folder = fs::path(dir.path()) / "state";
    const bool echo = engine::Log::Echo();
    engine::Log::SetEcho(false);
    {
        auto first = engine::LogFile::Open(folder.string());
        ASSERT_NE(first, nullptr);
        engine::Log::Info("first run");
    }
    {
        // A second opening in the same folder keeps the first run under the old name and begins a
        // new file.
        auto second = engine::LogFile::Open(folder.string());
        ASSERT_NE(second, nullptr);
        engine::Log::Write(engine::LogType::Error, "it broke", "frame one\nframe two");
    }
    engine::Log::Info("after the file closed");
    engine::Log::SetEcho(echo);
    const std::string now = ReadAll(folder / "pelmora.log");
    // Each line of the stack trace is indented by four spaces below its message.
    EXPECT_NE(now.find("Z [Error] it broke\n    frame one\n    frame two\n"), std::string::npos)
        << now;
    EXPECT_EQ(now.find("after the file closed"), std::string::npos);
    EXPECT_NE(ReadAll(folder / "pelmora.old.log").find("[Log] first run"), std::string::npos);
}

TEST(LogFile, ARunThatLogsWithoutEndStopsAtTheLimit) {
    const testsupport::TempDir dir("logfile");
    const bool echo = engine::Log::Echo();
    engine::Log::SetEcho(false);
    {
        auto log = engine::LogFile::Open(dir.path());
        ASSERT_NE(log, nullptr);
        const std::string line(1000, 'x');
        // Ten lines more than the limit could hold even if nothing were added to them.
        for (std::size_t n = 0; n < engine::LogFile::kMaxBytes / line.size() + 10; ++n) {
            engine::Log::Info(line);
        }
    }
    engine::Log::SetEcho(echo);
    const auto size = fs::file_size(fs::path(dir.path()) / "pelmora.log");
    // The slack above leaves room for the closing notice; the slack below covers a last line that
    // no longer fitted.
    EXPECT_LE(size, engine::LogFile::kMaxBytes + 100);
    EXPECT_GT(size, engine::LogFile::kMaxBytes - 2000);
    const std::string all = ReadAll(fs::path(dir.path()) / "pelmora.log");
    EXPECT_NE(all.find("later messages are left out]\n"), std::string::npos);
}

TEST(LogFile, AFolderThatCannotHoldTheFileGivesNone) {
    const testsupport::TempDir dir("logfile");
    std::ofstream(dir.File("file")) << "x";
    EXPECT_EQ(engine::LogFile::Open(dir.File("file")), nullptr);
}

}  // namespace
