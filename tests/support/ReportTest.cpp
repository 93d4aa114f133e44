// The failure report, the error report and the notices: local pages in the
// program's files folder, opened through the opener; what they say goes to
// the web site only through their send link.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "InfoFixture.h"
#include "platform/HtmlText.h"
#include "platform/Paths.h"
#include "support/ProductInfo.h"

namespace {

// The site as a std::string, so the expected addresses can be joined with +.
const std::string kSite = sw::support::kWebSite;
constexpr auto npos = std::string::npos;

// The report pages in a folder, by name.
std::vector<std::string> Pages(const std::string& folder) {
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Only names with the report prefix and the .html ending count, so the planted decoys and
        // the program's other files in the folder are not taken for pages.
        if (name.starts_with("slidewright-report-") && name.ends_with(".html")) pages.push_back(entry.path().string());
    }
    // Directory order is unspecified, so the list is sorted before it is compared with the
    // expected paths.
    std::sort(pages.begin(), pages.end());
    return pages;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The next search starts one past the last hit, so overlapping hits count too: "aa" in "aaa"
    // counts 2.
    for (auto at = text.find(what); at != npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Builds the anchor as a page must hold it: the address is HTML-escaped (& becomes &amp;), the
// caption is taken as it is.
std::string Link(const std::string& address, const char* caption) {
    return "<a href=\"" + sw::platform::HtmlEscaped(address) + "\">" + caption + "</a>";
}

}  // namespace

TEST(Report, FailuresBecomeALocalPageOpenedThroughTheOpener) {
    InfoFixture f;
    TkdInfo& info = f.Make();
    const std::vector<std::string> failures = {
        "\"/in/a b#1?.ppt\" is not a presentation: the file is empty",
        "Cannot open \"/in/<script>alert(1)</script>&.pptx\": Permission denied",
        "the search stopped early",
    };
    // The count passed is the run's total of failures, and the list holds its distinct messages,
    // so the page says 7 failures and 3 messages. The returned path is that of the page written,
    // which is also the one target opened.
    const std::string page = info.FailureReport(failures, 7);
    EXPECT_EQ(f.opened, std::vector<std::string>{page});
    EXPECT_EQ(Pages(f.tmp.dir()), std::vector<std::string>{page});
    // The page lies in the program's files folder, which the fixture places in the temporary
    // folder.
    EXPECT_EQ(sw::platform::FolderPart(page), f.tmp.dir());
    EXPECT_TRUE(page.ends_with(".html")) << page;

    const std::string html = sw::test::readFile(page);
    EXPECT_NE(html.find("<title>Slidewright Converter: failure report</title>"), npos);
    EXPECT_NE(html.find("The run ended with 7 failures, 3 distinct messages:"), npos) << html;
    EXPECT_NE(html.find("<li>&quot;<a href=\"file:///in/a%20b%231%3F.ppt\">/in/a b#1?.ppt</a>&quot; is not a "
                        "presentation: the file is empty</li>"),
              npos)
        << html;
    EXPECT_NE(html.find("<a href=\"file:///in/%3Cscript%3Ealert%281%29%3C/script%3E%26.pptx\">/in/&lt;script&gt;"
                        "alert(1)&lt;/script&gt;&amp;.pptx</a>"),
              npos)
        << html;
    EXPECT_NE(html.find("<li>the search stopped early</li>"), npos);
    // Although a message contains <script>, the escaping keeps any loading tag out of the page.
    for (const char* loads : {"<script", "<img", "<link", "<iframe", "src=\"", "url("})
        EXPECT_EQ(html.find(loads), npos) << loads;

    // The one way out: the address the web site has always received, there
    // to be pressed, and said what it sends.
    std::size_t leftOut = 99;
    const std::string address = info.SendAddress(failures, leftOut);
    EXPECT_EQ(leftOut, 0u);
    // The e= value is the joined messages run through ReportValue, followed by the same p, v, c
    // and i tail that OpenPage uses.
    EXPECT_EQ(address, kSite + "/net/?a=err&e=" + TkdInfo::ReportValue(TkdInfo::FailureText(failures)) +
                           "&p=pres2doc&v=" + SW_VERSION + "&c=r1&i=" + std::to_string(info.InstallStamp));
    EXPECT_NE(html.find(Link(address, "Send report")), npos) << html;
    // Two web addresses in all: the send link, and the site named in the note.
    EXPECT_EQ(Count(html, "https://"), 2u) << "the send link, and the site named in the note";
    EXPECT_NE(html.find("nothing on it has been sent"), npos);
    EXPECT_NE(html.find("usage counters (r1)"), npos);
}

TEST(Report, TheSendAddressQuotesEscapesAndDropsQuotes) {
    // FailureText joins messages with commas and doubles inner quotes; "one" stays bare while
    // messages holding a space or a comma are quoted.
    const struct { std::vector<std::string> failures; const char* text; } cases[] = {
        {{"Bad file"}, "\"Bad file\""},
        {{"Can't open \"x?.ppt\""}, "\"Can't open \"\"x?.ppt\"\"\""},
        {{"one", "two,three"}, "one,\"two,three\""},
        {{"CreateDir Failed: /out/"}, "\"CreateDir Failed: /out/\""},
    };
    for (const auto& c : cases) EXPECT_EQ(TkdInfo::FailureText(c.failures), c.text);

    InfoFixture f;
    TkdInfo& info = f.Make();
    std::size_t leftOut = 0;
    std::string address = info.SendAddress({"Can't open \"x?.ppt\""}, leftOut);
    // In the address itself the quotes are dropped, and ' becomes %27, a space %20 and ? %3F;
    // rfind from 0 returning 0 means the address starts with the expected prefix.
    EXPECT_EQ(address.rfind(kSite + "/net/?a=err&e=Can%27t%20open%20x%3F.ppt&p=pres2doc", 0), 0u) << address;
    EXPECT_EQ(address.find('"'), npos);

    // A file name may hold anything but "/" and NUL: none of it may add
    // parameters, cut the address or break it over lines.
    address = info.SendAddress({"Cannot read /in/a&c=0#x\nSuccess => fake.ppt\t%\xC3\xA9", "two"}, leftOut);
    EXPECT_NE(address.find("e=Cannot%20read%20%2Fin%2Fa%26c%3D0%23x%0ASuccess%20%3D%3E%20fake.ppt%09%25%C3%A9%2Ctwo&p="),
              npos)
        << address;
    // Nothing at or below the space: no control character, and no space that could cut the
    // address.
    for (char c : address) EXPECT_GT(static_cast<unsigned char>(c), ' ') << address;
    // With no # left, no part of a message can turn into a fragment.
    EXPECT_EQ(address.find('#'), npos);
}

// Thousands of distinct failures: the page lists them all, the send address
// takes those that fit into its limit and says how many it left out.
TEST(Report, ThousandsOfFailuresKeepTheSendAddressShort) {
    InfoFixture f;
    TkdInfo& info = f.Make();
    std::vector<std::string> failures;
    // The messages are all distinct, since each carries its own number.
    for (int i = 0; i < 3000; ++i)
        failures.push_back("\"/data/presentations/quarterly reviews/region " + std::to_string(i) +
                           "/review.pptx\" is not a presentation: it is neither a package nor a compound file");
    std::size_t leftOut = 0;
    const std::string address = info.SendAddress(failures, leftOut);
    // The address stays within the limit however many messages there are.
    EXPECT_LE(address.size(), TkdInfo::SendAddressLimit);
    // Within 400 characters of the limit, so messages are added as long as they fit, not cut off
    // early.
    EXPECT_GT(address.size(), TkdInfo::SendAddressLimit - 400) << "as many as fit";
    ASSERT_GT(leftOut, 2900u);
    const std::size_t kept = failures.size() - leftOut;
    const std::vector<std::string> first(failures.begin(), failures.begin() + static_cast<std::ptrdiff_t>(kept));
    // The kept messages come first, in order, followed by ",(N more left out)" encoded as %2C%28
    // ... %20more%20left%20out%29, and then the usual tail.
    EXPECT_EQ(address, kSite + "/net/?a=err&e=" + TkdInfo::ReportValue(TkdInfo::FailureText(first)) + "%2C%28" +
                           std::to_string(leftOut) + "%20more%20left%20out%29&p=pres2doc&v=" + SW_VERSION +
                           "&c=r1&i=" + std::to_string(info.InstallStamp));

    // The page gets all 3000 messages and the run's total of 3500, independent of the address
    // limit.
    const std::string html = sw::test::readFile(info.FailureReport(failures, 3500));
    EXPECT_EQ(Count(html, "<li>"), 3000u);
    EXPECT_EQ(Count(html, "<a href=\"file:///data/presentations/quarterly%20reviews/region%20"), 3000u);
    EXPECT_NE(html.find("The run ended with 3500 failures, 3000 distinct messages:"), npos);
    EXPECT_NE(html.find(Link(address, "Send report")), npos);
    // The note gives the same left-out count as the send address.
    EXPECT_NE(html.find("the messages above (" + std::to_string(leftOut) +
                        " messages that do not fit into a web address left out)"),
              npos);
}

// Only the newest pages stay; the program's other files are not touched.
TEST(Report, TheNewestPagesAreKept) {
    InfoFixture f;
    TkdInfo& info = f.Make();
    // Two decoys: one with the wrong prefix, and one with the right prefix but not ending in
    // .html; pruning must leave both.
    f.tmp.write("other-report-1.html", "not ours");
    f.tmp.write("slidewright-report-notes.txt", "not a page");
    std::vector<std::string> written;
    // Eight pages, each opened as it is written, so the opened list matches the written one in
    // order.
    for (int i = 0; i < 8; ++i) written.push_back(info.FailureReport({"failure " + std::to_string(i)}, 1));
    EXPECT_EQ(f.opened, written);
    // The newest ReportPagesKept pages are the last ones written; sorted here, because Pages sorts
    // too. This needs ReportPagesKept to be at most 8.
    std::vector<std::string> newest(written.end() - TkdInfo::ReportPagesKept, written.end());
    std::sort(newest.begin(), newest.end());
    EXPECT_EQ(Pages(f.tmp.dir()), newest);
    EXPECT_NE(sw::test::readFile(written.back()).find("failure 7"), npos);
    EXPECT_EQ(sw::test::readFile(f.tmp.dir() + "other-report-1.html"), "not ours");
    EXPECT_TRUE(std::filesystem::exists(f.tmp.dir() + "slidewright-report-notes.txt"));
    // The store file in the same folder survives the pruning.
    EXPECT_TRUE(std::filesystem::exists(f.StoreFile()));
}

TEST(Report, AnErrorIsCountedAndShownOnALocalPage) {
    InfoFixture f;
    TkdInfo& info = f.Make();
    // HandleError counts under E in the store (1 after the first error) and opens an error page.
    info.HandleError("Cannot write \"/out/a&b.rtf\": No space left on device");
    EXPECT_EQ(info.StoreValue("E"), "1");
    ASSERT_EQ(f.opened.size(), 1u);
    EXPECT_EQ(Pages(f.tmp.dir()), f.opened);
    const std::string html = sw::test::readFile(f.opened[0]);
    EXPECT_NE(html.find("<title>Slidewright Converter: error report</title>"), npos);
    EXPECT_NE(html.find("<li>Cannot write &quot;<a href=\"file:///out/a%26b.rtf\">/out/a&amp;b.rtf</a>&quot;: No "
                        "space left on device</li>"),
              npos)
        << html;
    std::size_t leftOut = 0;
    // The error page's send link uses the same SendAddress as the failure report, given the
    // message as its one failure.
    const std::string address = info.SendAddress({"Cannot write \"/out/a&b.rtf\": No space left on device"}, leftOut);
    EXPECT_EQ(address.rfind(kSite + "/net/?a=err&e=Cannot%20write%20%2Fout%2Fa%26b.rtf%3A%20No%20space", 0), 0u);
    EXPECT_NE(html.find(Link(address, "Send report")), npos) << html;
}

// The notices of an installer (-I, -U) open a local page too: the address
// they used to open is its send link.
TEST(Report, NoticesAreLocalPagesWithTheirAddressAsSendLink) {
    // An extra of more than 10000 characters; the third case expects it to be left out of the send
    // address whole.
    const std::string longText = "src=" + std::string(10000, 'x');
    const struct { const char* action; std::string extra; const char* title; std::string address; } cases[] = {
        {"ins", "src=cd", "install notice", "/net/?a=ins&p=pres2doc&v=" SW_VERSION "&c=r1&i=STAMP&src=cd"},
        {"uni", "", "uninstall notice", "/net/?a=uni&p=pres2doc&v=" SW_VERSION "&c=r1&i=STAMP"},
        {"ins", longText, "install notice", "/net/?a=ins&p=pres2doc&v=" SW_VERSION "&c=r1&i=STAMP"},
    };
    for (const auto& c : cases) {
        InfoFixture f;
        TkdInfo& info = f.Make();
        info.OpenPage("", c.action, c.extra);
        ASSERT_EQ(f.opened.size(), 1u) << c.action;
        EXPECT_EQ(Pages(f.tmp.dir()), f.opened);
        const std::string html = sw::test::readFile(f.opened[0]);
        std::string address = kSite + c.address;
        // Puts the actual stamp in place of the 5-character STAMP placeholder.
        address.replace(address.find("STAMP"), 5, std::to_string(info.InstallStamp));
        EXPECT_NE(html.find(std::string("<title>Slidewright Converter: ") + c.title + "</title>"), npos) << html;
        EXPECT_NE(html.find(Link(address, "Send notice")), npos) << html;
        // Two web addresses, as on the failure report: the send link and the site named in the
        // note.
        EXPECT_EQ(Count(html, "https://"), 2u) << "the send link, and the site named in the note";
        // Opening a notice adds nothing to the store: it holds only these two lines.
        EXPECT_EQ(info.StoreLines(), (std::vector<std::string>{"v=2", "R=1"}));
    }
}

// A files folder that cannot be written: the failure report says why, the
// error report and the notices pass over it; nothing is opened.
TEST(Report, APageThatCannotBeWrittenOpensNothing) {
    InfoFixture f;
    // A file takes the name the files folder should have, so no page can be written there.
    f.tmp.write("blocked", "a file where the folder should be");
    std::vector<std::string> opened;
    // A TkdInfo of its own, whose files folder is the blocked path, and a list of its own that
    // records what it opens.
    TkdInfo info(*f.app, sw::platform::ProgramFiles(f.exe, f.tmp.dir() + "blocked"),
                 [&](const std::string& target) { opened.push_back(target); });
    info.Project = f.project.get();
    // Only the failure report passes the write error on, as std::system_error.
    EXPECT_THROW(info.FailureReport({"failure"}, 1), std::system_error);
    EXPECT_NO_THROW(info.HandleError("an error"));
    EXPECT_NO_THROW(info.OpenPage("", "ins", "src=cd"));
    EXPECT_TRUE(opened.empty());
    // A page of the web site needs no local file, so it still opens.
    info.OpenPage("download", "", "");  // the pages of the web site stay as they are
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind(kSite + "/en/pres2doc/download.htm?", 0), 0u);
}
