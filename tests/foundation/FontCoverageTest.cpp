#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "foundation/AssetFiles.h"
#include "foundation/LgeLib.h"

namespace {

// The game's font chain: Latin, Greek and Cyrillic first, then Arabic, then Chinese and Japanese,
// then Korean (the Debian build of the fallback font has no Hangul).
const char* const kChain[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
};

std::vector<std::uint32_t> CodePoints(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

class FontChain : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        for (const char* path : kChain) {
            TTF_Font* font = TTF_OpenFont(path, 16);
            ASSERT_NE(font, nullptr) << path << ": " << TTF_GetError();
            fonts_.push_back(font);
        }
    }
    void TearDown() override {
        for (TTF_Font* f : fonts_) {
            TTF_CloseFont(f);
        }
        TTF_Quit();
    }
    bool Covered(std::uint32_t cp) const {
        if (cp < 0x20 || cp == 0xFEFF) {
            return true;  // line breaks, tabs and a byte-order mark draw nothing
        }
        for (TTF_Font* f : fonts_) {
            if (TTF_GlyphIsProvided32(f, cp)) {
                return true;
            }
        }
        return false;
    }
    void ExpectCovered(const std::string& text, const std::string& where) {
        for (std::uint32_t cp : CodePoints(text)) {
            EXPECT_TRUE(Covered(cp))
                << where << ": no font has U+" << std::hex << cp << " in \"" << text << "\"";
        }
    }
    std::vector<TTF_Font*> fonts_;
};

}  // namespace

TEST_F(FontChain, CoversEveryCodedText) {
    for (const auto& [key, text] : LgeLib::All()) {
        for (const std::string& t : text->Texts()) {
            ExpectCovered(t, key);
        }
    }
}

TEST_F(FontChain, CoversEveryTableText) {
    for (const char* table : {"Language", "Sound"}) {
        const auto text = AssetFiles::ReadText(std::string("tables/") + table + ".txt");
        ASSERT_TRUE(text.has_value()) << table;
        ExpectCovered(*text, table);
    }
}
