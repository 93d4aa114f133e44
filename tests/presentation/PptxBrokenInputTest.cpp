// Broken packages: each fails with a clear error of the right kind, never a
// crash or a hang.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include "PptxTestSupport.h"
#include "presentation/EngineError.h"

namespace sw::pres {
namespace {

using test::para;
using test::PptxBuilder;
using test::run;
using test::title;

// Builds a fresh one-slide package titled "fine" on each call, so callers such as the Truncated
// case get two identical byte strings from two calls.
std::string deck() {
    PptxBuilder b;
    b.addSlide(title("fine"));
    return b.build();
}

// Copies the builder's part map, overwrites or adds the named entry with the given bytes, and zips
// the map anew, so the rest of the package stays valid.
std::string withPart(const std::string& name, const std::string& content) {
    PptxBuilder b;
    b.addSlide(title("fine"));
    auto parts = b.parts();
    parts[name] = content;
    return PptxBuilder::zip(parts);
}

std::string withoutPart(const std::string& name) {
    PptxBuilder b;
    b.addSlide(title("fine"));
    auto parts = b.parts();
    // Erasing a name that is not in the map leaves the package unchanged.
    parts.erase(name);
    return PptxBuilder::zip(parts);
}

// Sets the inflated size that the central directory declares for a part.
std::string withDeclaredSize(std::string zip, const std::string& part, std::uint32_t size) {
    // rfind picks the last occurrence of the name, which is its central directory entry because
    // the local header copy comes earlier. That entry's fixed header is 46 bytes long and sits
    // just before the name.
    std::size_t name = zip.rfind(part);
    std::size_t header = name - 46;
    if (zip.compare(header, 4, "PK\x01\x02") != 0) throw std::runtime_error("no central directory entry for " + part);
    // Offset 24 of a central directory header holds the 4-byte uncompressed size. Only the
    // directory is changed, so the local header and the data still agree with each other.
    std::memcpy(&zip[header + 24], &size, 4);  // little-endian host
    return zip;
}

// Flips bytes inside a part's compressed data (found through its local header).
std::string withCorruptData(std::string zip, const std::string& part) {
    // find picks the first occurrence of the name, which is in the local header. That header's
    // fixed part is 30 bytes, with the name length at offset 26 and the extra field length at
    // offset 28.
    std::size_t name = zip.find(part);
    std::size_t header = name - 30;
    if (zip.compare(header, 4, "PK\x03\x04") != 0) throw std::runtime_error("no local header for " + part);
    auto u16 = [&](std::size_t at) { return static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1]) << 8; };
    // For "ppt/slides/slide1.xml" (21 bytes) with no extra field, the data starts 21 bytes after
    // the name.
    std::size_t data = name + u16(header + 26) + u16(header + 28);
    // XORs bytes 4 to 39 of the compressed stream and leaves the first four untouched. The stream
    // must be at least 40 bytes long, and the CRC and sizes keep their old values.
    for (std::size_t i = data + 4; i < data + 40; ++i) zip[i] = static_cast<char>(zip[i] ^ 0x5A);
    return zip;
}

// One row of the table: the input bytes, plus the error kind and message text that reading them
// must produce.
struct BrokenCase {
    const char* name;
    std::string bytes;
    ErrorKind kind;
    const char* messagePart;  // text the message must contain
};

class PptxBrokenInput : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(PptxBrokenInput, FailsWithAClearError) {
    const BrokenCase& c = GetParam();
    TextSink sink;
    try {
        // Any exception other than EngineError escapes the try block and fails the test as well.
        readPptx(*memorySource(c.bytes, "broken.pptx"), sink);
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), c.kind) << e.what();
        // The message must name the source in double quotes, exactly as it was passed to
        // memorySource.
        EXPECT_NE(std::string(e.what()).find("\"broken.pptx\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
    }
}

// Builds a chain of empty nested elements: depth 2 gives "<a:x><a:x></a:x></a:x>".
std::string nestedXml(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<a:x>";
        close += "</a:x>";
    }
    return open + close;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PptxBrokenInput,
    ::testing::Values(
        BrokenCase{"EmptyZip", "", ErrorKind::NotAPresentation, "officeDocument"},
        BrokenCase{"Truncated", deck().substr(0, deck().size() / 2), ErrorKind::Damaged, "the package is damaged"},
        BrokenCase{"LocalHeaderOnly", std::string("PK\x03\x04", 4) + std::string(100, 'x'), ErrorKind::Damaged,
                   "the package is damaged"},
        BrokenCase{"NoPackageRelationships", withoutPart("_rels/.rels"), ErrorKind::NotAPresentation,
                   "officeDocument"},
        BrokenCase{"MainPartIsNotAPresentation",
                   withPart("ppt/presentation.xml",
                            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>"),
                   ErrorKind::NotAPresentation, "not a presentation"},
        BrokenCase{"MainPartMissing", withoutPart("ppt/presentation.xml"), ErrorKind::Damaged,
                   "ppt/presentation.xml is missing"},
        BrokenCase{"SlideNotWellFormed", withPart("ppt/slides/slide1.xml", "<p:sld><p:cSld>"), ErrorKind::Damaged,
                   "part ppt/slides/slide1.xml is not well-formed XML"},
        BrokenCase{"RelationshipsNotWellFormed", withPart("ppt/_rels/presentation.xml.rels", "<Relationships"),
                   ErrorKind::Damaged, "ppt/_rels/presentation.xml.rels"},
        BrokenCase{"DeclaredZipBomb", withDeclaredSize(deck(), "ppt/slides/slide1.xml", 0x7FFFFFFF),
                   ErrorKind::TooLarge, "ppt/slides/slide1.xml"},
        BrokenCase{"CorruptDeflateData", withCorruptData(deck(), "ppt/slides/slide1.xml"), ErrorKind::Damaged,
                   "cannot read part ppt/slides/slide1.xml: "}),
    [](const auto& info) { return std::string(info.param.name); });

// Parts whose bytes or parse trees would take more memory than a reader may
// hold, however small the sizes the zip directory declares for them.
TEST(PptxHostileInput, PartsBeyondTheMemoryCapFailAsTooLarge) {
    // 1 << 20 is 1,048,576.
    constexpr std::size_t MiB = 1 << 20;
    // The comment adds about 28 MiB of text without adding any elements.
    const std::string comment = "<!--" + std::string(28 * MiB, 'c') + "-->";
    // Appends 4-byte "<a/>" elements until the requested size is reached. 24 MiB gives exactly
    // 6,291,456 elements.
    const auto manyElements = [](std::size_t bytes) {
        std::string elements;
        elements.reserve(bytes);
        while (elements.size() < bytes) elements += "<a/>";
        return elements;
    };
    struct Case {
        const char* name;
        std::function<void(std::map<std::string, std::string>&)> enlarge;
        const char* part;  // the part the message names
        bool lie = true;   // the directory claims a few hundred bytes for every large part
    };
    const Case cases[] = {
        {"a slide of 40 MiB",
         [](auto& parts) { parts["ppt/slides/slide1.xml"] += std::string(40 * MiB, ' '); }, "ppt/slides/slide1.xml"},
        // 24 MiB of empty elements: a parse tree of several hundred MiB.
        {"a slide of millions of elements",
         [&](auto& parts) {
             std::string& slide = parts["ppt/slides/slide1.xml"];
             // Inserting before the closing tag keeps the slide well-formed, so the only failure
             // left is its size.
             slide.insert(slide.find("</p:sld>"), manyElements(24 * MiB));
         },
         "ppt/slides/slide1.xml"},
        // Each part alone is read, but a slide's master is read while the
        // presentation and the slide are held.
        {"the presentation, a slide and its master together",
         [&](auto& parts) {
             parts["ppt/presentation.xml"] += comment;
             parts["ppt/slideMasters/slideMaster1.xml"] += comment;
             std::string& slide = parts["ppt/slides/slide1.xml"];
             slide.insert(slide.find("</p:sld>"), manyElements(2 * MiB));
         },
         "ppt/slideMasters/slideMaster1.xml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PptxBuilder b;
        b.addSlide(title("fine"));
        auto parts = b.parts();
        c.enlarge(parts);
        std::string zip = PptxBuilder::zip(parts);
        // Any part over 1 MiB gets a declared size of 300 in the directory. The reader must then
        // measure what it actually inflates rather than trust the directory.
        for (const auto& [name, data] : parts)
            if (c.lie && data.size() > MiB) zip = withDeclaredSize(zip, name, 300);
        TextSink sink;
        try {
            readPptx(*memorySource(zip, "broken.pptx"), sink);
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::TooLarge) << e.what();
            // The message must read "\"broken.pptx\": part <name> ", naming the part that crossed
            // the cap.
            EXPECT_NE(std::string(e.what()).find("\"broken.pptx\": part " + std::string(c.part) + " "),
                      std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
        }
    }
    // Such parts alone are read.
    PptxBuilder b;
    b.addSlide(title("fine"));
    auto parts = b.parts();
    // This is the third case without the presentation's comment. The master and the slide succeed
    // here, so the cap applies to what is held together, not to each part alone.
    parts["ppt/slideMasters/slideMaster1.xml"] += comment;
    parts["ppt/slides/slide1.xml"].insert(parts["ppt/slides/slide1.xml"].find("</p:sld>"), manyElements(2 * MiB));
    TextSink sink;
    readPptx(*memorySource(PptxBuilder::zip(parts), "fine.pptx"), sink);
    // Only the title paragraph produces text. The comment and the empty elements add none.
    EXPECT_EQ(sink.str(), "0: fine\n");
}

TEST(PptxHostileInput, DeepNestingAndHugeRunsAreRead) {
    PptxBuilder b;
    // The 200,000 nested elements contain no text, so they leave no trace in the output.
    b.addSlide(title("deep") + "<p:sp>" + nestedXml(200000) + "</p:sp>");
    // The title is 8 << 20 = 8,388,608 characters long.
    std::string big(8 << 20, 'x');
    b.addSlide(title(big));
    TextSink sink;
    readPptx(*memorySource(b.build()), sink);
    // "0: deep\n" is eight characters, and the ninth starts the next line, which also begins with
    // "0".
    EXPECT_EQ(sink.str().substr(0, 9), "0: deep\n0");
    // The expected size is 8 for "0: deep\n", plus 3 for "0: ", plus the big title, plus 1 for its
    // newline.
    EXPECT_EQ(sink.str().size(), 8u + 3 + big.size() + 1);
}

}  // namespace
}  // namespace sw::pres
