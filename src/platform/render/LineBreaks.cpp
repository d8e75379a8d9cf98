/*
 * Computes where lines may break in UTF-32 text, using one ICU line iterator shared by all calls.
 * The text is rewritten as UTF-16 for ICU, the boundaries found are mapped back to code point
 * indices, and a last pass removes breaks inside Korean words. If ICU's rules cannot be loaded,
 * breaks fall after runs of spaces instead. The shared iterator and text buffer have no lock, so
 * calls must not overlap.
 */
#include "platform/render/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

#include "platform/engine/Log.h"

namespace render {

namespace {

// The rules are loaded once; the iterator holds no state between texts.
struct Breaker {
    std::unique_ptr<icu::BreakIterator> iterator;
    // Stored beside the iterator because ICU goes on referring to the text after setText.
    icu::UnicodeString text;
    bool failed = false;
};

// Returns null once loading has failed; the failed flag keeps later calls from trying and logging
// again.
icu::BreakIterator* LineIterator(Breaker& b) {
    if (!b.iterator && !b.failed) {
        UErrorCode status = U_ZERO_ERROR;
        b.iterator.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !b.iterator) {
            engine::Log::Error(std::string("Text: no line-break rules: ") + u_errorName(status) +
                               "; lines break at spaces only");
            b.iterator.reset();
            b.failed = true;
        }
    }
    return b.iterator.get();
}

Breaker& Shared() {
    static Breaker breaker;
    return breaker;
}

bool IsHangul(std::int32_t lineBreakClass) {
    return lineBreakClass == U_LB_H2 || lineBreakClass == U_LB_H3 || lineBreakClass == U_LB_JL ||
           lineBreakClass == U_LB_JV || lineBreakClass == U_LB_JT;
}

// The letters, digits and syllables that keep-all holds together.
bool IsWordPart(std::int32_t lineBreakClass) {
    return IsHangul(lineBreakClass) || lineBreakClass == U_LB_ALPHABETIC ||
           lineBreakClass == U_LB_HEBREW_LETTER || lineBreakClass == U_LB_NUMERIC ||
           lineBreakClass == U_LB_AMBIGUOUS || lineBreakClass == U_LB_IDEOGRAPHIC;
}

std::int32_t LineBreakClass(char32_t cp) {
    return u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_LINE_BREAK);
}

}  // namespace

std::vector<std::uint8_t> LineBreakOpportunities(std::u32string_view text) {
    std::vector<std::uint8_t> breaks(text.size() + 1, 0);
    if (text.empty()) {
        return breaks;
    }
    Breaker& b = Shared();
    icu::BreakIterator* it = LineIterator(b);
    if (it == nullptr) {
        // Marks the first character after a run of spaces: in "a", two spaces, "b", entry 3 is set
        // and entry 2 is not.
        for (size_t k = 1; k < text.size(); ++k) {
            breaks[k] = text[k - 1] == U' ' && text[k] != U' ' ? 1 : 0;
        }
        breaks[text.size()] = 1;
        return breaks;
    }
    // ICU counts in UTF-16 units; remember where each code point starts.
    b.text.remove();
    std::vector<std::int32_t> unitToIndex;
    unitToIndex.reserve(text.size() + 1);
    for (size_t k = 0; k < text.size(); ++k) {
        const auto cp = static_cast<UChar32>(text[k]);
        // Surrogates and values out of range become U+FFFD, which takes one UTF-16 unit, so the
        // mapping stays in step.
        const bool valid = cp >= 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        b.text.append(valid ? cp : 0xFFFD);
        // Adds one entry per unit just appended. For U+1F600 followed by "a" the table is 0, 0, 1,
        // and the end entry below makes it 0, 0, 1, 2; a boundary at unit 2 thus sets breaks[1].
        while (static_cast<std::int32_t>(unitToIndex.size()) < b.text.length()) {
            unitToIndex.push_back(static_cast<std::int32_t>(k));
        }
    }
    unitToIndex.push_back(static_cast<std::int32_t>(text.size()));
    it->setText(b.text);
    // Starting with next() skips the boundary at 0, so entry 0 stays clear.
    for (std::int32_t unit = it->next(); unit != icu::BreakIterator::DONE; unit = it->next()) {
        if (unit >= 0 && unit < static_cast<std::int32_t>(unitToIndex.size())) {
            breaks[static_cast<size_t>(unitToIndex[static_cast<size_t>(unit)])] = 1;
        }
    }
    // Keep-all: no break between two parts of a word when one of them is Hangul.
    for (size_t k = 1; k < text.size(); ++k) {
        if (breaks[k] == 0) {
            continue;
        }
        const std::int32_t before = LineBreakClass(text[k - 1]);
        const std::int32_t after = LineBreakClass(text[k]);
        // A break between two Hangul syllables is cleared. One after a space stays, since a space
        // is no word part, and so does one between two ideographs, since neither is Hangul.
        if ((IsHangul(before) || IsHangul(after)) && IsWordPart(before) && IsWordPart(after)) {
            breaks[k] = 0;
        }
    }
    return breaks;
}

}  // namespace render
