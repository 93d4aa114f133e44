#pragma once
#include <string>
#include <string_view>

namespace sw::support {

// Text made safe for an HTML page, in content and in quoted attribute values
// alike: "&", "<", ">", '"' and "'" become character references, and the
// control characters (a line break in a file name, ESC, DEL) become their
// visible pictures (U+2400 to U+241F, U+2421), so that a message stays one
// line and shows what it holds. A tab stays a tab; other bytes (UTF-8) pass.
std::string HtmlEscaped(std::string_view Text);

// A "file:" address for an absolute local path (RFC 8089): "file://" and the
// path with every byte outside the unreserved characters and "/" as "%XX"
// ("/in/a b#1?.ppt" gives "file:///in/a%20b%231%3F.ppt");
// sw::platform::FileUrlToPath turns it back into the path.
std::string FileUrlOfPath(std::string_view Path);

}  // namespace sw::support
