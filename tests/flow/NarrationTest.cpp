/*
 * Checks, one language at a time, that the texts of a button's children are joined with that
 * language's list separator, and that a sentence with numbered places comes out in the language
 * set in AppParam.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/Narration.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GTextField.h"
#include "services/AppParam.h"

namespace {

struct LanguageScope {
    // Initialised before the constructor's body runs, so it holds the language from before the
    // switch, which the destructor puts back.
    std::string before = AppParam::Lge();
    explicit LanguageScope(const std::string& language) { AppParam::Lge(language); }
    ~LanguageScope() { AppParam::Lge(before); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

}  // namespace

// The parts a button shows are said apart the way each language writes a list, and the result
// is one sentence.
TEST(Narration, PartsAreSeparatedAsTheLanguageWritesThem) {
    const struct {
        const char* language;
        const char* parts;
        const char* won;
    } cases[] = {
        {"English", "A, B", "You won level 2, 3 stars"},
        {"Arabic", "A، B", "لقد فزت بالمستوى 2، النجوم: 3"},
        {"ChineseSimplified", "A，B", "你赢了第2关，3颗星"},
        {"Japanese", "A、B", "レベル2クリア、星3個"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const LanguageScope scope(c.language);
        ui::GButton button;
        for (const char* text : {"A", "B"}) {
            auto field = std::make_unique<ui::GTextField>();
            field->text(text);
            button.AddChild(std::move(field));
        }
        EXPECT_EQ(narration::ButtonWords(button), c.parts);
        // The Chinese text is passed whatever the language: under English, {0} as 2 and {1} as 3
        // give "You won level 2, 3 stars".
        EXPECT_EQ(narration::Words("你赢了第{0}关，{1}颗星", {"2", "3"}), c.won);
    }
}
