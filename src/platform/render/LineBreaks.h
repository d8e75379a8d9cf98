#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace render {

// Where a line may be broken, by the Unicode line-breaking algorithm (ICU's line-break iterator):
// entry k (of text.size() + 1) is set when a line may start at code point k. Spaces stay at the
// end of the line before a break, closing punctuation ("paires !") stays with its word, and
// Chinese and Japanese break between ideographs. Korean is set as it is printed: a word is kept
// whole and breaks only at spaces (keep-all). Mandatory breaks ('\n') are the caller's.
std::vector<std::uint8_t> LineBreakOpportunities(std::u32string_view text);

}  // namespace render
