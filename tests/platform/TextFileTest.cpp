/*
 * Checks the platform text helpers against hand-made byte strings. DecodeText picks a decoding
 * from a byte-order mark; without one it keeps valid UTF-8 and reads anything else as
 * Windows-1252. SplitLines breaks at CR LF, CR or LF. WriteTextLines writes UTF-8 with CR LF,
 * ReadTextFile reads it back, and a failure to read or write raises std::system_error naming the
 * path. The last test drives DecodeUtf8 one code point at a time and holds IsValidUtf8 to the same
 * verdict.
 */
#include "platform/TextFile.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <system_error>

#include "TempDir.h"

using namespace sw::platform;

TEST(TextFile, DecodesByteOrderMarksUtf8AndWindows1252) {
    // The UTF-16 cases hold zero bytes, so each is built with an explicit length (10, 8 or 5
    // bytes), because a plain literal would end at its first zero byte.
    const struct { std::string bytes; std::string text; const char* what; } cases[] = {
        {"\xEF\xBB\xBFSource=/x/caf\xC3\xA9", "Source=/x/caf\xC3\xA9", "UTF-8 with mark"},
        {std::string("\xFF\xFE" "S\0=\0\xE9\0\x3A\x04", 10), "S=\xC3\xA9\xD0\xBA", "UTF-16 LE"},
        {std::string("\xFE\xFF" "\0S\0=\0\xE9\x04\x3A", 10), "S=\xC3\xA9\xD0\xBA", "UTF-16 BE"},
        {std::string("\xFF\xFE" "=\0\x3D\xD8\x00\xDE", 8), "=\xF0\x9F\x98\x80", "UTF-16 surrogate pair"},
        {std::string("\xFF\xFE" "A\0B", 5), "A", "UTF-16 odd byte dropped"},
        {"Source=/x/caf\xC3\xA9", "Source=/x/caf\xC3\xA9", "valid UTF-8 without mark"},
        {"Source=/x/caf\xE9 \x80", "Source=/x/caf\xC3\xA9 \xE2\x82\xAC", "Windows-1252"},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF", "overlong UTF-8 is Windows-1252"},
        {"", "", "empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeText(c.bytes), c.text) << c.what;
}

TEST(TextFile, SplitsAtEveryKindOfLineBreak) {
    using Lines = std::vector<std::string>;
    // CR LF counts as one break and a lone CR or LF as one each, which gives four lines.
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));  // empty lines count, the last break adds none
    EXPECT_EQ(SplitLines("\n"), (Lines{""}));
    // No bytes give no lines, while a single LF gives one empty line.
    EXPECT_EQ(SplitLines(""), Lines{});
    EXPECT_EQ(SplitLines("a\n\rb"), (Lines{"a", "", "b"}));  // LF then CR is two breaks
}

TEST(TextFile, WritesUtf8WithCrLfAndReadsItBack) {
    sw::test::TempDir tmp;
    auto path = tmp.path() / "p.txt";
    // Every line ends in CR LF, the last and the empty one included, so splitting the file read
    // back returns the three lines unchanged.
    WriteTextLines(path, {"Source=/x/\xC3\xA9", "", "Target=/y/"});
    EXPECT_EQ(sw::test::readFile(path), "Source=/x/\xC3\xA9\r\n\r\nTarget=/y/\r\n");
    EXPECT_EQ(SplitLines(ReadTextFile(path)), (std::vector<std::string>{"Source=/x/\xC3\xA9", "", "Target=/y/"}));
    // An empty list truncates the file to nothing, with no break at all.
    WriteTextLines(path, {});
    EXPECT_EQ(sw::test::readFile(path), "");
}

TEST(TextFile, ErrorsNameTheFile) {
    sw::test::TempDir tmp;
    // A path that does not exist and one that is a directory must both fail to read, with the path
    // in the error text.
    const struct { std::filesystem::path path; } cases[] = {{tmp.path() / "missing.txt"}, {tmp.path()}};
    for (const auto& c : cases) {
        try {
            ReadTextFile(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const std::system_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos) << e.what();
        }
    }
    // Writing where the parent folders do not exist must throw as well.
    EXPECT_THROW(WriteTextLines(tmp.path() / "no" / "such" / "folder.txt", {"x"}), std::system_error);
}

// The one UTF-8 decoder: a bad sequence gives U+FFFD for its first byte only,
// and what follows is read afresh.
TEST(Utf8, DecodesOnlyWellFormedSequences) {
    const struct { const char* bytes; std::u32string decoded; } cases[] = {
        {"A\xC3\xA9", U"A\u00E9"},
        {"\xC3" "AB", U"\uFFFDAB"},            // a lead byte without its continuation byte
        {"\xE2\x82" "A", U"\uFFFD\uFFFDA"},    // cut short: each byte on its own
        {"\x80" "A", U"\uFFFDA"},              // a stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},         // overlong "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xEF\xBF\xBD", U"\uFFFD"},           // U+FFFD itself
        {"\xC3", U"\uFFFD"},                   // the end cuts it short
    };
    for (const auto& c : cases) {
        const std::string_view bytes = c.bytes;
        std::u32string decoded;
        // DecodeUtf8 moves pos past what it consumed; the loop has no step of its own, so each
        // call must advance it.
        for (std::size_t pos = 0; pos < bytes.size();) decoded += DecodeUtf8(bytes, pos);
        EXPECT_EQ(decoded, c.decoded) << c.bytes;
        // The expected validity comes from the decoded text: valid exactly when no U+FFFD came
        // out, except for the case whose bytes encode U+FFFD itself.
        EXPECT_EQ(IsValidUtf8(bytes), c.decoded.find(U'\uFFFD') == std::u32string::npos || bytes == "\xEF\xBF\xBD")
            << c.bytes;
    }
}
