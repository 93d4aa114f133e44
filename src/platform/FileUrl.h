#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace sw::platform {

// A "file:" address that names a file on another computer. This program
// reads and writes local files only.
class RemoteFileUrl : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns a "file:" address into a path (RFC 8089): file:///a/b, file:/a/b and
// file://localhost/a/b give /a/b; percent escapes are decoded. Text that does
// not begin with "file:" (exactly so, at its first character) is returned
// unchanged. An address without any path, such as "file://", gives "".
// An address with another host (file://host/share/x, file:////host/share/x)
// throws RemoteFileUrl naming the address and the host.
std::string FileUrlToPath(std::string_view Text);

// A "file:" address for an absolute local path (RFC 8089): "file://" and the
// path with every byte outside the unreserved characters and "/" as "%XX"
// ("/in/a b#1?.ppt" gives "file:///in/a%20b%231%3F.ppt"); FileUrlToPath
// turns it back into the path.
std::string FileUrlOfPath(std::string_view Path);

// Whether Text is a web address: it begins with "http://" or "https://",
// letter case aside. A local path that merely holds those letters
// ("/srv/httpdocs/...") is not one.
bool IsWebAddress(std::string_view Text);

// "%41" becomes "A"; a "%" not followed by two hex digits stays as it is.
std::string PercentDecoded(std::string_view Text);

// Every byte outside the unreserved characters of RFC 3986 (letters, digits,
// "-", ".", "_", "~") and outside `Kept` as "%XX", so that the text can stand
// in an address's query whatever it holds (line breaks, "&", "#", bytes of
// UTF-8); with Kept "/", a path in a file: address.
std::string PercentEncoded(std::string_view Text, std::string_view Kept = {});

}  // namespace sw::platform
