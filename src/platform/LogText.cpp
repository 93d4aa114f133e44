/*
 * Escapes text for log lines one code point at a time: LogText loops EscapeLogSequence over the
 * text, which passes ASCII bytes to EscapeLogByte and either copies a longer sequence or escapes
 * it byte by byte.
 */
#include "platform/LogText.h"

#include "platform/Utf8.h"

namespace sw::platform {

std::size_t EscapeLogByte(char Byte, char* Out) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(Byte);
    if (byte >= 0x20 && byte < 0x7F && Byte != '\\') {
        Out[0] = Byte;
        return 1;
    }
    Out[0] = '\\';
    switch (Byte) {
        case '\\': Out[1] = '\\'; return 2;
        case '\n': Out[1] = 'n'; return 2;
        case '\r': Out[1] = 'r'; return 2;
        case '\t': Out[1] = 't'; return 2;
        default:
            Out[1] = 'x';
            // ESC (0x1B) gives "\x1B": its high nibble 1 picks '1' and its low nibble 11 picks
            // 'B'.
            Out[2] = digits[byte >> 4];
            Out[3] = digits[byte & 15];
            return 4;
    }
}

std::size_t EscapeLogSequence(std::string_view Text, std::size_t& Pos, char* Out) {
    if (static_cast<unsigned char>(Text[Pos]) < 0x80) return EscapeLogByte(Text[Pos++], Out);
    const std::size_t start = Pos;
    const char32_t c = DecodeUtf8(Text, Pos);
    const bool stray = Pos - start == 1;  // a byte that is not part of a sequence (also a lone one of U+FFFD's)
    // A stray byte or a C1 control such as U+0085 (C2 85) is escaped byte by byte as "\xC2\x85",
    // and two bytes of four characters each make up the 8 of kLogSequenceMax; any other sequence
    // of up to four bytes is copied as it is.
    if (!stray && !(c >= 0x80 && c < 0xA0)) {
        Text.copy(Out, Pos - start, start);
        return Pos - start;
    }
    std::size_t n = 0;
    for (std::size_t i = start; i < Pos; ++i) n += EscapeLogByte(Text[i], Out + n);
    return n;
}

std::string LogText(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    char escaped[kLogSequenceMax];
    for (std::size_t pos = 0; pos < Text.size();) out.append(escaped, EscapeLogSequence(Text, pos, escaped));
    return out;
}

}  // namespace sw::platform
