#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sw::platform {

// A log line's text: control characters (a line break in a file name, ...)
// are shown escaped ("\n", "\t", "\x1B", and "\\" for a backslash), so that
// one file is always one line.
std::string LogText(std::string_view Text);

// The escaped form of one byte, at most four characters, written to Out;
// returns how many. The one rule behind LogText, for writers that must not
// allocate (a log line written when memory has run out).
std::size_t EscapeLogByte(char Byte, char* Out);

}  // namespace sw::platform
