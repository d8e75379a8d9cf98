#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "app/ProcessState.h"
#include "foundation/Language.h"
#include "foundation/PictureNameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

// U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069, as UTF-8.
bool HasDirectionMark(const std::string& text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        if (static_cast<unsigned char>(text[i]) != 0xE2) {
            continue;
        }
        if ((b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE))) ||
            (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9)) {
            return true;
        }
    }
    return false;
}

class PictureNames : public ::testing::Test {
  protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

}  // namespace

// Every tile picture of the package has a row that loads without a complaint, with a name in each
// of the ten languages that reads as words (no cell left empty, no control or direction mark, no
// column shifted into another language's place); the table names no picture the package lacks.
TEST_F(PictureNames, EveryPictureOfEverySetHasANameInTenLanguages) {
    engine::LogCapture log;
    const auto package = engine::Resources::LoadText("ui/Game/package.json");
    ASSERT_NE(package, nullptr);
    const std::regex item(R"((\d+)_(\d+))");
    std::set<int> keys;
    const nlohmann::json items = nlohmann::json::parse(*package);
    for (const auto& image : items["images"]) {
        std::smatch m;
        const std::string name = image.value("name", "");
        if (!image.contains("emoji") || !std::regex_match(name, m, item)) {
            continue;
        }
        const int set = std::stoi(m[1]);
        const int picture = std::stoi(m[2]);
        keys.insert(PictureNameManager::KeyOf(set, picture));
        std::set<std::string> distinct;
        for (const std::string& language : Language::Names()) {
            const std::string text = PictureNameManager::Name(set, picture, language);
            EXPECT_FALSE(text.empty()) << name << " in " << language;
            EXPECT_EQ(text.find_first_of("\t\n\r"), std::string::npos) << name;
            EXPECT_FALSE(HasDirectionMark(text)) << name << " in " << language;
            distinct.insert(text);
        }
        // Latin, Cyrillic, Arabic and CJK scripts cannot all spell a name alike.
        EXPECT_GE(distinct.size(), 4u) << name;
    }
    EXPECT_EQ(keys.size(), 23u * 21u);
    EXPECT_EQ(PictureNameManager::GetDatas().size(), keys.size());
    for (const Language* row : PictureNameManager::GetDatas()) {
        EXPECT_TRUE(keys.count(row->ID)) << "row " << row->ID << " names no picture";
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    // Spot checks against the pictures' emoji.
    EXPECT_EQ(PictureNameManager::Name(0, 0, "English"), "dog face");
    EXPECT_EQ(PictureNameManager::Name(6, 8, "Japanese"), "クラゲ");
    EXPECT_EQ(PictureNameManager::Name(1, 0, "French"), "pomme rouge");
    EXPECT_EQ(PictureNameManager::Name(23, 0, "English"), "");
    EXPECT_EQ(PictureNameManager::Name(0, 100, "English"), "");
}
