/*
 * Calls the command-line parser directly with lists of arguments and checks the action, error text
 * and options it returns. One table covers both accepted and refused combinations, and the help
 * text is searched for the option names. Folders are checked in a separate step that takes
 * filled-in options and answers with an empty string when they will do, so that test works on real
 * paths in a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/CommandLine.h"
#include "support/TempDir.h"

using Action = CommandLine::Action;

TEST(CommandLineParse, OptionsAndTheirFaults) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        const char* error;  // part of the one line, for Fail
    };
    // The second row is parsed again by its index after the loop, so rows added above it would
    // shift that check. A word starting with two dashes does not count as a value, so "--data-dir
    // --headless" lacks its DIR, while "-" and "-3" are taken as values and "-3" then fails as a
    // number. The twenty-digit count is too large for a 64-bit integer.
    const Case cases[] = {
        {{}, Action::Play, ""},
        {{"--data-dir", "/tmp/p", "--config", "a=b", "--config", "c=d"}, Action::Play, ""},
        {{"--headless", "--script", "-"}, Action::Play, ""},
        {{"--exit-after-frames", "30"}, Action::Play, ""},
        {{"--showcase"}, Action::Play, ""},
        {{"--headless", "--showcase", "--script", "-"}, Action::Play, ""},
        {{"--help"}, Action::Help, ""},
        {{"--data-dir", "x", "--version"}, Action::Version, ""},
        {{"--fullscreen"}, Action::Fail, "unknown option --fullscreen"},
        {{"--data-dir"}, Action::Fail, "--data-dir needs DIR"},
        {{"--data-dir", "--headless"}, Action::Fail, "--data-dir needs DIR"},
        {{"--exit-after-frames", "abc"}, Action::Fail, "whole number above 0"},
        {{"--exit-after-frames", "-3"}, Action::Fail, "whole number above 0"},
        {{"--exit-after-frames", "99999999999999999999"}, Action::Fail, "whole number above 0"},
        {{"--script", "a.jsonl"}, Action::Fail, "--script runs only with --headless"},
        {{"--headless"}, Action::Fail, "--headless needs --script"},
        {{"--config", "novalue"}, Action::Fail, "KEY=VALUE"},
        {{"--headless", "--script", "-", "--exit-after-frames", "5"}, Action::Fail, "windowed"},
        {{"--headless", "--replay", "a.pelmora-replay"}, Action::Play, ""},
        {{"--replay", "a.pelmora-replay"}, Action::Play, ""},
        {{"--headless", "--script", "-", "--record", "out"}, Action::Play, ""},
        {{"--record", "out"}, Action::Fail, "--record records a --headless --script session"},
        {{"--headless", "--replay", "a", "--record", "b"}, Action::Fail, "--record records"},
        {{"--headless", "--replay", "a", "--script", "-"}, Action::Fail, "do not go together"},
    };
    for (const Case& c : cases) {
        const CommandLine cl = CommandLine::Parse(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(cl.action, c.action);
        // An empty expected text is found at position 0 in any string, so for those rows the
        // action is what decides.
        EXPECT_NE(cl.error.find(c.error), std::string::npos) << cl.error;
    }
    const CommandLine cl = CommandLine::Parse(cases[1].args);
    EXPECT_EQ(cl.options.dataDir, "/tmp/p");
    // A repeated --config adds to the list in the order given instead of replacing the earlier
    // one.
    EXPECT_EQ(cl.options.config, (std::vector<std::string>{"a=b", "c=d"}));
    EXPECT_FALSE(cl.options.showcase) << "the game is what starts";
    EXPECT_TRUE(CommandLine::Parse({"--showcase"}).options.showcase);
}

TEST(CommandLineParse, HelpNamesEveryOption) {
    const std::string help = CommandLine::HelpText();
    // This list is kept by hand: a new option is checked only once it is added here.
    for (const char* option :
         {"--data-dir", "--assets", "--config", "--headless", "--script", "--exit-after-frames",
          "--showcase", "--version", "--help", "--replay", "--record"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(CommandLineParse, FoldersThatCannotServeAGameAreNamed) {
    const testsupport::TempDir dir("folders");
    std::ofstream(dir.File("file")) << "x";
    AppOptions options;
    EXPECT_EQ(CommandLine::CheckFolders(options), "");
    options.dataDir = dir.File("new/progress");
    EXPECT_EQ(CommandLine::CheckFolders(options), "") << "a missing data folder is made";
    options.dataDir = dir.File("file");
    EXPECT_NE(CommandLine::CheckFolders(options).find("not a folder"), std::string::npos);
    // A folder cannot be made beneath a plain file, which gives a different message from naming
    // the file itself.
    options.dataDir = dir.File("file/below");
    EXPECT_NE(CommandLine::CheckFolders(options).find("cannot keep progress"), std::string::npos);
    // With the data folder cleared, only the asset folder can cause the next error.
    options.dataDir.clear();
    // This folder exists but holds no game assets, so existing is not enough.
    options.assets = dir.path();
    EXPECT_NE(CommandLine::CheckFolders(options).find("not a folder of the game's assets"),
              std::string::npos);
}
