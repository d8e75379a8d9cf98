// Window titles read alike in every language: capitals where the script has them, and the title
// of a window names what the button that opens it named.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/LgeLib.h"
#include "platform/sdk/GamesScreens.h"

namespace {

using nlohmann::json;

// These names are used unchanged as gear page keys, as keys into LgeLib and as arguments of
// SetLanguage. In TextOf a name with no matching page raises no error: it gets the child's own
// text.
const std::array<const char*, 10> kLanguages = {
    "English", "ChineseSimplified", "ChineseTraditional", "Russian",
    "French",  "Spanish",           "Japanese",           "Arabic",
    "Korean",  "Portuguese"};

// Reads the design from the source assets afresh on each call. A missing or malformed file makes
// the parse throw, which fails the running test.
json Component(const std::string& name) {
    std::ifstream in(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Game/components/" + name + ".json");
    return json::parse(in);
}

// The text of a child of a component in a language: its language gear's page, or its own text.
std::string TextOf(const std::string& component, const std::string& child,
                   const std::string& language) {
    // Held in a named variable because the loop below walks references into it. Only direct
    // children are searched, and the first with the name wins.
    const json designed = Component(component);
    for (const json& c : designed["children"]) {
        if (c.value("name", "") != child) {
            continue;
        }
        const std::string own = c.contains("text") ? c.value("text", "") : c.value("title", "");
        // Each level defaults to an empty object, so a child without a text gear falls through to
        // its own text.
        const json pages = c.value("gears", json::object())
                               .value("text", json::object())
                               .value("pages", json::object());
        return pages.value(language, own);
    }
    // ADD_FAILURE records the failure without stopping, so the caller goes on with an empty
    // string.
    ADD_FAILURE() << component << " has no " << child;
    return {};
}

std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For é (C3 A9) that leaves 3, and the loop makes it 3 << 6 | 0x29 = 0xE9.
        char32_t cp = n == 1 ? b : b & (0x7F >> n);
        // The bound on i + k keeps a sequence cut off at the end from reading past the string.
        for (int k = 1; k < n && i + k < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// Capitals of the Latin and Cyrillic letters the ten languages use; other scripts have none.
char32_t Upper(char32_t c) {
    // 0xF7 is the division sign, not a letter. 0xFF is left out because its capital does not lie
    // 0x20 below it.
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ||
        (c >= 0x430 && c <= 0x44F)) {
        return c - 0x20;
    }
    // This Cyrillic block sits 0x50 above its capitals: ё, 0x451, becomes Ё, 0x401.
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    return c;
}

std::vector<char32_t> UpperAll(const std::string& s) {
    std::vector<char32_t> out = Decode(s);
    for (char32_t& c : out) {
        c = Upper(c);
    }
    return out;
}

struct Title {
    const char* window;
    const char* child;
};

}  // namespace

TEST(WindowTitles, EveryTitleIsInCapitalsInEveryLanguage) {
    const std::vector<Title> designed = {
        {"BomTipWnd", "titleLab"}, {"ContinueWnd", "title"},     {"ExitWnd", "topPanel"},
        {"GoodWnd", "titleLab"},   {"LanguageWnd", "listPanel"}, {"OnlineRewradWnd", "titleLab"},
        {"PauseWnd", "topPanel"},  {"SettingWnd", "panel"},      {"ShopWnd", "titleLab"},
        {"TipsWnd", "titleLab"},   {"ThemeWnd", "panel"},        {"UnlockWnd", "panel"},
    };
    for (const char* language : kLanguages) {
        std::vector<std::pair<std::string, std::string>> titles;
        for (const Title& t : designed) {
            titles.emplace_back(std::string(t.window) + "/" + t.child,
                                TextOf(t.window, t.child, language));
        }
        titles.emplace_back("TaskWnd", LgeLib::Task[language]);
        titles.emplace_back("HandleUnlockWnd", LgeLib::UnlockTips[language]);
        // Must precede the two Text calls, which take no language of their own.
        sdk::GamesScreens::SetLanguage(language);
        titles.emplace_back("GamesLeaderboard", sdk::GamesScreens::Text("title_board"));
        titles.emplace_back("GamesAchievements", sdk::GamesScreens::Text("title_achievements"));
        for (const auto& [where, text] : titles) {
            // An empty text would pass the capitals check below, being equal to its own upper
            // case.
            EXPECT_FALSE(text.empty()) << where << " " << language;
            EXPECT_EQ(Decode(text), UpperAll(text)) << where << " in " << language << ": " << text;
        }
    }
    // The language outlives the test, so it is put back for whatever runs next in the process.
    sdk::GamesScreens::SetLanguage("English");
}

TEST(WindowTitles, AWindowsTitleNamesWhatItsButtonNamed) {
    for (const char* language : kLanguages) {
        sdk::GamesScreens::SetLanguage(language);
        const std::vector<std::pair<std::string, std::string>> pairs = {
            {TextOf("MainWnd", "taskBtn", language), LgeLib::Task[language]},
            {TextOf("GameOverWnd", "starBtn", language), LgeLib::Task[language]},
            {TextOf("MainWnd", "phbBtn", language), sdk::GamesScreens::Text("title_board")},
            {TextOf("PauseWnd", "phbBtn", language), sdk::GamesScreens::Text("title_board")},
            {TextOf("MainWnd", "imgBtn", language), TextOf("ThemeWnd", "panel", language)},
        };
        for (const auto& [button, title] : pairs) {
            // Only the button's text is raised. "Tasks" on a button matches the title "TASKS" but
            // not "Tasks", so a title not in capitals fails here too.
            EXPECT_EQ(UpperAll(button), Decode(title))
                << language << ": " << button << " opens " << title;
        }
    }
    sdk::GamesScreens::SetLanguage("English");
}
