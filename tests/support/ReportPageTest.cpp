// The pieces of the report pages: messages with their links, the page itself.
#include <gtest/gtest.h>

#include "platform/Utf8.h"
#include "support/ReportPage.h"

using sw::support::LinkedMessage;

// The paths a message quotes become links; whatever else it quotes, or a
// quote left open, stays text. Everything is escaped.
TEST(ReportPage, QuotedPathsInAMessageBecomeLinks) {
    const struct { std::string message, html; } cases[] = {
        {"\"/in/a b#1?.ppt\" is not a presentation: the file is empty",
         "&quot;<a href=\"file:///in/a%20b%231%3F.ppt\">/in/a b#1?.ppt</a>&quot; is not a presentation: the file is empty"},
        {"same target as \"/in/deck.pptx\", converted in this run",
         "same target as &quot;<a href=\"file:///in/deck.pptx\">/in/deck.pptx</a>&quot;, converted in this run"},
        {"Cannot open \"/in/<b>&.pptx\": Permission denied",
         "Cannot open &quot;<a href=\"file:///in/%3Cb%3E%26.pptx\">/in/&lt;b&gt;&amp;.pptx</a>&quot;: Permission denied"},
        {"\"/in/say \"hi\".ppt\" is damaged",
         "&quot;<a href=\"file:///in/say%20%22hi%22.ppt\">/in/say &quot;hi&quot;.ppt</a>&quot; is damaged"},
        {"\"/in/x.ppt\" is damaged: the stream \"PowerPoint Document\" claims 9 bytes",
         "&quot;<a href=\"file:///in/x.ppt\">/in/x.ppt</a>&quot; is damaged: the stream &quot;PowerPoint "
         "Document&quot; claims 9 bytes"},
        {"the stream \"Pictures\" of \"/in/x.ppt\"",
         "the stream &quot;Pictures&quot; of &quot;<a href=\"file:///in/x.ppt\">/in/x.ppt</a>&quot;"},
        {"\"/in/a\nb.ppt\" is damaged",
         "&quot;<a href=\"file:///in/a%0Ab.ppt\">/in/a\xE2\x90\x8A" "b.ppt</a>&quot; is damaged"},
        {"\"relative.ppt\" is damaged", "&quot;relative.ppt&quot; is damaged"},
        {"Cannot open \"/in/open.ppt", "Cannot open &quot;/in/open.ppt"},
        {"CreateDir Failed: /out/", "CreateDir Failed: /out/"},
        {"", ""},
    };
    // The message is printed with a failure, so a failing case can be told apart in the output.
    for (const auto& c : cases) EXPECT_EQ(LinkedMessage(c.message), c.html) << c.message;
}

TEST(ReportPage, APageLoadsNothingAndLeavesOnlyThroughItsSendLink) {
    sw::support::ReportPage page;
    page.Title = "Tom & Jerry <report>";
    page.Lead = "2 failures:";
    // The second message is markup that must come out as text, not as an element the browser would
    // load.
    page.Messages = {"\"/in/a.ppt\" is damaged", "<img src=x onerror=alert(1)>"};
    std::string html = sw::support::ReportHtml(page);
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n"));
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<title>Tom &amp; Jerry &lt;report&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find("<p>2 failures:</p>\n<ul>\n<li>&quot;<a href=\"file:///in/a.ppt\">"), std::string::npos);
    EXPECT_NE(html.find("<li>&lt;img src=x onerror=alert(1)&gt;</li>"), std::string::npos);
    // A page without a SendCaption gets no send link, even though nothing else on it is a web
    // address.
    EXPECT_EQ(html.find("https://"), std::string::npos) << "no send link without a caption";
    EXPECT_EQ(html.find("http://"), std::string::npos);
    EXPECT_EQ(html.find("<img"), std::string::npos);

    // With the three send fields set, the note comes as a paragraph right before the link, and the
    // & signs of the address are escaped in the href.
    page.SendCaption = "Send report";
    page.SendAddress = "https://example.org/net/?a=err&e=x&p=y";
    page.SendNote = "Nothing was sent.";
    html = sw::support::ReportHtml(page);
    EXPECT_NE(html.find("<p>Nothing was sent.</p>\n<p><a href=\"https://example.org/net/?a=err&amp;e=x&amp;p=y\">Send "
                        "report</a></p>"),
              std::string::npos);
    EXPECT_EQ(html.find("https://"), html.find("https://example.org/net/")) << "one web address, the send link";
    EXPECT_EQ(html.find("https://", html.find("https://example.org/net/") + 1), std::string::npos);
    EXPECT_EQ(html.find("http://"), std::string::npos);
    // Substrings through which a page would fetch something; none may appear, whatever the
    // messages hold.
    for (const char* loads : {"<script", "<img", "<link", "<iframe", "<object", "<embed", "src=\"", "url("})
        EXPECT_EQ(html.find(loads), std::string::npos) << loads;
}

// A file name is bytes: those that are not UTF-8 show as U+FFFD, so that the
// page is UTF-8 as it says.
TEST(ReportPage, BytesThatAreNotUtf8ShowAsReplacementCharacters) {
    sw::support::ReportPage page;
    // A lone \xFF is not UTF-8 and must not reach the page as it is.
    page.Title = "Report of \xFF";
    // \xE9 and a \xC3 followed by a space are both invalid; each turns into one replacement
    // character in the link text.
    page.Messages = {"\"/in/caf\xE9 \xC3.ppt\" is damaged"};
    const std::string html = sw::support::ReportHtml(page);
    EXPECT_TRUE(sw::platform::IsValidUtf8(html));
    EXPECT_NE(html.find("<title>Report of \xEF\xBF\xBD</title>"), std::string::npos) << html;
    // The href keeps the original bytes percent-encoded as %E9 and %C3, so the link still names
    // the real file, while only the visible text is replaced.
    EXPECT_NE(html.find("<a href=\"file:///in/caf%E9%20%C3.ppt\">/in/caf\xEF\xBF\xBD \xEF\xBF\xBD.ppt</a>"),
              std::string::npos)
        << html;
}
