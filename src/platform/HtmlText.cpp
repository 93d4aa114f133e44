/*
 * Escapes text for HTML one character at a time. Bytes below 0x80 go through the switch, which
 * turns markup characters into references and handles controls as `controls` says. Bytes from 0x80
 * up are decoded as UTF-8 and copied as their original bytes, unless they decode to U+FFFD, a
 * control or a noncharacter. HtmlEscaped reserves room and calls the appender.
 */
#include "platform/HtmlText.h"

#include "platform/Utf8.h"

namespace sw::platform {

void AppendHtmlEscaped(std::string& out, std::string_view text, HtmlControls controls) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte >= 0x80) {
            const std::size_t start = pos;
            // DecodeUtf8 moves pos past the whole sequence, so the original bytes from start to
            // pos are copied rather than encoded again.
            const char32_t c = DecodeUtf8(text, pos);
            // A byte that is not UTF-8 decodes as U+FFFD as well.
            if (c == 0xFFFD || IsControlCharacter(c) || IsNoncharacter(c)) out += replacement;
            else out.append(text.substr(start, pos - start));
            continue;
        }
        ++pos;
        switch (byte) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case '\t': out += '\t'; break;
            default:
                // Only 0x20 to 0x7E pass as they are; bytes below 0x20 and DEL are controls.
                if (byte >= 0x20 && byte != 0x7F) {
                    out += static_cast<char>(byte);
                } else if (controls == HtmlControls::Replaced) {
                    if (byte == '\n' || byte == '\r') out += static_cast<char>(byte);
                    else out += replacement;
                } else {
                    // U+2400 + byte (U+2421 for DEL) in UTF-8: E2 90 80+.
                    out += "\xE2\x90";
                    // Byte 0x1B gives E2 90 9B, U+241B; DEL gives E2 90 A1, U+2421.
                    out += static_cast<char>(0x80 + (byte == 0x7F ? 0x21 : byte));
                }
        }
    }
}

std::string HtmlEscaped(std::string_view text, HtmlControls controls) {
    std::string out;
    // The extra eighth is room for the references; append grows the string if more is needed.
    out.reserve(text.size() + text.size() / 8);
    AppendHtmlEscaped(out, text, controls);
    return out;
}

}  // namespace sw::platform
