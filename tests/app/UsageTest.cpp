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

std::string SourceFile(const std::string& relative) {
    const char* root = std::getenv("SW_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Usage, NamesEveryOptionWithItsDefaultAndMeaning) {
    const std::string usage = UsageText();
    for (const TkdOptionKey& key : OptionKeys()) {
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
        const std::string line = readme.substr(at, readme.find('\n', at) - at);
        EXPECT_NE(line.find("| " + std::string(key.Default) + " | " + std::string(key.Meaning) + " |"), std::string::npos)
            << line;
    }
}

TEST(Usage, TheManualPageSaysWhatTheHelpSays) {
    const std::string page = ManPage();
    EXPECT_EQ(page.rfind(".TH SLIDEWRIGHT 1", 0), 0u);
    for (const TkdOptionKey& key : OptionKeys()) EXPECT_NE(page.find(".B " + std::string(key.Name) + "\n"), std::string::npos) << key.Name;
    for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH OPTIONS", ".SH EXIT STATUS", ".SH FILES"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
    EXPECT_NE(page.find("with FailureExitCode=1: the run ended and files failed"), std::string::npos);
}
