#pragma once

namespace sw::platform {

// Windows-1252, the code page of Windows text files and of RTF's \ansicpg1252.
// The character of a byte; the five bytes the code page leaves undefined
// give the C1 control of the same value.
char32_t Cp1252ToUnicode(unsigned char byte);
// The byte of a character, or -1 when the code page has none (C1 controls
// included).
int UnicodeToCp1252(char32_t c);

}  // namespace sw::platform
