#pragma once

#include <string>
#include <vector>

#include "app/AppShell.h"

// What the command line asks for. Parsing never exits: main() acts on the result.
struct CommandLine {
    enum class Action { Play, Help, Version, Fail };

    Action action = Action::Play;
    AppOptions options;
    // Set with --headless; the script comes with --script (FILE or "-").
    std::string script;
    // --replay FILE: a recorded session to play back (with --headless: to its end, compared).
    std::string replay;
    // --record FILE: with --script, the session is recorded as a replay.
    std::string record;
    // For measuring start-up and memory: a windowed run ends after this many frames (0: never).
    long exitAfterFrames = 0;
    // Whether --assets named the assets folder (otherwise the program picks its own).
    bool assetsGiven = false;
    // With Fail: the one line that says what is wrong.
    std::string error;

    static CommandLine Parse(const std::vector<std::string>& args);
    // Every option with a line of help (--help, on standard output).
    static std::string HelpText();
    // The short form printed after an error (on standard error).
    static std::string UsageText();
    // Why the data folder or the assets folder cannot serve a game (empty when both can): a data
    // folder that is a file or cannot be made, an assets folder without the game's assets.
    static std::string CheckFolders(const AppOptions& options);
};
