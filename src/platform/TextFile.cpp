/*
 * Turns file bytes into UTF-8 text and lines into file text. ReadTextFile reads the bytes with
 * ReadFileBytes and decodes them with DecodeText, which chooses UTF-16 decoding, a plain copy or
 * the Windows-1252 mapping by byte-order mark and by validity. WriteTextLines joins the lines with
 * CR LF and passes the text to WriteFileAtomically. Every failure here is raised through fail as a
 * std::system_error naming the file.
 */
#include "platform/TextFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/Utf8.h"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sw::platform {
namespace {

std::string decodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) {
        auto b0 = static_cast<std::uint8_t>(bytes[i]), b1 = static_cast<std::uint8_t>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
    };
    const std::size_t n = bytes.size() & ~std::size_t{1};  // an odd last byte is dropped
    for (std::size_t i = 0; i < n; i += 2) {
        char32_t c = unit(i);
        // A high surrogate takes the next unit only when that unit is a low one: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A high surrogate followed by anything else
        // gives U+FFFD and the next unit is read afresh; a lone one at the end falls to the branch
        // below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < n) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string decodeCp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        auto b = static_cast<std::uint8_t>(ch);
        if (b < 0x80) out += ch;
        else AppendUtf8(out, Cp1252ToUnicode(b));
    }
    return out;
}

[[noreturn]] void fail(const std::filesystem::path& path, const char* what, int err) {
    // An err of 0 (a stream failure that set no errno) is reported as EIO.
    throw std::system_error(err ? err : EIO, std::generic_category(),
                            std::string(what) + " \"" + path.string() + "\"");
}

}  // namespace

std::string DecodeText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        std::string_view body = bytes.substr(3);
        // A UTF-8 mark in front of bytes that are not UTF-8 still falls back to Windows-1252, with
        // the mark dropped.
        return IsValidUtf8(body) ? std::string(body) : decodeCp1252(body);
    }
    if (bytes.starts_with("\xFF\xFE")) return decodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return decodeUtf16(bytes.substr(2), true);
    return IsValidUtf8(bytes) ? std::string(bytes) : decodeCp1252(bytes);
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // "a\r\nb\n" gives {"a", "b"}: the CR LF counts as one break, and the final LF adds no
        // empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    // A folder is reported as EISDIR before any stream is opened.
    if (std::filesystem::is_directory(path, ec)) fail(path, "Cannot read", EISDIR);
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path, "Cannot open", errno);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) fail(path, "Cannot read", errno);
    return bytes;
}

std::string ReadTextFile(const std::filesystem::path& path) { return DecodeText(ReadFileBytes(path)); }

void WriteTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    WriteFileAtomically(path, JoinLines(lines));
}

}  // namespace sw::platform
