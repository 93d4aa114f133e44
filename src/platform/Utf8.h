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

}  // namespace sw::platform
