/*
 * Turns a paragraph of UTF-32 text into embedding levels with GNU FriBidi, and turns levels into a
 * drawing order from left to right. The constructor classifies the characters and resolves their
 * levels; once the paragraph is broken into lines, EndLine rewrites the levels at a line's end in
 * place, so it has to run before that line's levels are read for VisualOrder.
 */
#include "platform/render/Bidi.h"

#include <fribidi.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace render {

// The levels start out uniform in the fallback direction, so empty text and a failed run of the
// algorithm both leave a usable paragraph behind.
BidiParagraph::BidiParagraph(std::u32string_view text, bool fallbackRtl)
    : types_(text.size()), levels_(text.size(), fallbackRtl ? 1 : 0), rtl_(fallbackRtl) {
    if (text.empty()) {
        return;
    }
    const std::vector<FriBidiChar> chars(text.begin(), text.end());
    const auto len = static_cast<FriBidiStrIndex>(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    fribidi_get_bidi_types(chars.data(), len, types_.data());
    fribidi_get_bracket_types(chars.data(), len, types_.data(), brackets.data());
    // The weak directions let a strong character in the text decide; FriBidi writes the direction
    // it settled on back into this variable.
    FriBidiParType direction = fallbackRtl ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR;
    if (fribidi_get_par_embedding_levels_ex(types_.data(), brackets.data(), len, &direction,
                                            levels.data()) == 0) {
        // Only an allocation failure gets here; the text is still drawn, in one direction.
        engine::Log::Error(
            "Text: the bidirectional algorithm failed; the line keeps one direction");
        return;
    }
    rtl_ = FRIBIDI_IS_RTL(direction) != 0;
    std::transform(levels.begin(), levels.end(), levels_.begin(),
                   [](FriBidiLevel l) { return static_cast<std::uint8_t>(std::max<int>(0, l)); });
}

void BidiParagraph::EndLine(std::size_t begin, std::size_t end) {
    end = std::min(end, levels_.size());
    // Trailing whitespace and the invisible controls within it.
    while (end > begin && FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(types_[end - 1])) {
        levels_[--end] = rtl_ ? 1 : 0;
    }
}

bool FirstStrongIsRtl(std::u32string_view text, bool fallbackRtl) {
    for (char32_t cp : text) {
        const FriBidiCharType t = fribidi_get_bidi_type(cp);
        if (FRIBIDI_IS_LETTER(t)) {
            return FRIBIDI_IS_RTL(t);
        }
    }
    return fallbackRtl;
}

std::vector<std::size_t> VisualOrder(const std::vector<std::uint8_t>& levels) {
    std::vector<std::size_t> order(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    if (levels.empty()) {
        return order;
    }
    const auto [lowest, highest] = std::minmax_element(levels.begin(), levels.end());
    // Levels {0, 1, 2, 2, 1} have lowest odd level 1. The pass at 2 gives the order 0 1 3 2 4, and
    // the pass at 1 reverses places 1 to 4 into 0 4 2 3 1. If all levels are the same even number,
    // no pass runs.
    const int lowestOdd = *lowest | 1;
    // From the highest level down to the lowest odd one, every stretch at that level or higher
    // is reversed.
    for (int level = *highest; level >= lowestOdd; --level) {
        std::size_t i = 0;
        while (i < order.size()) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && levels[order[j]] >= level) {
                ++j;
            }
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return order;
}

char32_t BidiMirror(char32_t cp) {
    FriBidiChar mirrored = cp;
    return fribidi_get_mirror_char(cp, &mirrored) ? static_cast<char32_t>(mirrored) : cp;
}

}  // namespace render
