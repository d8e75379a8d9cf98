/*
 * Starts the real program and checks what reaches its caller: exit status, printed text and
 * answers to a script. Scripted runs go through the headless helper, the others through a shell
 * command whose two output streams are read as one. Success is status 0, a usage error 2, and a
 * missing display 1.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

testsupport::HeadlessSession RunWith(const std::string& script, const std::string& args) {
    const testsupport::TempDir dir("cli");
    // The unnamed stream is closed at the end of this statement, so the script is fully written
    // before the program reads it.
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
    // Exactly one entry: the word given for the notch height is refused, while the store address
    // passes without a message.
    ASSERT_EQ(entries.size(), 1u) << entries.dump();
    EXPECT_NE(entries[0]["text"].get<std::string>().find("native.notch_height"), std::string::npos);
    EXPECT_TRUE(s.answers[1]["urls"].empty());
}

TEST(CommandLine, AConfigOptionThatIsNotAnAssignmentIsAUsageError) {
    // A missing value, a value without an equals sign, and an empty key.
    for (const char* args : {"--config", "--config store.url", "--config =x"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunWith("{\"cmd\":\"help\"}\n", args).status, 2);
    }
}

namespace {

// Runs the program with the arguments (and environment changes before it); its status and what
// it printed on both streams.
struct Ran {
    int status = -1;
    std::string out;
};
// The program's path is quoted here, but args and env go to the shell as they stand, so callers
// quote their own paths.
Ran Program(const std::string& args, const std::string& env = {}) {
    const std::string command =
        env + " '" + std::string(PELMORA_PELMORA_EXE) + "' " + args + " 2>&1";
    Ran r;
    FILE* pipe = popen(command.c_str(), "r");
    char buf[4096];
    // A line longer than the buffer arrives in pieces, which are joined again in out.
    while (pipe != nullptr && fgets(buf, sizeof buf, pipe) != nullptr) {
        r.out += buf;
    }
    const int raw = pipe != nullptr ? pclose(pipe) : -1;
    // A failed popen leaves raw at -1, which does not count as a normal exit, so status is -1 as
    // well.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace

TEST(CommandLine, TheProgramSaysWhatIsWrongAndExitsWithTwo) {
    const testsupport::TempDir dir("cli-program");
    std::ofstream(dir.File("file")) << "x";
    for (const std::string& args : std::vector<std::string>{
             "--data-dir", "--exit-after-frames abc", "--script s.jsonl", "--bogus",
             "--data-dir '" + dir.File("file") + "'", "--assets '" + dir.path() + "'"}) {
        SCOPED_TRACE(args);
        const Ran r = Program(args);
        EXPECT_EQ(r.status, 2);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(r.out.rfind("pelmora: ", 0), 0u) << r.out;
    }
    const Ran help = Program("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--exit-after-frames N"), std::string::npos);
    const Ran version = Program("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Pelmora " PELMORA_VERSION "\n");
}

TEST(CommandLine, WithoutADisplayAWindowedRunSaysSoInsteadOfRunningUnseen) {
    const testsupport::TempDir dir("cli-display");
    // Unsetting the variables gives the same result on a machine that has a display, and the frame
    // limit ends the run should a window open after all.
    const Ran r =
        Program("--data-dir '" + dir.path() + "' --exit-after-frames 600",
                "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("no display found"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
}
