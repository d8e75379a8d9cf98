#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace render {

// The Unicode bidirectional algorithm (GNU FriBidi) for one paragraph: the embedding level of
// every character, odd levels running right to left.
class BidiParagraph {
  public:
    // The paragraph direction comes from its first strong character; a paragraph without one
    // (only digits or punctuation) takes `fallbackRtl`.
    BidiParagraph(std::u32string_view text, bool fallbackRtl);

    bool Rtl() const { return rtl_; }
    std::uint8_t Level(std::size_t i) const { return levels_[i]; }
    std::size_t Size() const { return levels_.size(); }

    // Rule L1 for a line [begin, end) of the paragraph, once it is broken: whitespace at the end
    // of the line takes the paragraph level again.
    void EndLine(std::size_t begin, std::size_t end);

  private:
    std::vector<std::uint32_t> types_;
    std::vector<std::uint8_t> levels_;
    bool rtl_ = false;
};

// The direction of the first strong character of the text, or `fallbackRtl` without one.
bool FirstStrongIsRtl(std::u32string_view text, bool fallbackRtl);

// Rule L2: the visual order, from the left, of items of the given levels in logical order.
std::vector<std::size_t> VisualOrder(const std::vector<std::uint8_t>& levels);

// The mirrored form of a character shown right to left ("(" for ")"), or the character itself.
char32_t BidiMirror(char32_t cp);

}  // namespace render
