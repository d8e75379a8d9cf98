/*
 * Checks the game's two sources of translated text: the texts coded in LgeLib and the rows that
 * LanguageManager reads from a table. The coded texts are compared language by language with the
 * English one, then a few exact rows, the fallback to English and the filling of placeholders are
 * tested. The table tests run first on the shipped table, then on a small one handed in through
 * LoadLocalTable's text provider.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <utility>
#include <vector>

#include "app/ProcessState.h"
#include "foundation/Language.h"
#include "foundation/LanguageManager.h"
#include "foundation/LgeLib.h"
#include "foundation/LoadLocalTable.h"

namespace {

// A multiset ignores order but keeps counts: a translation may put {1} before {0}, yet dropping
// one of two {0} makes the sets differ.
std::multiset<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{\d+\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
         it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

long LineBreaks(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

}  // namespace

TEST(LgeLib, EveryKeyHasTenNonEmptyTextsWithTheEnglishPlaceholdersAndLineBreaks) {
    const auto& all = LgeLib::All();
    ASSERT_EQ(all.size(), 60u);
    std::set<std::string> keys;
    for (const auto& [key, text] : all) {
        EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key;
        const std::string& english = text->Texts()[0];
        for (std::size_t i = 0; i < Language::Names().size(); ++i) {
            const std::string& name = Language::Names()[i];
            const std::string& t = (*text)[name];
            // Compares addresses, not contents: lookup by name must return the very string at the
            // same index, so Texts() has to keep the order of Language::Names(), with English at
            // 0.
            EXPECT_EQ(&t, &text->Texts()[i]);
            EXPECT_FALSE(t.empty()) << key << " " << name;
            EXPECT_EQ(Placeholders(t), Placeholders(english)) << key << " " << name;
            EXPECT_EQ(LineBreaks(t), LineBreaks(english)) << key << " " << name;
            // A text whose English has no lowercase letter, such as one made only of digits and
            // placeholders, may be the same in every language.
            if (i > 0 && key != "Lge" &&
                english.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
                // Loan words may match English in the Latin-script languages only.
                const bool latinScript =
                    name == "French" || name == "Spanish" || name == "Portuguese";
                if (!latinScript) {
                    EXPECT_NE(t, english) << key << " " << name << " left untranslated";
                }
            }
        }
    }
}

TEST(LgeLib, TheGivenRowsStandAsTheyAre) {
    // The level prefix says "level" in every language (Russian and Arabic once said "points").
    const std::vector<std::pair<const char*, const char*>> level = {
        {"English", "Lv-"},       {"ChineseSimplified", "关卡-"}, {"ChineseTraditional", "關卡-"},
        {"Russian", "Ур. "},      {"French", "Niveau-"},          {"Spanish", "Nivel-"},
        {"Japanese", "レベル-"},  {"Arabic", "مستوى "},           {"Korean", "레벨-"},
        {"Portuguese", "Nível-"},
    };
    for (const auto& [language, prefix] : level) {
        // The match is exact, so the trailing space in the Russian and Arabic prefixes counts.
        EXPECT_EQ(LgeLib::Lv[language], prefix) << language;
    }
    EXPECT_EQ(LgeLib::Lge["Spanish"], "Español");
    EXPECT_EQ(LgeLib::Lge["ChineseTraditional"], "繁體中文");
    EXPECT_EQ(LgeLib::UnlockDesc["Korean"], "잠금 해제하기 위해 {0} 코인을 사용 하시겠습니까?");
    EXPECT_EQ(LgeLib::Format(LgeLib::UnlockDesc["French"], {"500"}),
              "Êtes-vous sûr de consommer 500 pièces pour déverrouiller?");
}

TEST(LgeLib, UnknownLanguageGivesEnglishAndFormatFillsPlaceholders) {
    EXPECT_EQ(LgeLib::Claim["German"], "Claim");
    EXPECT_EQ(LgeLib::Claim[""], "Claim");
    EXPECT_EQ(LgeLib::Format(LgeLib::ScoreContext["English"], {" ", "12"}),
              "The next game starts at 12!");
    // {1} and {0} take b and a, {2} has no argument and stays as written, and the doubled braces
    // turn into a literal {0} that is not filled.
    EXPECT_EQ(LgeLib::Format("{1}{0}{2} {{0}}", {"a", "b"}), "ba{2} {0}");
}

class LanguageTable : public ::testing::Test {
  protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override {
        // Takes out a provider set by a test, so that its small table does not feed the tests that
        // follow.
        LoadLocalTable::SetTextProvider({});
        ResetProcessState();
    }
};

TEST_F(LanguageTable, ShippedTableHoldsEveryAchievementNameInAllLanguages) {
    const char* names[] = {"扬帆起航", "超人",     "时光旅行", "图鉴大师", "大富翁",
                           "有如神助", "轰炸机",   "取巧之路", "终结者",   "广告之王",
                           "成长之路", "天生高手", "复仇者",   "开拓者"};
    for (const char* name : names) {
        const Language* row = LanguageManager::GetSingleDataForChina(name);
        ASSERT_NE(row, nullptr) << name;
        // Both lookups must lead to the same row object, not to equal copies.
        EXPECT_EQ(LanguageManager::GetSingleData(row->ID), row);
        for (const std::string& language : Language::Names()) {
            // Item answers in English for a language it does not know, so Column is checked first;
            // otherwise that fallback could pass for a translation.
            ASSERT_TRUE(row->Column(language).has_value()) << name << " " << language;
            EXPECT_FALSE(row->Item(language).empty()) << name << " " << language;
        }
    }
    EXPECT_EQ(LanguageManager::GetSingleDataForChina("没有这一行"), nullptr);
}

TEST_F(LanguageTable, ItemFallsBackToEnglishAndChinaLookupTakesTheFirstRow) {
    LoadLocalTable::SetTextProvider([](const std::string&) -> std::optional<std::string> {
        // A title line comes before the header, and cells are split by tabs. Both rows share one
        // Chinese name, and the second ends before its French cell.
        return "titles\nID\tEnglish\tChineseSimplified\tGerman\tFrench\n"
               "1\tfirst\t同\tErste\tpremier\n"
               "2\tsecond\t同\tZweite\n";
    });
    const Language* row = LanguageManager::GetSingleDataForChina("同");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ID, 1);
    // German has a column here but still reads as English, so having the column is not enough for
    // Item to use it.
    EXPECT_EQ(row->Item("German"), "first");
    EXPECT_EQ(row->Item("English"), "first");
    EXPECT_EQ(row->Item("French"), "premier");
    // A known language with no cell in the row gives an empty text, not the English "second".
    EXPECT_EQ(LanguageManager::GetSingleData(2)->Item("French"), "");
}
