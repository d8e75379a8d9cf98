/*
 * Runs the program headless with scripted JSON commands and checks its start: splash, home screen,
 * first wallet, notch handling and the stored language. Each test makes its own temporary folder,
 * hands the whole script over at once and afterwards picks answers by the id given in the command.
 * Game time moves by the advance commands, so the place of a query in the script decides which
 * moment it sees. Two sessions on the same folder stand for a restart.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/LgeLib.h"
#include "support/HeadlessRun.h"
#include "support/TempDir.h"

// The game started as a player starts it, through the built program run headless.
namespace {

using Session = testsupport::HeadlessSession;

// Runs the whole script to its end before returning, so nothing can be decided from an answer
// halfway. Passing the same folder again lets a later session find what an earlier one saved.
Session RunGame(const testsupport::TempDir& dir, const std::vector<std::string>& lines,
                const std::string& args = {}) {
    return testsupport::RunScriptLines(dir, lines, args);
}

// The children of the root by name, with the top of each.
std::vector<std::pair<std::string, double>> Screens(const nlohmann::json& treeAnswer) {
    // Keeps the order of the children in the tree, which the comparisons rely on. The second value
    // is the y of the global position, so a screen pushed down by a notch of 88 gives 88.
    std::vector<std::pair<std::string, double>> out;
    for (const auto& c : treeAnswer.at("tree").at("children")) {
        // The ads lie on the root above the game; AdsEndToEndTest follows them.
        if (c["name"].get<std::string>().rfind("Ad", 0) != 0)
            out.emplace_back(c["name"].get<std::string>(), c["global"][1].get<double>());
    }
    return out;
}

// Hidden windows stay in the list with " hidden" added to the name, so one comparison covers which
// windows exist, their order and whether they show.
std::vector<std::string> WindowNames(const nlohmann::json& windowsAnswer) {
    std::vector<std::string> out;
    for (const auto& w : windowsAnswer.at("windows"))
        out.push_back(w["name"].get<std::string>() + (w["visible"].get<bool>() ? "" : " hidden"));
    return out;
}

using Screen = std::pair<std::string, double>;

}  // namespace

TEST(GameStart, TheSplashPlaysThenTheHomeScreenTakesOver) {
    const testsupport::TempDir dir("start");
    // The splash is queried after 32 ms and the home screen after 2532 ms. The tap comes after the
    // wallet query, so the wallet is seen before any play.
    const Session s = RunGame(dir, {
                                       R"({"cmd":"advance","ms":32})",
                                       R"({"cmd":"tree","depth":1,"id":1})",
                                       R"({"cmd":"windows","id":2})",
                                       R"({"cmd":"advance","ms":2500})",
                                       R"({"cmd":"tree","depth":1,"id":3})",
                                       R"({"cmd":"windows","id":4})",
                                       R"({"cmd":"wallet","id":5})",
                                       R"({"cmd":"tap","path":"MainWnd/LoginBtn","id":6})",
                                       R"({"cmd":"windows","id":7})",
                                       R"({"cmd":"log","id":8})",
                                   });
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(Screens(s.Answer(1)), (std::vector<Screen>{{"SplashWnd", 0}}));
    // The splash is on the root at this moment but is not counted among the windows.
    EXPECT_TRUE(WindowNames(s.Answer(2)).empty());
    EXPECT_EQ(Screens(s.Answer(3)), (std::vector<Screen>{{"MainWnd", 0}}));
    EXPECT_EQ(WindowNames(s.Answer(4)), std::vector<std::string>{"MainWnd"});
    EXPECT_EQ(s.Answer(4)["windows"][0]["closing"], false);
    const nlohmann::json wallet = s.Answer(5);
    EXPECT_EQ(wallet["coins"], 0);
    // The state of a folder with nothing saved yet: no coins, one of each tool, both switches on.
    EXPECT_EQ(wallet["tools"], (nlohmann::json{{"hint", 1}, {"shuffle", 1}, {"bomb", 1}}));
    EXPECT_EQ(wallet["switches"], (nlohmann::json{{"sound", true}, {"music", true}}));
    EXPECT_EQ(wallet["language"], "English");
    EXPECT_EQ(s.Answer(6)["ok"], true);
    // Playing hides the home screen, which stays for the return, and shows the board.
    EXPECT_EQ(WindowNames(s.Answer(7)), (std::vector<std::string>{"MainWnd hidden", "GameWnd"}));
    // A clean start and the opening of the board must log nothing; the dump shows the entries when
    // they do.
    EXPECT_EQ(s.Answer(8)["entries"], nlohmann::json::array()) << s.Answer(8).dump();
}

// The interface is built once: on the notch answer when it comes first, else 0.1 s after start
// without a notch.
TEST(GameStart, TheScreenIsBuiltOnceOnTheNotchAnswerOrAfterATenthOfASecond) {
    // One start-up setting with the splash position expected before and after the tenth of a
    // second.
    struct Case {
        const char* name;
        const char* args;
        // The splash at 64 ms and at 112 ms of game time (frames of 16 ms): absent is -1.
        double at64;
        // Also the top expected for the home screen, as the splash and the home screen use the
        // same offset.
        double at112;
    };
    // With frames of 16 ms, 64 ms is frame four and 112 ms is frame seven. The limit of 100 ms
    // falls between frame six (96 ms) and frame seven, so without an answer the splash is missing
    // at the first query and there at the second. With an answer, even a height of 0, it is there
    // at both.
    for (const Case c : {Case{"a notch of 88", "--config native.notch_height=88", 88, 88},
                         Case{"no notch", "--config native.notch_height=0", 0, 0},
                         Case{"no answer", "--config native.notch_height=-1", -1, 0}}) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir dir("screen");
        const Session s = RunGame(dir,
                                  {
                                      R"({"cmd":"advance","ms":64})",
                                      R"({"cmd":"tree","depth":1,"id":1})",
                                      R"({"cmd":"advance","ms":48})",
                                      R"({"cmd":"tree","depth":1,"id":2})",
                                      R"({"cmd":"advance","ms":2500})",
                                      R"({"cmd":"tree","depth":1,"id":3})",
                                  },
                                  c.args);
        ASSERT_EQ(s.status, 0);
        // A negative top stands for no screen at all, so the expected list is empty; otherwise it
        // holds the splash alone at that top.
        const auto expect = [](double top) {
            return top < 0 ? std::vector<Screen>{} : std::vector<Screen>{{"SplashWnd", top}};
        };
        EXPECT_EQ(Screens(s.Answer(1)), expect(c.at64));
        EXPECT_EQ(Screens(s.Answer(2)), expect(c.at112));
        // One home screen, placed with the notch known when the screen was built.
        EXPECT_EQ(Screens(s.Answer(3)), (std::vector<Screen>{{"MainWnd", c.at112}}));
    }
}

TEST(GameStart, TheChosenLanguageIsKeptAcrossARestart) {
    const testsupport::TempDir dir("language");
    // An accepted choice changes the label at once, and the refused name that follows must leave
    // French as the choice that the next session reads.
    const Session first = RunGame(dir, {
                                           R"({"cmd":"advance","ms":2500})",
                                           R"({"cmd":"language","value":"French","id":1})",
                                           R"({"cmd":"object","path":"MainWnd/MaxLabel","id":2})",
                                           R"({"cmd":"language","value":"Klingon","id":3})",
                                           R"({"cmd":"quit"})",
                                       });
    EXPECT_EQ(first.Answer(1)["language"], "French");
    // The label is the word for level in the chosen language followed by the level number, here 1.
    EXPECT_EQ(first.Answer(2)["object"]["text"], LgeLib::Lv["French"] + "1");
    EXPECT_EQ(first.Answer(3)["ok"], false);

    const Session second = RunGame(dir, {
                                            R"({"cmd":"advance","ms":2500})",
                                            R"({"cmd":"wallet","id":1})",
                                            R"({"cmd":"object","path":"MainWnd","id":2})",
                                            R"({"cmd":"object","path":"MainWnd/MaxLabel","id":3})",
                                        });
    EXPECT_EQ(second.Answer(1)["language"], "French");
    // The stored language has to reach the page of the window's controller as well as the texts
    // set from code.
    EXPECT_EQ(second.Answer(2)["object"]["controllers"]["language"], "French");
    EXPECT_EQ(second.Answer(3)["object"]["text"], LgeLib::Lv["French"] + "1");
}

TEST(GameStart, AStoredLanguageThatIsNoneIsOneErrorAndEnglish) {
    const testsupport::TempDir dir("badlge");
    // The preset comes before the first advance, so the bad value is already stored when the game
    // first asks for its language.
    const Session s = RunGame(dir, {
                                       R"({"cmd":"preset","values":{"lge":"Klingon"}})",
                                       R"({"cmd":"advance","ms":2500})",
                                       R"({"cmd":"wallet","id":1})",
                                       R"({"cmd":"log","id":2})",
                                   });
    EXPECT_EQ(s.Answer(1)["language"], "English");
    int errors = 0;
    const nlohmann::json& log = s.Answer(2);
    for (const auto& e : log["entries"])
        errors += e["type"] == "Error" &&
                  e["text"].get<std::string>().find("Klingon") != std::string::npos;
    EXPECT_EQ(errors, 1) << log.dump();
}
