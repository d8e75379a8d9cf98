// Speech through the real program, headless: what it says as the player moves through the
// settings window and the board, the clock's warning and the result, in the interface language,
// read back with the automation's spoken command.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/LiveGame.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testsupport::Cmd;

class Game : public testsupport::HomeGame {
  public:
    using HomeGame::HomeGame;

    // The texts said since the last call, each checked to be in `language`.
    std::vector<std::string> Spoken(const std::string& language = "en") {
        const json a = Send(Cmd("spoken"));
        EXPECT_EQ(a.value("voice", ""), "none") << "a headless run says nothing aloud";
        std::vector<std::string> texts;
        for (const json& u : a["spoken"]) {
            EXPECT_EQ(u["language"], language) << u.dump();
            texts.push_back(u["text"].get<std::string>());
        }
        return texts;
    }
};

bool Has(const std::vector<std::string>& said, const std::string& text) {
    return std::find(said.begin(), said.end(), text) != said.end();
}

std::string Joined(const std::vector<std::string>& said) {
    std::string all;
    for (const std::string& s : said) {
        all += "[" + s + "] ";
    }
    return all;
}

}  // namespace

// Off by default: the same moves say nothing. Turned on from its row, it says so, then the button
// the focus moves to, with the value it shows, and the page's title as it turns.
TEST(SpeechEndToEnd, SettingsPageTurnsItOnAndItSaysTheFocus) {
    testsupport::TempDir dir("speech-page");
    Game g(dir.File("data"));
    EXPECT_EQ(g.Send(Cmd("access")).value("speech", true), false);
    g.Tap("MainWnd/SettingBtn");
    g.Advance(1200);
    g.Key("down");
    g.Key("down");
    g.Tap("SettingWnd/accessBtn");
    g.Advance(300);
    g.Tap("SettingWnd/moreBtn");
    g.Advance(300);
    EXPECT_TRUE(g.Spoken().empty());

    g.Tap("SettingWnd/speechBtn");
    EXPECT_EQ(g.Spoken(), (std::vector<std::string>{"Speech, On"}));
    EXPECT_EQ(g.Send(Cmd("access")).value("speech", false), true);
    g.Tap("SettingWnd/backBtn");
    g.Advance(300);
    EXPECT_EQ(g.Spoken(), (std::vector<std::string>{"ACCESSIBILITY"}));
    // The first key shows the ring on the first button in reading order, an icon that says what
    // it does; the next ones go down the rows, each with the value it shows.
    for (const char* key : {"down", "down", "down"}) {
        g.Key(key);
    }
    EXPECT_EQ(g.Spoken(),
              (std::vector<std::string>{"Back", "Reduced motion, Off", "Calmer clock, Off"}));
    // Accept changes the row's value, and the focus says the new one.
    g.Key("accept");
    EXPECT_EQ(g.Spoken(), (std::vector<std::string>{"Calmer clock, Half speed"}));
    g.Tap("SettingWnd/backBtn");
    g.Advance(300);
    EXPECT_EQ(g.Spoken(), (std::vector<std::string>{"SETTINGS"}));
    g.Tap("SettingWnd/close_btn");
    g.Advance(1200);
    g.Tap("MainWnd/SettingBtn");
    g.Advance(1200);
    EXPECT_EQ(g.Spoken(), (std::vector<std::string>{"SETTINGS"})) << "said again as it opens again";
}

// A window says its title as it opens, in the interface language with that language's tag.
TEST(SpeechEndToEnd, WindowTitlesInTheInterfaceLanguage) {
    const struct {
        const char* language;
        const char* tag;
        const char* title;
    } cases[] = {
        {"English", "en", "SETTINGS"}, {"Japanese", "ja", "設定"}, {"Arabic", "ar", "الإعدادات"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        testsupport::TempDir dir(std::string("speech-title-") + c.language);
        Game g(dir.File("data"), {{"AccessSpeech", 1}});
        g.Send({{"cmd", "language"}, {"value", c.language}});
        g.Spoken(c.tag);
        g.Tap("MainWnd/SettingBtn");
        g.Advance(1200);
        EXPECT_EQ(g.Spoken(c.tag), (std::vector<std::string>{c.title}));
    }
}

// On the board the cursor says each tile it moves to as its picture's name with its row and
// column; the clock says the seconds left once as it turns urgent; the result says how it ended.
TEST(SpeechEndToEnd, BoardTilesTheUrgentClockAndTheResult) {
    testsupport::TempDir dir("speech-board");
    Game g(dir.File("data"), {{"LLKMaxNum", 2}, {"AccessSpeech", 1}});
    g.Tap("MainWnd/LoginBtn");
    g.Advance(3000);
    EXPECT_TRUE(Has(g.Spoken(), "Level 2")) << "the board's title as it opens";

    // The picture each cell shows, as the board names it ("set_picture").
    const auto pictureAt = [&g](const json& cell) {
        const json board = g.Board();
        for (const json& c : board["cells"]) {
            if (c["x"] == cell["x"] && c["y"] == cell["y"]) {
                return c["picture"].get<std::string>();
            }
        }
        return std::string("none");
    };
    // This seed deals the home set: a bed and a shower come first.
    const std::vector<std::pair<std::string, std::string>> names = {{"15_1", "bed"},
                                                                    {"15_5", "shower"}};
    int named = 0;
    for (const char* key : {"right", "right", "down"}) {
        g.Key(key);
        const json cursor = g.Board()["cursor"];
        const std::vector<std::string> said = g.Spoken();
        ASSERT_EQ(said.size(), 1u) << key << ": " << Joined(said);
        const std::string where = ", row " + std::to_string(cursor["y"].get<int>()) + ", column " +
                                  std::to_string(cursor["x"].get<int>());
        ASSERT_GT(said[0].size(), where.size());
        EXPECT_EQ(said[0].substr(said[0].size() - where.size()), where) << said[0];
        const std::string picture = pictureAt(cursor);
        for (const auto& [item, name] : names) {
            if (picture == item) {
                EXPECT_EQ(said[0], name + where);
                ++named;
            }
        }
    }
    EXPECT_EQ(named, 3);

    // The clock starts at the first link; below a fifth of the level's time it is urgent.
    ASSERT_EQ(g.Send(Cmd("move")).value("ok", false), true);
    const int all = g.Board()["time_all"].get<int>();
    g.Advance(all * 4 / 5 + 500);
    const int left = g.Board()["time_left"].get<int>();
    std::vector<std::string> said = g.Spoken();
    const auto urgent = std::count_if(said.begin(), said.end(), [](const std::string& s) {
        return s.find("seconds left") != std::string::npos;
    });
    EXPECT_EQ(urgent, 1) << Joined(said);
    EXPECT_TRUE(Has(said, std::to_string(all / 5 / 1000) + " seconds left") ||
                Has(said, std::to_string(all / 5 / 1000 - 1) + " seconds left"))
        << Joined(said) << " with " << left << " ms left";

    for (int tries = 0; tries < 200 && g.Board()["tiles"].get<int>() > 0; ++tries) {
        if (!g.Send(Cmd("move")).value("ok", false)) {
            g.Advance(500);
        }
    }
    ASSERT_EQ(g.Board()["tiles"], 0);
    g.Spoken();
    g.Advance(6000);
    said = g.Spoken();
    const auto result = std::find_if(said.begin(), said.end(), [](const std::string& s) {
        return s.rfind("You won level 2, ", 0) == 0 && s.find(" stars") != std::string::npos;
    });
    EXPECT_NE(result, said.end()) << Joined(said);
    // The video's reward shows as "x120"; it is said as what the button does.
    for (int i = 0; i < 8; ++i) {
        g.Key("next");
    }
    said = g.Spoken();
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& s) {
        return s.rfind("Watch a video, ", 0) == 0 && s.find(" coins") != std::string::npos;
    })) << Joined(said);
}

// What shows only a symbol or a figure is said as words in the interface language: the coin
// button, a volume's "–" step with its row and value (and the new value once Accept takes it),
// and the board's "Lv-2" title as a level.
TEST(SpeechEndToEnd, SymbolsAndFiguresAreSaidAsWords) {
    const struct {
        const char* language;
        const char* tag;
        const char* coins;
        const char* softer;
        const char* stepped;
        const char* level;
    } cases[] = {
        {"English", "en", "0 coins, shop", "Music volume, softer, 100%",
         "Music volume, softer, 90%", "Level 2"},
        {"Japanese", "ja", "コイン0枚、ショップ", "音楽の音量、下げる、100%",
         "音楽の音量、下げる、90%", "レベル2"},
        {"Arabic", "ar", "العملات: 0، المتجر", "مستوى الموسيقى، أخفض، 100%",
         "مستوى الموسيقى، أخفض، 90%", "المستوى 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        testsupport::TempDir dir(std::string("speech-words-") + c.language);
        Game g(dir.File("data"), {{"LLKMaxNum", 2}, {"AccessSpeech", 1}});
        g.Send({{"cmd", "language"}, {"value", c.language}});
        g.Spoken(c.tag);
        std::vector<std::string> said;
        for (int i = 0; i < 8; ++i) {
            g.Key("next");
        }
        said = g.Spoken(c.tag);
        EXPECT_TRUE(Has(said, c.coins)) << Joined(said);

        g.Tap("MainWnd/SettingBtn");
        g.Advance(1200);
        g.Tap("SettingWnd/accessBtn");
        g.Advance(300);
        g.Tap("SettingWnd/moreBtn");
        g.Advance(300);
        g.Spoken(c.tag);
        bool reached = false;
        for (int i = 0; i < 12 && !reached; ++i) {
            g.Key("next");
            said = g.Spoken(c.tag);
            reached = said == std::vector<std::string>{c.softer};
        }
        ASSERT_TRUE(reached) << Joined(said);
        g.Key("accept");
        EXPECT_EQ(g.Spoken(c.tag), (std::vector<std::string>{c.stepped}));
        g.Tap("SettingWnd/close_btn");
        g.Advance(1200);

        g.Tap("MainWnd/LoginBtn");
        g.Advance(3000);
        said = g.Spoken(c.tag);
        EXPECT_TRUE(Has(said, c.level)) << Joined(said);
    }
}
