/*
 * Turns plain text into text fit for an HTML page one byte at a time, and local paths into "file:"
 * addresses, leaving the percent-encoding to the platform's PercentEncoded.
 */
#include "support/HtmlText.h"

#include "platform/FileUrl.h"

namespace sw::support {

std::string HtmlEscaped(std::string_view Text) {
    std::string out;
    out.reserve(Text.size() + Text.size() / 8);
    for (char c : Text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case '\t': out += c; break;
            default:
                // The third byte always stays a valid UTF-8 continuation byte: the largest
                // control, 0x1F, gives 0x80 + 0x1F = 0x9F, and DEL gives 0xA1.
                if (byte < 0x20 || byte == 0x7F) {
                    // U+2400 + byte (U+2421 for DEL) in UTF-8: E2 90 80+.
                    const unsigned picture = byte == 0x7F ? 0x21 : byte;
                    out += static_cast<char>(0xE2);
                    out += static_cast<char>(0x90);
                    out += static_cast<char>(0x80 + picture);
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// Passing "/" as kept keeps the path's separators literal while a space still becomes "%20".
std::string FileUrlOfPath(std::string_view Path) { return "file://" + sw::platform::PercentEncoded(Path, "/"); }

}  // namespace sw::support
