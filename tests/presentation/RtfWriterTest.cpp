/*
 * Checks RtfWriter by feeding it outline events and searching the RTF it produces for exact
 * fragments. The Outline helper keeps the nesting the writer expects (presentation, slide, text
 * block, paragraph, run) as its chained calls move on, and finish() returns the whole document.
 * body() drops everything up to the end of the stylesheet, so searches hit only content. Tests
 * cover escaping, the header, the single level-zero paragraph per slide, font and colour
 * numbering, string targets and merged table cells. Some read the file back through pandoc, unrtf
 * or LibreOffice.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "RtfReaders.h"
#include "TempDir.h"
#include "presentation/rtf/RtfWriter.h"

namespace sw::pres {
namespace {

// Drives a writer with a small outline written as code.
class Outline {
public:
    // The presentation is begun at once, so each Outline must end with finish(), which ends it.
    Outline() : writer_(out_) { writer_.beginPresentation(); }
    // Closes any open block and slide first. Slides are numbered from 1, and beginSlide always
    // gets false as its second argument.
    Outline& slide() {
        closeSlide();
        writer_.beginSlide(++slides_, false);
        inSlide_ = true;
        return *this;
    }
    // Ends the previous block of the current slide but leaves the slide open, so call it only
    // after slide().
    Outline& block(BlockRole role) {
        closeBlock();
        writer_.beginTextBlock(role);
        inBlock_ = true;
        return *this;
    }
    // An empty text writes the paragraph with no run at all. Every paragraph is left to right.
    Outline& para(int level, const std::string& text, const CharFormat& f = {}) {
        writer_.beginParagraph(level, TextDirection::LeftToRight);
        if (!text.empty()) {
            writer_.beginRun(f);
            writer_.text(text);
            writer_.endRun();
        }
        writer_.endParagraph();
        return *this;
    }
    // Raw events for cases the helper lacks, such as line breaks, tabs and tables. Callers must
    // close what they open, because the helper tracks only its own block and slide.
    OutlineSink& sink() { return writer_; }
    std::string finish() {
        closeSlide();
        writer_.endPresentation();
        return out_.str();
    }

private:
    void closeBlock() {
        if (inBlock_) writer_.endTextBlock();
        inBlock_ = false;
    }
    void closeSlide() {
        closeBlock();
        if (inSlide_) writer_.endSlide();
        inSlide_ = false;
    }
    // out_ is declared before writer_, so the stream is constructed before the writer that is
    // given it. Swapping the two would hand the writer an unconstructed stream.
    std::ostringstream out_;
    RtfWriter writer_;
    int slides_ = 0;
    bool inSlide_ = false, inBlock_ = false;
};

// Cuts at the last stylesheet entry, so a search cannot match the header, font table or colour
// table. If the entry is missing, substr throws std::out_of_range.
std::string body(const std::string& rtf) { return rtf.substr(rtf.find("heading 9;}")); }

struct EscapeCase {
    const char* name;
    std::string text;
    std::string expected;
};

class RtfEscaping : public ::testing::TestWithParam<EscapeCase> {};

// The run is bold at 24 half-points, so its group must open with \b\fs24 and a space. Every byte
// of the whole document must stay below 0x80.
TEST_P(RtfEscaping, RunTextIsWrittenAsSevenBitRtf) {
    const EscapeCase& c = GetParam();
    CharFormat bold;
    bold.bold = true;
    bold.sizeHalfPoints = 24;
    std::string rtf = Outline().slide().block(BlockRole::Title).para(0, c.text, bold).finish();
    EXPECT_NE(body(rtf).find("{\\b\\fs24 " + c.expected + "}"), std::string::npos) << body(rtf);
    for (unsigned char ch : rtf) ASSERT_LT(ch, 0x80) << "8-bit byte in the output";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfEscaping,
    ::testing::Values(EscapeCase{"Backslash", "a\\b", "a\\\\b"}, EscapeCase{"Braces", "{x}", "\\{x\\}"},
                      EscapeCase{"Tab", "a\tb", "a\\tab b"},
                      EscapeCase{"EAcute", "caf\xC3\xA9", "caf\\u233\\'e9"},  // the Windows-1252 byte as fallback
                      EscapeCase{"Euro", "\xE2\x82\xAC" "5", "\\u8364\\'805"},
                      EscapeCase{"Cyrillic", "\xD0\x96", "\\u1046\\'3f"},
                      EscapeCase{"Cjk", "\xE4\xB8\xAD", "\\u20013\\'3f"},
                      EscapeCase{"PrivateUseSymbol", "\xEF\x80\xA0", "\\u-4064\\'3f"},
                      EscapeCase{"Emoji", "\xF0\x9F\x98\x80", "\\u-10179\\'3f\\u-8704\\'3f"},
                      EscapeCase{"DigitsAfterControlWord", "2024", "2024"},
                      EscapeCase{"OtherControlCharsDropped", "a\x01\x0B" "b", "ab"},
                      EscapeCase{"MalformedUtf8", "a\xC3(", "a\\u-3\\'3f("}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfWriter, LineBreakAndTabEventsBecomeControlWords) {
    Outline o;
    o.slide().block(BlockRole::Title);
    OutlineSink& s = o.sink();
    s.beginParagraph(0, TextDirection::LeftToRight);
    s.beginRun({});
    s.text("a");
    s.lineBreak();
    s.text("1");
    s.tab();
    s.text("2");
    s.endRun();
    s.endParagraph();
    // The space after \line and \tab ends each control word, so the digit that follows is read as
    // text and not as a parameter.
    EXPECT_NE(body(o.finish()).find("{a\\line 1\\tab 2}"), std::string::npos);
}

TEST(RtfWriter, HeaderAndStylesheetAreCompactAndComplete) {
    std::string rtf = Outline().slide().block(BlockRole::Title).para(0, "T").finish();
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1033", 0), 0u);
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"), std::string::npos);
    // With no colour used, the colour table holds only its leading empty entry.
    EXPECT_NE(rtf.find("{\\colortbl;}"), std::string::npos);
    // Heading style n sits at outline level n − 1; for example \s3 is level 2.
    for (int n = 1; n <= 9; ++n) {
        std::string style = "{\\s" + std::to_string(n) + "\\outlinelevel" + std::to_string(n - 1);
        EXPECT_NE(rtf.find(style), std::string::npos) << style;
        EXPECT_NE(rtf.find(" heading " + std::to_string(n) + ";}"), std::string::npos);
    }
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
}

TEST(RtfWriter, EverySlideHasExactlyOneLevelZeroParagraph) {
    // Slide 1: no title at all; slide 2: a title of two paragraphs; slide 3: empty.
    std::string rtf = Outline()
                          .slide().block(BlockRole::Body).para(1, "only body").para(2, "deeper")
                          .slide().block(BlockRole::Title).para(0, "first").para(0, "second")
                          .block(BlockRole::Body).para(1, "b")
                          .slide()
                          .finish();
    std::string b = body(rtf);
    std::size_t headings = 0;
    for (std::size_t p = b.find("\\outlinelevel0 "); p != std::string::npos; p = b.find("\\outlinelevel0 ", p + 1))
        ++headings;
    // One level-0 paragraph per slide. Slide 1 gets an empty one, slide 2 joins its two title
    // paragraphs with \line, and the empty slide 3 also gets one.
    EXPECT_EQ(headings, 3u);
    EXPECT_NE(b.find("\\pard\\plain\\s1\\outlinelevel0 \\par"), std::string::npos);
    EXPECT_NE(b.find("{first}\\line {second}\\par"), std::string::npos);
    // Body paragraphs indent 360 twips per level: level 1 is \li360 and level 2 is \li720.
    EXPECT_NE(b.find("\\pard\\plain\\s2\\outlinelevel1\\li360 {only body}\\par"), std::string::npos);
    EXPECT_NE(b.find("\\pard\\plain\\s3\\outlinelevel2\\li720 {deeper}\\par"), std::string::npos);
}

TEST(RtfWriter, FontAndColorTablesAreDeduplicated) {
    CharFormat red;
    red.font = "Georgia";
    red.color = 0xFF0000;
    CharFormat symbol;
    symbol.font = "Wingdings";
    symbol.symbolFont = true;
    symbol.color = 0x00FF00;
    symbol.underline = Underline::Double;
    std::string rtf = Outline()
                          .slide().block(BlockRole::Title).para(0, "a", red)
                          .block(BlockRole::Body).para(1, "b", symbol).para(1, "c", red).para(1, "d", symbol)
                          .finish();
    // Fonts are numbered in order of first use after Arial at 0. The symbol font is written with
    // \fcharset2, the others with \fcharset0.
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Georgia;}"
                       "{\\f2\\fnil\\fcharset2 Wingdings;}}"),
              std::string::npos);
    // Colour 0 is the empty entry, so the first colour used is \cf1 and the second \cf2; reusing a
    // format adds no entry.
    EXPECT_NE(rtf.find("{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}"), std::string::npos);
    // Within a run's group, underline comes before font and colour.
    EXPECT_NE(rtf.find("{\\uldb\\f2\\cf2 d}"), std::string::npos);
    EXPECT_NE(rtf.find("{\\f1\\cf1 c}"), std::string::npos);
}

// More fonts and colours than the writer remembers run openings for, used
// again in another order: each keeps the number of its first use, and the
// default font and a symbol font of the same name stay apart.
TEST(RtfWriter, ManyFontsAndColorsKeepTheNumbersOfTheirFirstUse) {
    // Format 0 is Arial, the default font, so it keeps \f0. Format i > 0 gets \fi and \cf(i+1),
    // since colour 0 is the empty entry. Colours are 0x010203 × (i + 1): i = 1 gives 0x020406 (red
    // 2, green 4, blue 6), and i = 199 gives 0xC99258.
    constexpr int kCount = 200;
    const auto format = [](int i) {
        CharFormat f;
        f.font = i == 0 ? "Arial" : "Face " + std::to_string(i);
        f.symbolFont = i == kCount - 1;
        f.color = static_cast<std::uint32_t>(0x010203 * (i + 1)) & 0xFFFFFF;
        return f;
    };
    Outline o;
    o.slide().block(BlockRole::Body);
    for (int i = 0; i < kCount; ++i) o.para(1, "first", format(i));
    // A second pass in reverse order with distinct text, so each run can be found and must carry
    // the numbers of its first use.
    for (int i = kCount; i-- > 0;) o.para(1, "again" + std::to_string(i), format(i));
    // Arial as a symbol font does not share font 0: it takes the next free number, 200, with
    // \fcharset2.
    o.para(1, "symbol arial", [] {
        CharFormat f;
        f.font = "Arial";
        f.symbolFont = true;
        return f;
    }());
    const std::string rtf = o.finish();

    std::string fonts = "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}";
    for (int i = 1; i < kCount; ++i)
        fonts += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + (i == kCount - 1 ? "2" : "0") + " Face " +
                 std::to_string(i) + ";}";
    fonts += "{\\f" + std::to_string(kCount) + "\\fnil\\fcharset2 Arial;}}";
    EXPECT_NE(rtf.find(fonts), std::string::npos);
    // Samples: the default font, the first new font, the middle one and the symbol font.
    for (int i : {0, 1, 17, kCount / 2, kCount - 1}) {
        const std::uint32_t c = *format(i).color;
        SCOPED_TRACE(i);
        EXPECT_NE(rtf.find("\\red" + std::to_string(c >> 16) + "\\green" + std::to_string((c >> 8) & 0xFF) +
                           "\\blue" + std::to_string(c & 0xFF) + ";"),
                  std::string::npos);
        EXPECT_NE(rtf.find("{\\f" + std::to_string(i) + "\\cf" + std::to_string(i + 1) + " again" +
                           std::to_string(i) + "}"),
                  std::string::npos);
    }
    EXPECT_NE(rtf.find("{\\f" + std::to_string(kCount) + " symbol arial}"), std::string::npos);
}

// Both writers get the same events. The string target keeps its earlier content and has the
// document appended after it.
TEST(RtfWriter, AStringTargetGetsTheSameDocumentAfterWhatItHeld) {
    const auto write = [](OutlineSink& w) {
        CharFormat f;
        f.font = "Georgia";
        f.color = 0x336699;
        w.beginPresentation();
        w.beginSlide(1, false);
        w.beginTextBlock(BlockRole::Title);
        w.beginParagraph(0, TextDirection::LeftToRight);
        w.beginRun(f);
        w.text("Title {with} braces");
        w.endRun();
        w.endParagraph();
        w.endTextBlock();
        w.endSlide();
        w.endPresentation();
    };
    std::ostringstream stream;
    RtfWriter toStream(stream);
    write(toStream);
    std::string string = "kept";
    RtfWriter toString(string);
    write(toString);
    EXPECT_EQ(string, "kept" + stream.str());
}

TEST(RtfWriter, IndependentReadersGetHeadingsAndText) {
    test::TempDir dir;
    CharFormat bold;
    bold.bold = true;
    // Includes braces, a letter with a Windows-1252 byte, a Cyrillic letter without one, a
    // backslash and a heading made only of digits. A missing pandoc skips the whole check; a
    // missing unrtf skips only the rest.
    std::string rtf = Outline()
                          .slide().block(BlockRole::Title).para(0, "Caf\xC3\xA9 {1}")
                          .block(BlockRole::Body).para(1, "Point \xD0\x96", bold).para(2, "Sub\\point")
                          .slide().block(BlockRole::Body).para(1, "2024")
                          .finish();
    auto file = dir.write("out.rtf", rtf);

    auto native = test::pandocNative(file);
    if (!native) GTEST_SKIP() << "pandoc is not installed: the round trip through pandoc is not checked";
    // pandoc's native form writes non-ASCII characters as Haskell escapes
    // (\233 = é, \1046 = Ж), and drops bold when a whole heading is bold.
    std::string n = test::flatten(*native);
    // Titles must read back as level-1 headings, body level 1 as level 2 and body level 2 as level
    // 3.
    EXPECT_NE(n.find("Header 1 ( \"\" , [] , [] ) [ Str \"Caf\\233\" , Space , Str \"{1}\" ]"), std::string::npos) << n;
    EXPECT_NE(n.find("Header 2 ( \"\" , [] , [] ) [ Str \"Point\" , Space , Str \"\\1046\" ]"), std::string::npos) << n;
    EXPECT_NE(n.find("Header 3 ( \"\" , [] , [] ) [ Str \"Sub\\\\point\" ]"), std::string::npos) << n;
    EXPECT_NE(n.find("Header 2 ( \"\" , [] , [] ) [ Str \"2024\" ]"), std::string::npos) << n;

    auto text = test::unrtfText(file);
    if (!text) GTEST_SKIP() << "unrtf is not installed: the round trip through unrtf is not checked";
    // unrtf's text output shows the fallback byte (Windows-1252 \xE9 for
    // "é"), and "?" for a character without one.
    EXPECT_NE(text->find("Caf\xE9 {1}"), std::string::npos) << *text;
    // The Cyrillic letter has no Windows-1252 byte, so unrtf prints its \'3f fallback.
    EXPECT_NE(text->find("Point ?"), std::string::npos) << *text;
    EXPECT_NE(text->find("Sub\\point"), std::string::npos) << *text;
    EXPECT_NE(text->find("2024"), std::string::npos) << *text;
}

}  // namespace
}  // namespace sw::pres

namespace sw::pres {
namespace {

// Word, LibreOffice, pandoc and unrtf show a run as its own properties say:
// the heading styles carry no character property that a run would have to
// undo, so a run that is not bold inside a heading is shown not bold.
TEST(RtfWriter, EveryReaderShowsARunInAHeadingAsItsOwnPropertiesSay) {
    CharFormat bold;
    bold.bold = true;
    // Both runs are 18 points and differ only in bold.
    bold.sizeHalfPoints = 36;
    CharFormat plain;
    plain.sizeHalfPoints = 36;
    const std::string rtf = Outline().slide().block(BlockRole::Title).para(0, "Plainword", plain)
                                .slide().block(BlockRole::Title).para(0, "Boldword", bold).finish();
    for (int n = 1; n <= 9; ++n) {
        // Each heading style, from its opening up to the ';' that ends its name, must hold no
        // bold, italic, underline, size or colour control word. Run formatting alone then decides
        // what readers show.
        const std::size_t at = rtf.find("{\\s" + std::to_string(n) + "\\outlinelevel");
        const std::string style = rtf.substr(at, rtf.find(';', at) - at);
        for (const char* word : {"\\b", "\\i", "\\ul", "\\fs", "\\cf"}) EXPECT_EQ(style.find(word), std::string::npos) << style;
    }

    test::TempDir dir;
    const auto file = dir.write("heading.rtf", rtf);
    auto html = test::libreOfficeHtml(file);
    if (!html) GTEST_SKIP() << "LibreOffice is not installed: the test command's set-up installs it";
    ASSERT_NE(html->find("Plainword"), std::string::npos) << *html;
    // LibreOffice must show Plainword without <b> and Boldword with it.
    EXPECT_EQ(html->find("<b>Plainword"), std::string::npos) << *html;
    EXPECT_NE(html->find("<b>Boldword</b>"), std::string::npos) << *html;

    auto native = test::pandocNative(file);
    // Here a missing pandoc fails the test instead of skipping it.
    ASSERT_TRUE(native);
    const std::string n = test::flatten(*native);
    EXPECT_NE(n.find("Header 1 ( \"\" , [] , [] ) [ Str \"Plainword\" ]"), std::string::npos) << n;
}

}  // namespace
}  // namespace sw::pres

namespace sw::pres {
namespace {

// A cell merged across and down: its row definitions merge both ways, the
// positions it covers are empty cells.
TEST(RtfWriter, ACellMergedBothWaysMergesInEveryRowItCovers) {
    Outline o;
    o.slide();
    OutlineSink& s = o.sink();
    // Three columns. Row 1 holds a cell spanning two rows and two columns, one covered position,
    // then a plain cell. Row 2 holds two covered positions and a plain cell.
    s.beginTable(3, false);
    const auto cell = [&](const char* text, int rowSpan, int colSpan) {
        s.beginTableCell(rowSpan, colSpan);
        s.beginParagraph(1, TextDirection::LeftToRight);
        s.text(text);
        s.endParagraph();
        s.endTableCell();
    };
    s.beginTableRow();
    cell("big", 2, 2);
    s.coveredTableCell();
    cell("right", 1, 1);
    s.endTableRow();
    s.beginTableRow();
    s.coveredTableCell();
    s.coveredTableCell();
    cell("below", 1, 1);
    s.endTableRow();
    s.endTable();
    const std::string rtf = body(o.finish());
    std::vector<std::string> merges;
    // A cell's merge words lie between its first \cl and its \clbrdrt. Each next search starts
    // past that cell's \cellx, so every cell definition gives one entry, and an unmerged cell
    // gives empty text.
    for (std::size_t at = rtf.find("\\cl"); at != std::string::npos; at = rtf.find("\\cl", rtf.find("\\cellx", at) + 1))
        merges.push_back(rtf.substr(at, rtf.find("\\clbrdrt", at) - at));
    // \clmgf and \clvmgf start the merges across and down, and \clmrg and \clvmrg continue them.
    // The big cell's three covered positions continue it in both directions.
    EXPECT_EQ(merges, (std::vector<std::string>{"\\clmgf\\clvmgf", "\\clmrg\\clvmgf", "", "\\clmgf\\clvmrg", "\\clmrg\\clvmrg", ""}))
        << rtf;
    // The covered position is written as an empty cell between big and right.
    EXPECT_NE(rtf.find("\\pard\\plain\\intbl big\\cell\r\n\\pard\\plain\\intbl\\cell\r\n\\pard\\plain\\intbl right\\cell\r\n\\row\r\n"),
              std::string::npos)
        << rtf;
    // A document does not end with a table.
    EXPECT_TRUE(rtf.ends_with("\\row\r\n\\pard\\plain\\par\r\n}\r\n")) << rtf;
}

}  // namespace
}  // namespace sw::pres
