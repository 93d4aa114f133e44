// The usage text, the README's options table and the manual page come from
// the one list of options: a row that drifts from it fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/ManPage.h"
#include "app/Usage.h"
#include "project/OptionKeys.h"

namespace {

// Reads a file under SW_SOURCE_DIR, or under the current folder when that variable is unset; a
// file that cannot be opened gives an empty string, which the README test rejects with its
// ASSERT_FALSE.
std::string SourceFile(const std::string& relative) {
    const char* root = std::getenv("SW_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Usage, NamesEveryOptionWithItsDefaultAndMeaning) {
    const std::string usage = UsageText();
    for (const TkdOptionKey& key : OptionKeys()) {
        // The name must stand after two spaces and before a space, as at the start of an indented
        // entry, so a name found only inside another word does not count.
        EXPECT_NE(usage.find("  " + std::string(key.Name) + " "), std::string::npos) << key.Name;
        EXPECT_NE(usage.find(std::string(key.Meaning)), std::string::npos) << key.Name;
    }
    for (const char* code : {"  0  ", "  1  ", "  2  ", "  3  "}) EXPECT_NE(usage.find(code), std::string::npos);
    EXPECT_EQ(VersionText(), std::string("slidewright ") + SW_VERSION);
}

TEST(Usage, TheReadmeTableIsTheListOfOptions) {
    const std::string readme = SourceFile("README.md");
    ASSERT_FALSE(readme.empty());
    for (const TkdOptionKey& key : OptionKeys()) {
        const std::string row = "| `" + std::string(key.Name) + "` | ";
        const auto at = readme.find(row);
        ASSERT_NE(at, std::string::npos) << key.Name << " has no row";
        // If the row is the last line with no newline, find gives npos, and substr stops at the
        // end of the text.
        const std::string line = readme.substr(at, readme.find('\n', at) - at);
        // The default and the meaning must follow in this row, in this order and between the
        // table's bars.
        EXPECT_NE(line.find("| " + std::string(key.Default) + " | " + std::string(key.Meaning) + " |"), std::string::npos)
            << line;
    }
}

TEST(Usage, TheManualPageSaysWhatTheHelpSays) {
    const std::string page = ManPage();
    // rfind with position 0 gives 0 only when the page begins with this header.
    EXPECT_EQ(page.rfind(".TH SLIDEWRIGHT 1", 0), 0u);
    for (const TkdOptionKey& key : OptionKeys()) EXPECT_NE(page.find(".B " + std::string(key.Name) + "\n"), std::string::npos) << key.Name;
    for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH OPTIONS", ".SH EXIT STATUS", ".SH FILES"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
    EXPECT_NE(page.find("with FailureExitCode=1: the run ended and files failed"), std::string::npos);
}

// What the help says about the command line is in the manual page line for
// line (an entry's term and meaning apart, as a tagged paragraph), and the
// README shows the same way of quoting a value.
TEST(Usage, TheCommandLineIsDescribedAlikeInTheHelpTheManualPageAndTheReadme) {
    const std::string usage = UsageText();
    const std::string page = ManPage();
    const auto from = usage.find("ARGUMENT is one of:\n");
    ASSERT_NE(from, std::string::npos);
    // The section runs from its heading up to the first blank line.
    const std::string section = usage.substr(from, usage.find("\n\n", from) - from);
    for (const char* said : {"-i, -u", "-help, -?, /?, -v", "--help and --version win", "refused (exit code 2)",
                             "double-quoted stretch", "given twice keeps its first value"})
        EXPECT_NE(section.find(said), std::string::npos) << said;
    std::size_t lines = 0;
    // Starts after the heading line; once the last line has been read, end equals the size and at
    // passes it, which ends the loop.
    for (std::size_t at = section.find('\n') + 1, end; at < section.size(); at = end + 1) {
        end = section.find('\n', at);
        if (end == std::string::npos) end = section.size();
        std::string line = section.substr(at, end - at);
        // Exactly two leading spaces mark an entry; deeper indented lines continue one and are
        // compared as plain text.
        const bool entry = line.starts_with("  ") && !line.starts_with("   ");
        line.erase(0, line.find_first_not_of(' '));
        const auto roff = [](const std::string& text) {
            std::string out;
            // Writes text as the manual page spells it: each '-' becomes "\-" and each backslash
            // becomes "\e", so "-i, -u" becomes "\-i, \-u".
            for (char c : text) out += c == '-' ? std::string("\\-") : c == '\\' ? std::string("\\e") : std::string(1, c);
            return out;
        };
        // The term ends at the first double space; the meaning starts at the next non-blank
        // character, and the two must appear as a .TP paragraph with a bold term.
        const auto gap = line.find("  ");
        if (entry && gap != std::string::npos) {
            EXPECT_NE(page.find(".TP\n.B " + roff(line.substr(0, gap)) + "\n" +
                                roff(line.substr(line.find_first_not_of(' ', gap))) + "\n"),
                      std::string::npos)
                << line;
        } else {
            EXPECT_NE(page.find(roff(line) + "\n"), std::string::npos) << line;
        }
        ++lines;
    }
    // At least ten lines must have been compared, so an empty or cut section cannot pass.
    EXPECT_GE(lines, 10u);
    // A raw string keeps the double quotes and the commas inside them.
    const std::string example = R"(slidewright '-P:Source="/in/a,b/*.ppt?",Target=/out/,PureConsole=1')";
    EXPECT_NE(section.find("  " + example + "\n"), std::string::npos);
    EXPECT_NE(SourceFile("README.md").find(example), std::string::npos);
    for (const char* code : {"  130, 143  "}) EXPECT_NE(usage.find(code), std::string::npos);
}
