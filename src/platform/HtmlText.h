#pragma once
#include <string>
#include <string_view>

namespace sw::platform {

// How the control characters of a text show once escaped.
enum class HtmlControls {
    // As their visible pictures (U+2400 to U+241F, U+2421 for DEL), a tab
    // as itself: a message stays one line and shows what it holds.
    Pictures,
    // As U+FFFD, but for tab, line feed and carriage return, which stay:
    // what XML 1.0 and HTML take as text.
    Replaced,
};

// The program's one HTML escaper: text made safe for HTML and XHTML, in
// content and in quoted attribute values alike. "&", "<", ">", '"' and "'"
// become character references; each byte that is not part of a UTF-8
// sequence (sw::platform::DecodeUtf8) becomes U+FFFD, as do the C1 controls
// (U+0080 to U+009F) and the noncharacters (U+FFFE, U+FFFF and the like),
// which HTML does not take as text (nor XML U+FFFE and U+FFFF); the other
// controls as `controls` says. Everything else passes unchanged.
void AppendHtmlEscaped(std::string& out, std::string_view text, HtmlControls controls = HtmlControls::Pictures);
std::string HtmlEscaped(std::string_view text, HtmlControls controls = HtmlControls::Pictures);

}  // namespace sw::platform
