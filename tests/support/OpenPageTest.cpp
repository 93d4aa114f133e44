/*
 * Tests TkdInfo::OpenPage through InfoFixture, whose opener records each target instead of opening
 * it, so every test can compare the exact address or path handed to the shell. The cases cover the
 * web addresses for download, the site itself and the support mail, how empty project values and
 * the title's ampersand come out, where help looks for the manual, and how the install stamp packs
 * the folder's creation time. Each address ends with the same query tail that the stamp and the
 * program version make.
 */
#include <gtest/gtest.h>

#include "InfoFixture.h"
#include "support/ProductInfo.h"
#include "support/TkdFileUtils.h"

namespace {
// The site as a std::string, so that the expected targets below can be built with + from it.
const std::string kSite = sw::support::kWebSite;
}

TEST(OpenPage, AddressesForEveryKindOfPage) {
    InfoFixture f;
    TkdInfo& info = f.Make();
    // The install stamp in decimal, as it appears after i= in the addresses and after the dash in
    // the mail subject.
    const std::string stamp = std::to_string(info.InstallStamp);
    const std::string tail = std::string("p=pres2doc&v=") + SW_VERSION + "&c=r1&i=" + stamp;  // store: v=2, R=1
    // Each case gives the kind, action and extra that OpenPage gets and the one target it must
    // open; an empty kind opens the site root with only the query tail.
    const struct { const char* kind; std::string action; const char* extra; std::string target; } cases[] = {
        {"download", "", "", kSite + "/en/pres2doc/download.htm?" + tail},
        {"", "", "", kSite + "?" + tail},
        {"supports", "", "", std::string("mailto:") + sw::support::kSupportMail +
                                 "?subject=Support required for Slidewright Converter " + SW_VERSION + " - " + stamp},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the size check proves that this call alone opened exactly
        // one target.
        f.opened.clear();
        info.OpenPage(c.kind, c.action, c.extra);
        ASSERT_EQ(f.opened.size(), 1u);
        EXPECT_EQ(f.opened[0], c.target) << c.kind << "|" << c.action;
    }
}

TEST(OpenPage, EmptyValuesAreLeftOutAndTheTitleAmpersandIsSpelledOut) {
    InfoFixture f;
    TkdInfo& info = f.Make();
    // An empty version is left out of the subject, but its space stays: "for A And B & C " plus "
    // - " gives the two spaces expected below.
    f.project->Version = "";
    // Only the first ampersand is spelled out: "A & B & C" becomes "A And B & C".
    f.project->Title = "A & B & C";
    info.OpenPage("supports", "", "");
    EXPECT_EQ(f.opened.back(), std::string("mailto:") + sw::support::kSupportMail +
                                   "?subject=Support required for A And B & C  - " + std::to_string(info.InstallStamp));
    // Without a project, the p= and v= parameters are left out and only c= and i= remain.
    info.Project = nullptr;
    info.OpenPage("", "", "");
    EXPECT_EQ(f.opened.back(), kSite + "?c=r1&i=" + std::to_string(info.InstallStamp));
}

// Help opens the user manual, found from the program's folder: installed
// (PREFIX/bin/slidewright with PREFIX/share/doc/slidewright/manual.html), or
// in the build tree (slidewright.html beside the program).
TEST(OpenPage, HelpOpensTheInstalledManualElseTheOneBesideTheProgram) {
    const std::string installed = "usr/share/doc/slidewright/manual.html";
    const std::string beside = "usr/bin/slidewright.html";
    // The last case puts files with the right names in the wrong folders and with the wrong names
    // in the right ones, so neither layout matches and the path beside the program is used.
    const struct { std::vector<std::string> files; std::string opened; } cases[] = {
        {{installed}, installed},
        {{installed, beside}, installed},
        {{beside}, beside},
        {{}, beside},  // asked for even when missing
        {{"usr/share/doc/slidewright/slidewright.html", "usr/bin/manual.html", "share/doc/slidewright/manual.html"},
         beside},
    };
    for (const auto& c : cases) {
        InfoFixture f;
        // Moves the program into usr/bin, so that the temporary folder plays PREFIX for the
        // installed layout.
        f.exe = f.tmp.dir() + "usr/bin/slidewright";
        f.tmp.write("usr/bin/slidewright", "program");
        for (const std::string& file : c.files) f.tmp.write(file, "<!DOCTYPE html>");
        // Remakes the project for the moved program; InfoFixture::Make hides the base one, so it
        // has to be named.
        f.ProjectFixture::Make();
        TkdInfo& info = f.Make();
        info.OpenPage("h", "", "");
        ASSERT_EQ(f.opened.size(), 1u);
        EXPECT_EQ(f.opened[0], f.tmp.dir() + c.opened) << "with " << c.files.size() << " file(s)";
    }
}

TEST(OpenPage, StampPacksTheFolderCreationTime) {
    InfoFixture f;
    TkdInfo& info = f.Make();
    EXPECT_NE(info.InstallStamp, -1);
    // The top 16 bits hold a date whose bits from 9 up count years from 1980, as in the DOS date
    // format; a folder made from 2020 on gives at least 40 there.
    const std::uint32_t date = static_cast<std::uint32_t>(info.InstallStamp) >> 16;
    EXPECT_GE(1980 + (date >> 9), 2020u);  // a folder made just now
    // A missing path gives -1, the value the check above rules out for the install stamp.
    EXPECT_EQ(TkdFileUtils::FileStamp(f.tmp.dir() + "missing", true, true), -1);
}
