#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The one UTF-8 decoder of the program; every text, asset name and download goes through it.
//
// It is strict: a stray continuation byte, a sequence cut short, an overlong form, a surrogate
// (U+D800 to U+DFFF) or a value past U+10FFFF is malformed. A malformed sequence decodes to one
// U+FFFD for its longest start that could have begun a valid sequence (at least one byte), as
// Unicode recommends, so a damaged byte never swallows the characters after it.

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point at `pos`; `pos` moves past it (past the malformed bytes for U+FFFD).
// `pos` must be below s.size().
char32_t DecodeUtf8(std::string_view s, std::size_t& pos);
// Every code point of the text.
std::vector<char32_t> DecodeUtf8(std::string_view s);
// Whether the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);
// The text with each malformed sequence replaced by U+FFFD; well-formed text comes back as it is.
std::string ValidUtf8(std::string_view bytes);
// Appends the code point's UTF-8 form; a surrogate or a value past U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine
