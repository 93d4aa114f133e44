/*
 * Converts between "file:" addresses and local paths, and between raw bytes and percent escapes.
 * FileUrlToPath strips the scheme, splits off the host and decodes only the path, throwing
 * RemoteFileUrl through refuseHost when a host other than "localhost" is named. FileUrlOfPath
 * encodes every byte except the unreserved ones and "/", so FileUrlToPath turns the address back
 * into the same path.
 */
#include "platform/FileUrl.h"

#include "platform/TextCompare.h"

namespace sw::platform {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn]] void refuseHost(std::string_view text, std::string_view host) {
    throw RemoteFileUrl("\"" + std::string(text) + "\" names a file on another computer (" + std::string(host) +
                        "); only local file: addresses (file:///path) can be used");
}

}  // namespace

std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters after "%": at the end of "ab%4" the test i + 2 <
        // size fails and "%4" is copied as it stands; "%41" gives 4 * 16 + 1 = 65, "A".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string PercentEncoded(std::string_view text, std::string_view kept) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~' || kept.find(c) != std::string_view::npos;
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // Each byte is written as two uppercase hex digits of its high and low half: a space,
            // 0x20, gives "%20", and every byte of a UTF-8 sequence is escaped on its own.
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

std::string FileUrlToPath(std::string_view Text) {
    constexpr std::string_view scheme = "file:";
    if (Text.substr(0, scheme.size()) != scheme) return std::string(Text);
    std::string_view rest = Text.substr(scheme.size());
    if (rest.substr(0, 2) != "//") return PercentDecoded(rest);  // file:/a/b, or the odd file:a/b
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    if (host.empty() && path.substr(0, 2) == "//") {
        // The four-slash form of a share: file:////host/share/x.
        const std::string_view share = path.substr(2);
        refuseHost(Text, share.substr(0, share.find('/')));
    }
    if (host.empty() || SameText(host, "localhost")) return PercentDecoded(path);
    refuseHost(Text, PercentDecoded(host));
}

std::string FileUrlOfPath(std::string_view Path) { return "file://" + PercentEncoded(Path, "/"); }

bool IsWebAddress(std::string_view Text) {
    const auto startsWith = [&](std::string_view prefix) {
        // The size check comes first, so a text shorter than the prefix is never a match.
        return Text.size() >= prefix.size() && SameText(Text.substr(0, prefix.size()), prefix);
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace sw::platform
