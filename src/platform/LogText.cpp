#include "platform/LogText.h"

namespace sw::platform {

std::size_t EscapeLogByte(char Byte, char* Out) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(Byte);
    if (byte >= 0x20 && byte != 0x7F && Byte != '\\') {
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
            Out[2] = digits[byte >> 4];
            Out[3] = digits[byte & 15];
            return 4;
    }
}

std::string LogText(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    char escaped[4];
    for (char c : Text) out.append(escaped, EscapeLogByte(c, escaped));
    return out;
}

}  // namespace sw::platform
