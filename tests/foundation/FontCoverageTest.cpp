/*
 * Checks that the game's fonts can draw the texts it shows, both those coded in LgeLib and those
 * in the Language and Sound tables. Each text is decoded to code points, and each point is looked
 * for face by face in the shared FontLibrary. The fixture shuts that library down after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "foundation/LgeLib.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Utf8.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TextLayout.h"

namespace {

// Every character must be drawn by some face of the game's font chain; line breaks, tabs and a
// byte-order mark draw nothing.
void ExpectCovered(const std::string& text, const std::string& where) {
    render::FontLibrary& fonts = render::FontLibrary::Shared();
    for (char32_t cp : engine::DecodeUtf8(text)) {
        if (cp < 0x20 || cp == 0xFEFF) {
            continue;
        }
        bool covered = false;
        for (int f = 0; f < static_cast<int>(render::Face::Count) && !covered; ++f) {
            covered = fonts.Provides(static_cast<render::Face>(f), cp);
        }
        // Not fatal, so one run lists each missing character with its key or table.
        EXPECT_TRUE(covered) << where << ": no font has U+" << std::hex
                             << static_cast<std::uint32_t>(cp) << " in \"" << text << "\"";
    }
}

class FontChain : public ::testing::Test {
  protected:
    // A fatal failure here skips the test body, so missing fonts don't show up as a long list of
    // uncovered characters.
    void SetUp() override { ASSERT_TRUE(render::FontLibrary::Shared().Has(render::Face::Latin)); }
    void TearDown() override { render::FontLibrary::Shutdown(); }
};

}  // namespace

TEST_F(FontChain, HasEveryFaceTheTextsNeed) {
    for (render::Face face :
         {render::Face::Latin, render::Face::Arabic, render::Face::Cjk, render::Face::Korean}) {
        EXPECT_TRUE(render::FontLibrary::Shared().Has(face)) << static_cast<int>(face);
    }
}

TEST_F(FontChain, CoversEveryCodedText) {
    for (const auto& [key, text] : LgeLib::All()) {
        for (const std::string& t : text->Texts()) {
            ExpectCovered(t, key);
        }
    }
}

TEST_F(FontChain, CoversEveryTableText) {
    for (const char* table : {"Language", "Sound"}) {
        const auto text = engine::Resources::LoadText(std::string("tables/") + table);
        ASSERT_NE(text, nullptr) << table;
        // The raw table goes in whole, header included; its tabs and line breaks are skipped by
        // the check.
        ExpectCovered(*text, table);
    }
}
