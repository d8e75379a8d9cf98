// `cmake --install` of this build into a fresh prefix, then the installed program, started from
// another folder, plays a level with its own copy of the assets.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The status stays -1 unless the command ran and exited by itself, so a pipe that could not be
// opened and a child ended by a signal both differ from every real exit code.
struct ShellRun {
    int status = -1;
    std::string out;
};

// Hands the command to the system's shell and waits for it to end. Only standard output lands in
// `out`; a caller that wants the error text too adds 2>&1 to the command.
ShellRun Shell(const std::string& command) {
    ShellRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    char buf[4096];
    // A line longer than the buffer comes in pieces and is joined again here. Reading up to the
    // end before pclose keeps the child from blocking on a full pipe.
    while (fgets(buf, sizeof buf, pipe) != nullptr) {
        r.out += buf;
    }
    // pclose returns a wait status, not the exit code: the code may be taken out only once
    // WIFEXITED says that the child exited normally.
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// A file that cannot be opened gives an empty string rather than an error; the text searches made
// on the result then fail.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Single quotes keep spaces and dollar signs in a path from being read by the shell. The path
// itself must hold no single quote, which would end the quoting early.
std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Launcher, metainfo and icon files are all looked up under this id, and the launcher's icon and
// window class must equal it.
constexpr const char* kAppId = "org.pelmora.Pelmora";

// Installing is slow, so the whole suite shares one installed tree. The tests only read it; the
// one that plays a level writes into a folder beside the prefix.
class Installed : public ::testing::Test {
  protected:
    // Runs once, before the suite's first test. A failed install is only recorded here, and SetUp
    // then reports it in each test.
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir("install");
        prefix_ = fs::path(dir_->path()) / "prefix";
        const ShellRun r =
            Shell(Quote(PELMORA_CMAKE_COMMAND) + " --install " + Quote(PELMORA_TEST_BINARY_DIR) +
                  " --prefix " + Quote(prefix_) + " 2>&1");
        installOutput_ = r.out;
        installStatus_ = r.status;
    }
    // Ends the folder object's life with the suite instead of leaving it to the end of the
    // process.
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to inspect a
    // half-installed tree.
    void SetUp() override { ASSERT_EQ(installStatus_, 0) << installOutput_; }

    // The folders of this build's own layout (GNU's by default, games/ and share/games/ on
    // Debian).
    static fs::path Program() { return prefix_ / PELMORA_INSTALL_BINDIR / "pelmora"; }
    // `below` must be relative: joining an absolute path with `/` would drop the prefix and look
    // into the running system.
    static fs::path Data(const std::string& below) {
        return prefix_ / PELMORA_INSTALL_DATADIR / below;
    }
    static fs::path Assets() { return prefix_ / PELMORA_INSTALL_ASSETS; }

    static testsupport::TempDir* dir_;
    static fs::path prefix_;
    static std::string installOutput_;
    static int installStatus_;
};

testsupport::TempDir* Installed::dir_ = nullptr;
fs::path Installed::prefix_;
std::string Installed::installOutput_;
// Starts as a failure, so that SetUp passes only after an install that really returned 0.
int Installed::installStatus_ = -1;

TEST_F(Installed, TheTreeHoldsTheProgramItsAssetsAndWhatTheDesktopShows) {
    const std::string app(kAppId);
    for (const fs::path& file :
         {Program(), Assets() / "config/pelmora.json", Assets() / "Sound/button.wav",
          Assets() / "Icon/pelmora.png", Data("applications/" + app + ".desktop"),
          Data("metainfo/" + app + ".metainfo.xml"),
          prefix_ / PELMORA_INSTALL_MANDIR / "man6/pelmora.6",
          Data("icons/hicolor/scalable/apps/" + app + ".svg"),
          Data("icons/hicolor/symbolic/apps/" + app + "-symbolic.svg")}) {
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    // Every hicolor size is a square picture of that size, named after the program's id.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = Data("icons/hicolor/" + name + "/apps/" + app + ".png");
        // Loading decodes the picture, so a damaged file fails as well as a missing one. The
        // assertion below stops the test before a null surface is read.
        SDL_Surface* s = IMG_Load(icon.string().c_str());
        ASSERT_NE(s, nullptr) << icon;
        EXPECT_EQ(s->w, size);
        EXPECT_EQ(s->h, size);
        SDL_FreeSurface(s);
    }
    // The launcher names the icon and the window class the program sets, and speaks the game's
    // ten languages.
    const std::string entry = ReadAll(Data("applications/" + app + ".desktop"));
    // The line breaks on both sides make this a match of the whole line: "TryExec=pelmora" or
    // "Exec=pelmora --headless" would not do.
    EXPECT_NE(entry.find("\nExec=pelmora\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=" + app + "\n"), std::string::npos);
    EXPECT_NE(entry.find("\nStartupWMClass=" + app + "\n"), std::string::npos);
    for (const char* lang : {"ar", "es", "fr", "ja", "ko", "pt", "ru", "zh_CN", "zh_TW"}) {
        for (const char* key : {"GenericName", "Comment", "Keywords"}) {
            EXPECT_NE(entry.find(std::string("\n") + key + "[" + lang + "]="), std::string::npos)
                << key << " in " << lang;
        }
    }
}

// The options are taken from the program's own help, so an option added there fails this test
// until the manual page has it too.
TEST_F(Installed, TheManualPageListsEveryOptionOfTheHelp) {
    const std::string page = ReadAll(prefix_ / PELMORA_INSTALL_MANDIR / "man6/pelmora.6");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(page.rfind(".TH PELMORA 6", 0), 0u);
    const ShellRun help = Shell(Quote(Program()) + " --help");
    ASSERT_EQ(help.status, 0);
    std::istringstream lines(help.out);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) {
            continue;
        }
        ++options;
        // The name runs from column 2 to the next space: in "  --data-dir DIR" that space is at
        // 12, so ten characters are taken, "--data-dir". With no space after it, the rest of the
        // line is the name.
        std::string name = line.substr(2, line.find(' ', 2) - 2);
        std::string roff;
        for (const char c : name) {
            // The page writes each hyphen with a backslash before it. The font marks on both sides
            // of the name, searched for below, keep "--data" from being satisfied by "--data-dir".
            roff += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        EXPECT_NE(page.find("\\fB" + roff + "\\fR"), std::string::npos) << name;
    }
    // Guards the loop above: if the help's layout changed and no line matched, the test would
    // otherwise pass without checking anything.
    EXPECT_GT(options, 5);
}

TEST_F(Installed, TheDescriptionsForLaunchersAndSoftwareCentresAreValid) {
    const std::string app(kAppId);
    const fs::path metainfo = Data("metainfo/" + app + ".metainfo.xml");
    const std::string text = ReadAll(metainfo);
    // Summary and both paragraphs of the description in every language but English, release
    // notes from NEWS, and the controls the game plays with.
    for (const char* lang : {"ar", "es", "fr", "ja", "ko", "pt", "ru", "zh_CN", "zh_TW"}) {
        // The closing quote is part of the search, so a longer code that merely begins with this
        // one is not counted.
        const std::string attr = std::string("xml:lang=\"") + lang + "\"";
        int count = 0;
        for (std::size_t at = text.find(attr); at != std::string::npos;
             at = text.find(attr, at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, 3) << lang;
    }
    EXPECT_NE(text.find("<release version=\"0.1.0\" date=\"2026-12-24\">"), std::string::npos);
    for (const char* control : {"pointing", "keyboard", "gamepad", "touch"}) {
        EXPECT_NE(text.find(std::string("<control>") + control + "</control>"), std::string::npos)
            << control;
    }
    // The validators are optional tools: where the shell does not find one, its check is skipped
    // and the test can still pass.
    if (Shell("command -v appstreamcli >/dev/null 2>&1").status == 0) {
        const ShellRun r =
            Shell("appstreamcli validate --pedantic --no-net " + Quote(metainfo) + " 2>&1");
        EXPECT_EQ(r.status, 0) << r.out;
    }
    if (Shell("command -v desktop-file-validate >/dev/null 2>&1").status == 0) {
        const ShellRun r = Shell("desktop-file-validate " +
                                 Quote(Data("applications/" + app + ".desktop")) + " 2>&1");
        EXPECT_EQ(r.status, 0) << r.out;
        // The output must be empty too, so a remark printed along with a zero status also fails.
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Installed, TheInstalledProgramPlaysALevelFromAnotherFolder) {
    const fs::path elsewhere = fs::path(dir_->path()) / "elsewhere";
    fs::create_directories(elsewhere);
    std::vector<json> script = {{{"cmd", "preset"}, {"values", {{"IsGuide", 1}, {"LLKMaxNum", 1}}}},
                                {{"cmd", "seed"}, {"value", 7}, {"generator", "both"}},
                                {{"cmd", "advance"}, {"ms", 2000}},
                                {{"cmd", "tap"}, {"path", "MainWnd/LoginBtn"}},
                                {{"cmd", "advance"}, {"ms", 2000}}};
    // The first level has twenty pairs.
    for (int i = 0; i < 20; ++i) {
        script.push_back({{"cmd", "move"}});
        script.push_back({{"cmd", "advance"}, {"ms", 800}});
    }
    // Time for the win to be settled after the last pair, before the board is asked for its
    // status.
    script.push_back({{"cmd", "advance"}, {"ms", 2000}});
    script.push_back({{"cmd", "board"}});
    {
        // The block closes the stream at its end, so the script is complete on disk before the
        // program is started to read it.
        std::ofstream out(elsewhere / "script.jsonl");
        for (const json& c : script) {
            out << c.dump() << "\n";
        }
    }
    // Relative paths only, from a folder that is neither the build nor the source tree.
    const ShellRun r = Shell("cd " + Quote(elsewhere) + " && " + Quote(Program()) +
                             " --headless --data-dir data --script script.jsonl 2>log.txt");
    std::istringstream lines(r.out);
    json lastMove;
    json board;
    for (std::string line; std::getline(lines, line);) {
        // With exceptions switched off, a line that is not JSON comes back as discarded and is
        // passed over.
        const json a = json::parse(line, nullptr, false);
        if (a.is_discarded()) {
            continue;
        }
        if (a.value("cmd", "") == "move" && a.value("ok", false)) {
            // Each successful move replaces the one before, so the tile count checked below is the
            // one after the last pair.
            lastMove = a;
        }
        if (a.value("cmd", "") == "board") {
            board = a;
        }
    }
    ASSERT_FALSE(lastMove.is_null()) << r.out;
    EXPECT_EQ(lastMove["tiles"], 0) << "every pair was linked";
    EXPECT_EQ(board["level"], 1);
    EXPECT_EQ(board["status"], 3) << "the level was won";
    const std::string log = ReadAll(elsewhere / "log.txt");
    // Normalised, since the path is compared as text with the one in the log, which holds the
    // program's standard error.
    const std::string assets = Assets().lexically_normal().string();
    EXPECT_NE(log.find("assets in " + assets), std::string::npos) << log;
}

}  // namespace
