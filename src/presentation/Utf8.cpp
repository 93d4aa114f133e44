/*
 * UTF-8 helpers. Two are thin wrappers over the platform decoder and validator. validUtf8 copies
 * text and replaces malformed sequences. printableAsciiPrefix scans eight bytes at a time.
 * utf16ToUtf8 joins surrogate pairs.
 */
#include "presentation/Utf8.h"

#include "platform/Utf8.h"

#include <cstdint>
#include <cstring>

namespace sw::pres {

char32_t decodeUtf8(std::string_view s, std::size_t& pos) { return sw::platform::DecodeUtf8(s, pos); }

std::string validUtf8(std::string_view utf8) {
    std::string out;
    // A replaced sequence can be shorter than the three bytes of U+FFFD, so the output may grow
    // past this size.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t start = pos;
        char32_t cp = decodeUtf8(utf8, pos);
        // The decoder also returns U+FFFD for a real encoded U+FFFD. Only the exact bytes EF BF BD
        // count as real and are copied; any other sequence that decodes to U+FFFD is replaced.
        if (cp == 0xFFFD && !(pos - start == 3 && utf8.substr(start, 3) == "\xEF\xBF\xBD"))
            out += "\xEF\xBF\xBD";
        else
            out.append(utf8.substr(start, pos - start));
    }
    return out;
}

bool isValidUtf8(std::string_view utf8) { return sw::platform::IsValidUtf8(utf8); }

namespace {

// Multiplying kOnes by n copies n into all eight bytes.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// Whether some byte of x is zero (exact as a yes or no).
constexpr bool hasZeroByte(std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; }
// Whether some byte of x is below n (n <= 0x80; exact as a yes or no).
constexpr bool hasByteBelow(std::uint64_t x, std::uint8_t n) { return ((x - kOnes * n) & ~x & kHighs) != 0; }

}  // namespace

std::size_t printableAsciiPrefix(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, text.data() + i, 8);
        // A chunk stops the fast loop if it has a byte with its high bit set, a byte below 0x20,
        // or a byte equal to 0x7F, which XOR with 0x7F turns into zero. The byte loop below then
        // finds the exact position from that chunk's start.
        if ((x & kHighs) != 0 || hasByteBelow(x, 0x20) || hasZeroByte(x ^ (kOnes * 0x7F))) break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i] - 0x20) < 0x5F) ++i;
    return i;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        platform::AppendUtf8(out, c);
    }
    return out;
}

}  // namespace sw::pres
