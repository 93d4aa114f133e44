/*
 * Checks the conversions between file: URLs and local paths. FileUrlToPath percent-decodes the
 * local forms, returns any other text unchanged, and throws RemoteFileUrl when a host is named.
 * FileUrlOfPath must lead back to its path through FileUrlToPath.
 */
#include "platform/FileUrl.h"

#include <gtest/gtest.h>

// Worked: "%20" becomes a space, while a bare "%" and "%zz" are kept. "FILE:" or a leading space
// is not recognised, so the text is returned unchanged.
TEST(FileUrlToPath, FollowsTheFileUriForms) {
    const struct { const char* text; const char* path; } cases[] = {
        {"file:///a/b", "/a/b"},
        {"file:/a/b", "/a/b"},
        {"file://localhost/a/b", "/a/b"},
        {"file://LocalHost/a/b", "/a/b"},
        {"file:///in/my%20deck/%C3%A9.ppt", "/in/my deck/\xC3\xA9.ppt"},
        {"file:///in/100%", "/in/100%"},              // a bare "%" stays
        {"file:///in/%zz", "/in/%zz"},
        {"file:///in/*.ppt?", "/in/*.ppt?"},          // "?" belongs to the mask here
        {"file://", ""},
        {"file:", ""},
        {"FILE:///a/b", "FILE:///a/b"},               // exact case only
        {" file:///a", " file:///a"},
        {"/plain/path/*.ppt?", "/plain/path/*.ppt?"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sw::platform::FileUrlToPath(c.text), c.path) << c.text;
    }
}

// A local path under "/host/..." would be written instead of the other
// computer's share: such addresses are refused, naming the host.
TEST(FileUrlToPath, RefusesAddressesOfOtherComputers) {
    const struct { const char* text; const char* host; } cases[] = {
        {"file://host/share/x", "(host)"},
        {"file://10.1.2.3/pub/", "(10.1.2.3)"},
        {"file:////server/share/x", "(server)"},  // the four-slash share form
        {"file://host", "(host)"},
    };
    for (const auto& c : cases) {
        try {
            sw::platform::FileUrlToPath(c.text);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const sw::platform::RemoteFileUrl& refused) {
            // The message must name both the host in parentheses and the whole text given.
            EXPECT_NE(std::string(refused.what()).find(c.host), std::string::npos) << refused.what();
            EXPECT_NE(std::string(refused.what()).find(c.text), std::string::npos) << refused.what();
        }
    }
}

TEST(PercentEncoded, KeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(sw::platform::PercentEncoded("aZ09-._~"), "aZ09-._~");
    // Reserved characters, "/" included, are encoded, and "%" becomes "%25".
    EXPECT_EQ(sw::platform::PercentEncoded("a b\r\nc&d=e#f/%\xC3\xA9"), "a%20b%0D%0Ac%26d%3De%23f%2F%25%C3%A9");
    EXPECT_EQ(sw::platform::PercentDecoded(sw::platform::PercentEncoded("x\ny%zz")), "x\ny%zz");
}

TEST(FileUrlOfPath, EncodesThePathAndLeadsBackToIt) {
    const struct { std::string path, url; } cases[] = {
        {"/in/deck.pptx", "file:///in/deck.pptx"},
        {"/in/a b#1?.ppt", "file:///in/a%20b%231%3F.ppt"},
        {"/in/100%&x=1;\"q\".ppt", "file:///in/100%25%26x%3D1%3B%22q%22.ppt"},
        {"/in/line\nbreak/caf\xC3\xA9.ppt", "file:///in/line%0Abreak/caf%C3%A9.ppt"},
        {"/out/", "file:///out/"},
    };
    for (const auto& c : cases) {
        // Unlike PercentEncoded, "/" stays a separator, while "#", "?" and "%" are encoded so that
        // decoding gives the path back.
        EXPECT_EQ(sw::platform::FileUrlOfPath(c.path), c.url);
        EXPECT_EQ(sw::platform::FileUrlToPath(sw::platform::FileUrlOfPath(c.path)), c.path);
    }
}
