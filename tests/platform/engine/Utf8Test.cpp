/*
 * Checks decoding, validation, repair and encoding of UTF-8 against one table of byte strings and
 * their expected code points. Each row is decoded, judged valid or not, then repaired and decoded
 * again, which must give the same code points. A second test covers encoding values that are no
 * code points for text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Utf8.h"

namespace {

using engine::DecodeUtf8;

constexpr char32_t R = engine::kReplacementCharacter;

// Each malformed sequence is one U+FFFD for its longest start that could have begun a valid
// sequence, and the text after it decodes as it stands.
TEST(Utf8, MalformedSequencesBecomeOneReplacementEachAndTheRestSurvives) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<char32_t> decoded;
    };
    // In e0 80 af, the lead e0 needs a second byte from a0 to bf, so 80 cannot follow it and each
    // byte is replaced alone, three in all. In e4 bd both bytes fit a valid start, so they share
    // one.
    const Case cases[] = {
        {"ascii", "az", {U'a', U'z'}},
        {"two, three and four bytes",
         "\xc3\xa9\xe4\xbd\xa0\xf0\x9f\x98\x80",
         {0xE9, 0x4F60, 0x1F600}},
        {"highest scalar values", "\xef\xbf\xbd\xf4\x8f\xbf\xbf", {0xFFFD, 0x10FFFF}},
        {"around the surrogates", "\xed\x9f\xbf\xee\x80\x80", {0xD7FF, 0xE000}},
        {"stray continuation", "a\x80z", {U'a', R, U'z'}},
        {"two stray continuations", "\x80\xbf", {R, R}},
        {"overlong slash in two bytes", "\xc0\xaf", {R, R}},
        {"overlong lead C1", "\xc1\xbf", {R, R}},
        {"overlong in three bytes", "\xe0\x80\xaf", {R, R, R}},
        {"overlong in four bytes", "\xf0\x80\x80\xaf", {R, R, R, R}},
        {"surrogate D800", "\xed\xa0\x80", {R, R, R}},
        {"surrogate DFFF", "\xed\xbf\xbf", {R, R, R}},
        {"past U+10FFFF", "\xf4\x90\x80\x80", {R, R, R, R}},
        {"lead F5", "\xf5\x80\x80\x80", {R, R, R, R}},
        {"bytes FE and FF", "\xfe\xff", {R, R}},
        {"three bytes cut short", "ab\xe4\xbd", {U'a', U'b', R}},
        {"four bytes cut short", "\xf0\x9f\x98", {R}},
        {"cut short before a letter", "\xe4\xbdz", {R, U'z'}},
        {"lead without continuation", "\xc3z", {R, U'z'}},
        {"two leads", "\xc3\xc3\xa9", {R, 0xE9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded);
        // A decoded U+FFFD does not prove the input bad, since the text may hold that character
        // itself as ef bf bd, as the row of highest values does. A row must therefore not mix
        // those bytes with malformed ones.
        const bool valid = std::find(c.decoded.begin(), c.decoded.end(), R) == c.decoded.end() ||
                           c.bytes.find("\xef\xbf\xbd") != std::string::npos;
        EXPECT_EQ(engine::IsValidUtf8(c.bytes), valid);
        // Replacing and encoding again gives well-formed text with the same code points.
        const std::string repaired = engine::ValidUtf8(c.bytes);
        EXPECT_TRUE(engine::IsValidUtf8(repaired));
        EXPECT_EQ(DecodeUtf8(repaired), c.decoded);
    }
}

// A surrogate and a value past 0x10FFFF each append ef bf bd instead of being dropped, so the
// result is 4 + 3 + 3 = 10 bytes.
TEST(Utf8, EncodingRefusesWhatIsNoScalarValue) {
    std::string out;
    engine::AppendUtf8(out, 0x1F600);
    engine::AppendUtf8(out, 0xD800);
    engine::AppendUtf8(out, 0x110000);
    EXPECT_EQ(out, "\xf0\x9f\x98\x80\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
