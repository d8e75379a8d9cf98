// A played (windowed) game finds the player's folders after the XDG base directories and takes
// over what an earlier build kept in its one folder, losing nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int RunWindowed(const fs::path& home) {
    const std::string command =
        "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME='" + home.string() +
        "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" PELMORA_PELMORA_EXE
        "' --exit-after-frames 3 >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(UserFoldersEndToEnd, AnEarlierBuildsFolderIsTakenOverWithItsProgressAndSettings) {
    const testsupport::TempDir home("xdg-home");
    const fs::path legacy = fs::path(home.path()) / ".local/share/Pelmora";
    // What an earlier build left: progress in its folder and the player's settings beside it.
    const auto before = testsupport::RunScriptLines(
        home, {R"({"cmd":"preset","values":{"LLKMaxNum":7}})", R"({"cmd":"quit"})"});
    ASSERT_EQ(before.status, 0);
    fs::create_directories(legacy.parent_path());
    fs::rename(home.File("data"), legacy);
    std::ofstream(legacy / "config.json") << R"({"store.url":"https://shop.example/mine"})";

    ASSERT_EQ(RunWindowed(home.path()), 0);

    const fs::path data = fs::path(home.path()) / ".local/share/pelmora";
    const fs::path config = fs::path(home.path()) / ".config/pelmora/config.json";
    const fs::path log = fs::path(home.path()) / ".local/state/pelmora/pelmora.log";
    EXPECT_FALSE(fs::exists(legacy));
    EXPECT_NE(ReadAll(config).find("shop.example/mine"), std::string::npos);
    EXPECT_NE(ReadAll(log).find("moved the progress"), std::string::npos) << ReadAll(log);

    // The moved progress is what the game reads.
    const std::string script = home.File("after.jsonl");
    std::ofstream(script) << R"({"cmd":"prefs","int":["LLKMaxNum"]})"
                             "\n";
    const auto after = testsupport::RunHeadless(script, data.string());
    ASSERT_EQ(after.status, 0);
    ASSERT_EQ(after.answers.size(), 1u);
    EXPECT_EQ(after.answers[0]["values"]["LLKMaxNum"], 7);
    // A second start finds everything where the first put it.
    ASSERT_EQ(RunWindowed(home.path()), 0);
    EXPECT_TRUE(fs::exists(data));
    EXPECT_TRUE(fs::exists(config));
    EXPECT_TRUE(fs::exists(fs::path(home.path()) / ".local/state/pelmora/pelmora.old.log"));
    EXPECT_TRUE(fs::exists(fs::path(home.path()) / ".local/state/pelmora/window.json"))
        << "the window keeps its place";
}

}  // namespace
