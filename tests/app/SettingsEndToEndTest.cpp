// The pause, settings, language and exit windows through the real program, headless, by taps.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// A script whose commands are numbered: At(id) is the answer of the command with that id.
class Script {
  public:
    int Add(json command) {
        command["id"] = ++last_;
        lines_.push_back(std::move(command));
        return last_;
    }
    void Advance(int ms) { Add({{"cmd", "advance"}, {"ms", ms}}); }
    int Tap(const std::string& path) { return Add({{"cmd", "tap"}, {"path", path}}); }
    int Do(const std::string& cmd) { return Add({{"cmd", cmd}}); }

    testsupport::HeadlessSession Run(const testsupport::TempDir& dir, const std::string& dataDir,
                                     const std::string& args = {}) const {
        const std::string file = dir.File("script.jsonl");
        std::ofstream out(file);
        for (const json& line : lines_) {
            out << line.dump() << "\n";
        }
        out.close();
        return testsupport::RunHeadless(file, dataDir, "--config native.network=online " + args);
    }

  private:
    std::vector<json> lines_;
    int last_ = 0;
};

// Presets, the home screen, and time for it to settle.
void Home(Script& s, json presets = json::object()) {
    presets["IsGuide"] = 1;
    s.Add({{"cmd", "preset"}, {"values", presets}});
    s.Add({{"cmd", "seed"}, {"value", 7}, {"generator", "both"}});
    s.Advance(2000);
}

void ExpectOk(const testsupport::HeadlessSession& run, std::initializer_list<int> ids) {
    for (const int id : ids) {
        EXPECT_EQ(run.Answer(id).value("ok", false), true) << id << ": " << run.Answer(id).dump();
    }
}

json BigBanner(const json& ads) {
    return ads["slots"]["banner_big"];
}

std::vector<std::string> WindowNames(const json& windows, bool visibleOnly = true) {
    std::vector<std::string> names;
    for (const json& w : windows["windows"]) {
        if (!visibleOnly || w["visible"].get<bool>()) {
            names.push_back(w["name"]);
        }
    }
    return names;
}

}  // namespace

// Pausing stops the level clock under the pause window with the big banner; continuing closes
// both and the clock runs again from the next touch of a tile, losing no time meanwhile.
TEST(SettingsEndToEnd, PauseAndContinue) {
    testsupport::TempDir dir("pause-continue");
    Script s;
    Home(s, {{"LLKMaxNum", 2}});
    s.Tap("MainWnd/LoginBtn");
    s.Advance(2000);
    const int firstMove = s.Do("move");
    s.Advance(3000);
    const int running = s.Do("board");
    const int pause = s.Tap("GameWnd/pauseBtn");
    s.Advance(3000);
    const int paused = s.Do("board");
    const int adsOpen = s.Do("ads");
    const int resume = s.Tap("PauseWnd/continueBtn");
    s.Advance(1000);
    const int windowsAfter = s.Do("windows");
    const int adsAfter = s.Do("ads");
    s.Advance(5000);
    const int waited = s.Do("board");
    const int nextMove = s.Do("move");
    s.Advance(3000);
    const int again = s.Do("board");
    const auto run = s.Run(dir, dir.File("data"));

    ExpectOk(run, {firstMove, pause, resume, nextMove});
    EXPECT_EQ(run.Answer(running)["status"], 1);
    const json& stopped = run.Answer(paused);
    EXPECT_EQ(stopped["status"], 2);
    EXPECT_EQ(BigBanner(run.Answer(adsOpen))["on_screen"], true) << run.Answer(adsOpen).dump();

    EXPECT_EQ(WindowNames(run.Answer(windowsAfter)), (std::vector<std::string>{"GameWnd"}));
    EXPECT_EQ(BigBanner(run.Answer(adsAfter))["on_screen"], false);
    EXPECT_EQ(BigBanner(run.Answer(adsAfter))["need_open"], false);
    // Closing the window does not start the clock: five seconds later no time has gone.
    EXPECT_EQ(run.Answer(waited)["status"], 2);
    EXPECT_EQ(run.Answer(waited)["time_left"], stopped["time_left"]);
    // The next touch does.
    EXPECT_EQ(run.Answer(again)["status"], 1);
    EXPECT_LT(run.Answer(again)["time_left"].get<int>(), stopped["time_left"].get<int>());
}

// Home leaves the level for the home screen and restart deals the level again, each half a
// second after the pause window began to close.
TEST(SettingsEndToEnd, HomeAndRestartFromPause) {
    testsupport::TempDir dir("pause-leave");
    Script s;
    Home(s, {{"LLKMaxNum", 4}});
    s.Tap("MainWnd/LoginBtn");
    s.Advance(2000);
    s.Do("move");
    s.Advance(2000);
    const int before = s.Do("board");
    s.Tap("GameWnd/pauseBtn");
    s.Advance(1000);
    const int restart = s.Tap("PauseWnd/restarBtn");
    s.Advance(300);
    const int early = s.Do("board");
    s.Advance(3000);
    const int dealt = s.Do("board");
    s.Tap("GameWnd/pauseBtn");
    s.Advance(1000);
    const int home = s.Tap("PauseWnd/homeBtn");
    s.Advance(300);
    const int soon = s.Do("windows");
    s.Advance(1000);
    const int later = s.Do("windows");
    const int adsHome = s.Do("ads");
    const auto run = s.Run(dir, dir.File("data"));

    ExpectOk(run, {restart, home});
    const int tiles = run.Answer(before)["tiles"];
    EXPECT_EQ(run.Answer(early)["tiles"], tiles) << "not yet: the window is closing";
    EXPECT_EQ(run.Answer(dealt)["level"], 4);
    EXPECT_GT(run.Answer(dealt)["tiles"].get<int>(), tiles) << "a full board again";
    EXPECT_EQ(run.Answer(dealt)["status"], 0) << "the clock waits for the first touch";
    EXPECT_EQ(WindowNames(run.Answer(soon)), (std::vector<std::string>{"GameWnd"}));
    EXPECT_EQ(WindowNames(run.Answer(later)), (std::vector<std::string>{"MainWnd"}));
    EXPECT_EQ(BigBanner(run.Answer(adsHome))["on_screen"], false);
}

// The sound switches of both windows are stored and shown, and stay after a restart.
TEST(SettingsEndToEnd, SoundSwitchesAreStoredFromEitherWindow) {
    testsupport::TempDir dir("switches");
    const std::string data = dir.File("data");
    Script first;
    Home(first, {{"LLKMaxNum", 2}});
    first.Tap("MainWnd/SettingBtn");
    first.Advance(1000);
    const int sound = first.Tap("SettingWnd/SoundBtn");
    const int soundShown = first.Add({{"cmd", "object"}, {"path", "SettingWnd/SoundBtn"}});
    const int afterSettings = first.Do("wallet");
    first.Tap("SettingWnd/close_btn");
    first.Advance(1000);
    first.Tap("MainWnd/LoginBtn");
    first.Advance(2000);
    first.Tap("GameWnd/pauseBtn");
    first.Advance(1000);
    const int shownInPause = first.Add({{"cmd", "object"}, {"path", "PauseWnd/SoundBtn"}});
    const int music = first.Tap("PauseWnd/MusicBtn");
    const int afterPause = first.Do("wallet");
    const int stored = first.Add({{"cmd", "prefs"}, {"int", {"MyDataSound", "MyDataMusic"}}});
    first.Do("quit");
    const auto one = first.Run(dir, data);
    ExpectOk(one, {sound, music});
    EXPECT_EQ(one.Answer(afterSettings)["switches"], (json{{"sound", false}, {"music", true}}));
    EXPECT_EQ(one.Answer(soundShown)["object"]["selected"], true) << "selected means off";
    EXPECT_EQ(one.Answer(shownInPause)["object"]["selected"], true);
    EXPECT_EQ(one.Answer(afterPause)["switches"], (json{{"sound", false}, {"music", false}}));
    EXPECT_EQ(one.Answer(stored)["values"], (json{{"MyDataSound", 0}, {"MyDataMusic", 0}}));

    Script second;
    second.Advance(2000);
    const int kept = second.Do("wallet");
    second.Tap("MainWnd/SettingBtn");
    second.Advance(1000);
    const int shown = second.Add({{"cmd", "object"}, {"path", "SettingWnd/MusicBtn"}});
    const int on = second.Tap("SettingWnd/MusicBtn");
    const int turnedOn = second.Do("wallet");
    const auto two = second.Run(dir, data);
    ExpectOk(two, {on});
    EXPECT_EQ(two.Answer(kept)["switches"], (json{{"sound", false}, {"music", false}}));
    EXPECT_EQ(two.Answer(shown)["object"]["selected"], true);
    EXPECT_EQ(two.Answer(turnedOn)["switches"], (json{{"sound", false}, {"music", true}}));
}

// A language chosen in the language window re-labels the windows open under it at once, the
// settings caption names it when the language window has closed, and it stays after a restart.
TEST(SettingsEndToEnd, ALanguageChosenRelabelsEveryOpenWindowAndStays) {
    testsupport::TempDir dir("language");
    const std::string data = dir.File("data");
    Script first;
    Home(first, {{"LLKMaxNum", 5}});
    // The board screen exists (hidden) while the home screen and the settings are on top.
    first.Tap("MainWnd/LoginBtn");
    first.Advance(2000);
    first.Tap("GameWnd/pauseBtn");
    first.Advance(1000);
    first.Tap("PauseWnd/homeBtn");
    first.Advance(1500);
    first.Tap("MainWnd/SettingBtn");
    first.Advance(1000);
    first.Tap("SettingWnd/lgeBtn");
    first.Advance(1000);
    const int choose = first.Tap("LanguageWnd/panel/6");
    const int play = first.Add({{"cmd", "object"}, {"path", "MainWnd/LoginBtn"}});
    const int caption = first.Add({{"cmd", "object"}, {"path", "GameWnd/title"}});
    const int listTitle = first.Add({{"cmd", "object"}, {"path", "LanguageWnd/listPanel/title"}});
    const int chosen = first.Add({{"cmd", "object"}, {"path", "LanguageWnd/panel/6"}});
    const int other = first.Add({{"cmd", "object"}, {"path", "LanguageWnd/panel/0"}});
    first.Tap("LanguageWnd/close_btn");
    first.Advance(1500);
    const int named = first.Add({{"cmd", "object"}, {"path", "SettingWnd/lgeBtn/desc"}});
    const int log = first.Do("log");
    first.Do("quit");
    const auto one = first.Run(dir, data);
    ExpectOk(one, {choose});
    EXPECT_EQ(one.Answer(play)["object"]["text"], "プレイ");
    EXPECT_EQ(one.Answer(caption)["object"]["text"], "レベル-5");
    EXPECT_EQ(one.Answer(listTitle)["object"]["text"], "言語");
    EXPECT_EQ(one.Answer(chosen)["object"]["selected"], true);
    EXPECT_EQ(one.Answer(other)["object"]["selected"], false);
    EXPECT_EQ(one.Answer(named)["object"]["text"], "日本語");
    for (const json& e : one.Answer(log)["entries"]) {
        EXPECT_NE(e["type"], "Error") << e.dump();
    }

    Script second;
    second.Advance(2000);
    const int kept = second.Do("wallet");
    const int label = second.Add({{"cmd", "object"}, {"path", "MainWnd/LoginBtn"}});
    const auto two = second.Run(dir, data);
    EXPECT_EQ(two.Answer(kept)["language"], "Japanese");
    EXPECT_EQ(two.Answer(label)["object"]["text"], "プレイ");
}

// Feedback opens a mail to the configured support address, the privacy button the configured
// page, and share copies the localised text: each reaches the desktop's native side.
TEST(SettingsEndToEnd, FeedbackPrivacyAndShareReachTheDesktop) {
    testsupport::TempDir dir("settings-desktop");
    Script s;
    Home(s, {{"LLKMaxNum", 2}, {"lge", "French"}});
    s.Tap("MainWnd/SettingBtn");
    s.Advance(1000);
    const int mail = s.Tap("SettingWnd/emailBtn");
    const int privacy = s.Tap("SettingWnd/ysqBtn");
    s.Tap("SettingWnd/close_btn");
    s.Advance(1000);
    s.Tap("MainWnd/LoginBtn");
    s.Advance(2000);
    s.Tap("GameWnd/pauseBtn");
    s.Advance(1000);
    const int share = s.Tap("PauseWnd/shareBtn");
    const int desktop = s.Do("desktop");
    const auto run = s.Run(dir, dir.File("data"),
                           "--config support.email=help@mail.example --config "
                           "privacy.url=https://pages.example/p");
    ExpectOk(run, {mail, privacy, share});
    const json& d = run.Answer(desktop);
    ASSERT_EQ(d["urls"].size(), 2u) << d.dump();
    const std::string link = d["urls"][0];
    EXPECT_EQ(link.rfind("mailto:help@mail.example?subject=", 0), 0u) << link;
    // Five empty lines above the separator, the product name under it.
    EXPECT_NE(link.find("&body=%0A%0A%0A%0A%0A---------------------------------------------------"
                        "%0APelmora%0A"),
              std::string::npos)
        << link;
    EXPECT_EQ(d["urls"][1], "https://pages.example/p");
    EXPECT_EQ(d["clipboard"], "Il paraît que seuls les génies au QI de 130 passent ce niveau !")
        << "the French share text";
}

// Quitting from the exit window ends the program after that tap; closing it keeps the game
// and takes the big banner away.
TEST(SettingsEndToEnd, ExitQuitsOrStays) {
    testsupport::TempDir dir("exit");
    Script s;
    Home(s);
    s.Tap("MainWnd/exitBtn");
    s.Advance(3000);
    const int open = s.Do("ads");
    const int stay = s.Tap("ExitWnd/cancelBtn");
    s.Advance(1000);
    const int stayed = s.Do("windows");
    const int closed = s.Do("ads");
    s.Tap("MainWnd/exitBtn");
    s.Advance(1000);
    const int quit = s.Tap("ExitWnd/OkBtn");
    const int after = s.Do("windows");
    const auto run = s.Run(dir, dir.File("data"));
    ExpectOk(run, {stay, quit});
    EXPECT_EQ(BigBanner(run.Answer(open))["on_screen"], true);
    EXPECT_EQ(WindowNames(run.Answer(stayed)), (std::vector<std::string>{"MainWnd"}));
    EXPECT_EQ(BigBanner(run.Answer(closed))["on_screen"], false);
    EXPECT_TRUE(run.Answer(after).is_null()) << "nothing is read after the quit";
    EXPECT_EQ(run.status, 0);
}

// A stored language the game does not know is one error at start; the game shows English and
// the language window marks it, and a choice there replaces the damaged value.
TEST(SettingsEndToEnd, AnUnknownStoredLanguageFallsBackToEnglish) {
    testsupport::TempDir dir("language-unknown");
    Script s;
    Home(s, {{"lge", "Klingon"}});
    const int log = s.Do("log");
    const int label = s.Add({{"cmd", "object"}, {"path", "MainWnd/LoginBtn"}});
    s.Tap("MainWnd/SettingBtn");
    s.Advance(1000);
    s.Tap("SettingWnd/lgeBtn");
    s.Advance(1000);
    const int marked = s.Add({{"cmd", "object"}, {"path", "LanguageWnd/panel/0"}});
    const int choose = s.Tap("LanguageWnd/panel/4");
    const int stored = s.Add({{"cmd", "prefs"}, {"string", {"lge"}}});
    const auto run = s.Run(dir, dir.File("data"));
    int errors = 0;
    for (const json& e : run.Answer(log)["entries"]) {
        if (e["type"] == "Error") {
            ++errors;
            EXPECT_NE(e["text"].get<std::string>().find("Klingon"), std::string::npos) << e;
        }
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(run.Answer(label)["object"]["text"], "PLAY");
    EXPECT_EQ(run.Answer(marked)["object"]["selected"], true);
    ExpectOk(run, {choose});
    EXPECT_EQ(run.Answer(stored)["values"], (json{{"lge", "French"}}));
}
