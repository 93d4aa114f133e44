#include "platform/HtmlText.h"

#include <gtest/gtest.h>

#include "platform/Utf8.h"

using sw::platform::HtmlControls;
using sw::platform::HtmlEscaped;

// The one escaper, for the report pages (controls as pictures) and the HTML
// outline (controls that XML cannot hold as U+FFFD): whatever the text holds,
// the result is UTF-8 that HTML and XML read as that text.
TEST(HtmlText, EscapesForContentAndAttributes) {
    const struct { std::string text, pictures, replaced; } cases[] = {
        {"plain text, /in/a.ppt", "plain text, /in/a.ppt", "plain text, /in/a.ppt"},
        {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;",
         "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
        {"a & b \"c\"", "a &amp; b &quot;c&quot;", "a &amp; b &quot;c&quot;"},
        {"&amp;", "&amp;amp;", "&amp;amp;"},
        {"line\nbreak\ttab\x1b[31m\x7f", "line\xE2\x90\x8A" "break\ttab\xE2\x90\x9B[31m\xE2\x90\xA1",
         "line\nbreak\ttab\xEF\xBF\xBD[31m\xEF\xBF\xBD"},
        {std::string("nul\0cr\r", 7), "nul\xE2\x90\x80" "cr\xE2\x90\x8D", "nul\xEF\xBF\xBD" "cr\r"},
        {"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80",
         "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80"},
        // Bytes that are not UTF-8: U+FFFD each.
        {"\xFF" "a\xC3" "b\xE2\x82", "\xEF\xBF\xBD" "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD",
         "\xEF\xBF\xBD" "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        // C1 controls and noncharacters: U+FFFD too.
        {"\xC2\x85\xC2\x9B|\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xB7\x90", "\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
         "\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlEscaped(c.text), c.pictures) << c.text;
        EXPECT_EQ(HtmlEscaped(c.text, HtmlControls::Replaced), c.replaced) << c.text;
        EXPECT_TRUE(sw::platform::IsValidUtf8(c.replaced));
    }
}
