#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sw::platform {

// A log line's text: control characters (a line break in a file name, ...)
// are shown escaped ("\n", "\t", "\x1B", and "\\" for a backslash), so that
// one file is always one line; so are the C1 controls (U+0080..U+009F, which
// some terminals obey as commands) and every byte that is not part of a
// UTF-8 sequence (a name from another system: "\xFF"), so that a log line,
// and a message on a terminal, is always valid UTF-8.
std::string LogText(std::string_view Text);

// The escaped form of the code point (or stray byte) at Pos, at most
// kLogSequenceMax characters, written to Out; advances Pos past it and
// returns how many characters were written. The one rule behind LogText,
// for writers that must not allocate.
inline constexpr std::size_t kLogSequenceMax = 8;
std::size_t EscapeLogSequence(std::string_view Text, std::size_t& Pos, char* Out);

// The escaped form of one ASCII byte, at most four characters, written to
// Out; returns how many (a byte past ASCII is always "\xHH").
std::size_t EscapeLogByte(char Byte, char* Out);

}  // namespace sw::platform
