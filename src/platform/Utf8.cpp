/*
 * Encodes code points as UTF-8 and decodes them back; IsValidUtf8 is built on DecodeUtf8, so
 * validity and decoding share one set of rules.
 */
#include "platform/Utf8.h"

namespace sw::platform {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives C3 A9: 0xE9 >> 6 is 3 for the lead byte, and 0xE9 & 0x3F is 0x29 for the
        // continuation byte.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace sw::platform

namespace sw::platform {

char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    const auto c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else { ++pos; return 0xFFFD; }
    // A continuation byte (80..BF) or F8..FF in the lead position has already given U+FFFD above;
    // here a lead whose sequence would run past the end gives it too.
    if (pos + static_cast<std::size_t>(extra) >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto cc = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
        if ((cc & 0xC0) != 0x80) { ++pos; return 0xFFFD; }
        // E2 82 AC builds 0x2, then 0x82, then 0x20AC, the euro sign.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, which is below the two-byte minimum of 0x80, so it is refused as
    // overlong.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return 0xFFFD; }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool IsValidUtf8(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        // U+FFFD read from its own three bytes is valid; any other U+FFFD is a bad sequence.
        if (DecodeUtf8(s, pos) == 0xFFFD && pos - start != 3) return false;
    }
    return true;
}

}  // namespace sw::platform
