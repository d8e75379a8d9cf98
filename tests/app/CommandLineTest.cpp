#include <gtest/gtest.h>

#include <fstream>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

testsupport::HeadlessSession RunWith(const std::string& script, const std::string& args) {
    const testsupport::TempDir dir("cli");
    std::ofstream(dir.File("script.jsonl")) << script;
    return testsupport::RunHeadless(dir.File("script.jsonl"), dir.File("data"), args);
}

}  // namespace

TEST(CommandLine, ConfigSettingsReachTheGameAndABadOneIsOneLoggedError) {
    const auto s = RunWith(
        "{\"cmd\":\"log\"}\n"
        "{\"cmd\":\"desktop\"}\n",
        "--config store.url=https://shop.example/p --config native.notch_height=tall");
    ASSERT_EQ(s.status, 0);
    ASSERT_EQ(s.answers.size(), 2u);
    const auto& entries = s.answers[0]["entries"];
    ASSERT_EQ(entries.size(), 1u) << entries.dump();
    EXPECT_NE(entries[0]["text"].get<std::string>().find("native.notch_height"), std::string::npos);
    EXPECT_TRUE(s.answers[1]["urls"].empty());
}

TEST(CommandLine, AConfigOptionThatIsNotAnAssignmentIsAUsageError) {
    for (const char* args : {"--config", "--config store.url", "--config =x"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunWith("{\"cmd\":\"help\"}\n", args).status, 2);
    }
}
