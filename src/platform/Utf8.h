#pragma once
#include <string>
#include <string_view>

namespace sw::platform {

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t c);

// The program's one UTF-8 decoder. Decodes the code point at pos and
// advances pos; a sequence that is not UTF-8 (a lead byte without its
// continuation bytes, a stray continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF, a sequence cut short by the end) gives
// U+FFFD and advances by one byte, so the bytes after it are read afresh.
char32_t DecodeUtf8(std::string_view utf8, std::size_t& pos);

// Whether every sequence of the text is UTF-8.
bool IsValidUtf8(std::string_view utf8);

// Unicode's control characters (general category Cc): C0, DEL and C1.
constexpr bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// The noncharacters: U+FDD0 to U+FDEF and the last two code points of every
// plane (U+FFFE, U+FFFF, U+1FFFE...), never meant for interchange.
constexpr bool IsNoncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

}  // namespace sw::platform
