/*
 * Turns the argument list into a CommandLine record and writes the help and usage texts. Parse
 * reads the arguments from left to right and checks combinations only after the loop, so the order
 * of options does not affect those checks. Mistakes come back as Action::Fail with a one-line
 * error. CheckFolders is a separate step that touches the disk, meant for when `options.assets`
 * holds the folder finally chosen.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace {

struct Option {
    const char* name;
    const char* value;  // null: a switch
    const char* help;
};

// An option with a value needs both a row here and a branch in Parse; with the row alone it would
// be accepted and its value dropped. Parse matches switches by name in its own code, so their rows
// serve the help alone.
constexpr Option kOptions[] = {
    {"--data-dir", "DIR",
     "keep your progress, settings and log in DIR (default: the folders below; scripted runs "
     "use a fresh one)"},
    {"--assets", "DIR", "read the game's assets from DIR"},
    {"--config", "KEY=VALUE",
     "set a configuration value for this run (may be repeated; see docs/configuration.md)"},
    {"--headless", nullptr, "run without a window, driven by --script"},
    {"--showcase", nullptr, "show the interface toolkit's showcase instead of the game"},
    {"--script", "FILE|-",
     "with --headless: JSON-lines commands from FILE or standard input (docs/automation.md)"},
    {"--replay", "FILE",
     "watch a recorded session in a window (space pauses, right steps a frame, up and down "
     "change the speed, Tab and left seek); with --headless: play it to its end and compare "
     "the state it reaches (docs/replays.md)"},
    {"--record", "FILE",
     "with --headless --script: record the scripted session as a replay into FILE"},
    {"--exit-after-frames", "N", "end a windowed run after N frames (start-up measurements)"},
    {"--version", nullptr, "print the version and exit"},
    {"--help", nullptr, "print this help and exit"},
};

// True only for a whole decimal number above 0 that fills the text and fits a long. from_chars
// skips no blanks and takes no plus sign, and the end check refuses a tail: "12" passes, while
// "12x", "+5", "0" and an overflowing number fail.
bool ParseFrames(const std::string& text, long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

}  // namespace

// --help and --version return at once, so what follows them is not checked, but a mistake before
// them still fails: "--help --bogus" gives Help, "--bogus --help" gives Fail. A repeated option
// keeps its last value, except --config, which collects them.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    bool headless = false;
    auto fail = [&cl](std::string message) {
        cl.action = Action::Fail;
        cl.error = std::move(message);
        return cl;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            cl.action = Action::Help;
            return cl;
        }
        if (arg == "--version") {
            cl.action = Action::Version;
            return cl;
        }
        if (arg == "--headless") {
            headless = true;
            continue;
        }
        if (arg == "--showcase") {
            cl.options.showcase = true;
            continue;
        }
        const Option* option = nullptr;
        for (const Option& o : kOptions) {
            // Only rows with a value can match, so `option->value` is not null in the message
            // below.
            option = arg == o.name && o.value != nullptr ? &o : option;
        }
        if (option == nullptr) {
            return fail("unknown option " + arg);
        }
        // A value must be present, non-empty and not start with two dashes, so "--record
        // --headless" reports the missing file instead of taking the next option as its name. A
        // single "-" passes, as --script needs it for standard input.
        if (i + 1 >= args.size() || args[i + 1].empty() ||
            (args[i + 1].rfind("--", 0) == 0 && args[i + 1] != "-")) {
            return fail(arg + " needs " + option->value + " after it");
        }
        const std::string& value = args[++i];
        if (arg == "--data-dir") {
            cl.options.dataDir = value;
        } else if (arg == "--assets") {
            cl.options.assets = value;
            cl.assetsGiven = true;
        } else if (arg == "--config") {
            // The key needs at least one character, the value may be empty: "a=" passes, "=1" and
            // "a" do not. `front()` is valid because empty values were refused above.
            if (value.find('=') == std::string::npos || value.front() == '=') {
                return fail("--config takes KEY=VALUE, not \"" + value + "\"");
            }
            cl.options.config.push_back(value);
        } else if (arg == "--script") {
            cl.script = value;
        } else if (arg == "--replay") {
            cl.replay = value;
        } else if (arg == "--record") {
            cl.record = value;
        } else if (arg == "--exit-after-frames") {
            if (!ParseFrames(value, cl.exitAfterFrames)) {
                return fail("--exit-after-frames takes a whole number above 0, not \"" + value +
                            "\"");
            }
        }
    }
    // Together with the next check this rules out --record beside --replay: one needs a script,
    // the other forbids it.
    if (!cl.record.empty() && cl.script.empty()) {
        return fail("--record records a --headless --script session");
    }
    if (!cl.replay.empty() && !cl.script.empty()) {
        return fail("--replay and --script do not go together");
    }
    if (headless && cl.script.empty() && cl.replay.empty()) {
        return fail("--headless needs --script FILE, --script - or --replay FILE");
    }
    if (!headless && !cl.script.empty()) {
        return fail("--script runs only with --headless");
    }
    if (headless && cl.exitAfterFrames > 0) {
        return fail("--exit-after-frames is for a windowed run; a script ends with \"quit\"");
    }
    cl.options.headless = headless;
    return cl;
}

std::string CommandLine::HelpText() {
    std::string text =
        "Pelmora, a tile-matching puzzle: join two equal tiles with a line of at most two turns.\n"
        "\n" +
        UsageText() + "\noptions:\n";
    for (const Option& o : kOptions) {
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        // Pads the left column to 30 characters, or to two past a longer entry: "  --assets DIR"
        // is 14 long and gets 16 blanks. The file list below uses the same column.
        left.resize(std::max<size_t>(left.size() + 2, 30), ' ');
        text += left + o.help + "\n";
    }
    text +=
        "\nfiles:\n"
        "  $XDG_DATA_HOME/pelmora      your progress (default ~/.local/share/pelmora; what an\n"
        "                              earlier build kept in ~/.local/share/Pelmora moves here)\n"
        "  $XDG_CONFIG_HOME/pelmora/config.json\n"
        "                              your own settings (default ~/.config/pelmora)\n"
        "  $XDG_STATE_HOME/pelmora     the log of the last two runs, the window's place and\n"
        "                              replays/, the last 20 sessions recorded\n"
        "                              (default ~/.local/state/pelmora)\n";
    return text;
}

std::string CommandLine::UsageText() {
    return "usage: pelmora [--showcase] [--data-dir DIR] [--assets DIR] [--config KEY=VALUE]...\n"
           "       pelmora [--headless] --replay FILE [--assets DIR]\n"
           "       pelmora --headless --script FILE|- [--showcase] [--data-dir DIR] [--assets DIR] "
           "[--config KEY=VALUE]...\n";
}

// A missing data folder is made before the assets are looked at, so a run refused for its assets
// may leave a new data folder behind.
std::string CommandLine::CheckFolders(const AppOptions& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!options.dataDir.empty()) {
        const fs::path data(options.dataDir);
        if (fs::exists(data, ec) && !fs::is_directory(data, ec)) {
            return "cannot keep progress in " + options.dataDir + ": it is not a folder";
        }
        // The comma drops the result of create_directories, which is false also when there was
        // nothing to make, and tests the error code instead.
        if (!fs::exists(data, ec) && (fs::create_directories(data, ec), ec)) {
            return "cannot keep progress in " + options.dataDir + ": " + ec.message();
        }
    }
    const fs::path assets(options.assets);
    for (const char* part : {"config/pelmora.json", "ui", "tables"}) {
        if (!fs::exists(assets / part, ec)) {
            return options.assets + " is not a folder of the game's assets (no " + part + ")";
        }
    }
    return {};
}
