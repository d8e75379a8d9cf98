// The root's text scale (the player's larger text) as text fields lay out and draw at it, with
// the stand-in metrics: a character is 0.55 of the font size wide.

#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "platform/ui/GTextField.h"

namespace ui {
namespace {

using test::UiTest;

GTextField* Field(GRoot& root, float size, Vec2 box, AutoSizeType autoSize) {
    auto* t = root.Add(std::make_unique<GTextField>());
    t->SetSize(box.x, box.y);
    TextFormat f;
    f.style.size = size;
    t->format(f);
    t->singleLine(true);
    t->autoSize(autoSize);
    t->text("abcd");  // 2.2 sizes wide
    return t;
}

// Faces grow by the scale as far as their box holds them, keep a padding of 6 % of the box's
// height on each side, never draw smaller than at the designed scale, and large faces stay.
TEST_F(UiTest, LargerTextGrowsEachFaceAsFarAsItsBoxHoldsIt) {
    const struct {
        const char* what;
        float size;
        Vec2 box;
        AutoSizeType autoSize;
        float at100, at150;
    } cases[] = {
        {"room to grow", 20, {400, 100}, AutoSizeType::None, 20, 30},
        {"a shrinking field with room", 20, {400, 100}, AutoSizeType::Shrink, 20, 30},
        {"grows to the padding", 20, {60, 40}, AutoSizeType::Shrink, 20, 25},
        {"shrunk already", 20, {30, 40}, AutoSizeType::Shrink, 13, 13},
        {"fixed and full", 20, {40, 40}, AutoSizeType::None, 20, 20},
        {"up to the large size", 32, {400, 100}, AutoSizeType::None, 32, 40},
        {"large already", 48, {400, 100}, AutoSizeType::None, 48, 48},
        {"its height", 20, {400, 28}, AutoSizeType::Shrink, 20, 20},
    };
    for (const auto& c : cases) {
        root().textScale(1);
        GTextField* t = Field(root(), c.size, c.box, c.autoSize);
        EXPECT_FLOAT_EQ(t->DrawnFontSize(), c.at100) << c.what;
        // The scale lays out again the fields that are already there.
        root().textScale(1.5f);
        EXPECT_FLOAT_EQ(t->DrawnFontSize(), c.at150) << c.what;
        EXPECT_GE(t->DrawnFontSize(), c.at100) << c.what;
        const Rect ink = t->InkRect();
        if (c.at150 > c.at100) {
            EXPECT_LE(ink.x + ink.width, c.box.x) << c.what;
        }
    }
}

TEST_F(UiTest, TextScaleRefusesNonsense) {
    for (const float bad : {0.0f, -1.0f}) {
        root().textScale(bad);
        EXPECT_FLOAT_EQ(root().textScale(), 1) << bad;
    }
}

}  // namespace
}  // namespace ui
