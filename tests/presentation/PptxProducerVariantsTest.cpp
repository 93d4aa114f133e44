// Markup as different producers write it: placeholder forms, shapes that
// are never outline, markup-compatibility branches, run forms, relationship
// oddities, theme font slots, symbol runs and Strict attribute values.
#include <gtest/gtest.h>

#include <functional>

#include "PptxTestSupport.h"

namespace sw::pres {
namespace {

using test::bodyText;
using test::para;
using test::placeholder;
using test::PptxBuilder;
using test::run;
using test::textOf;
using test::title;
using test::traceOf;

// Namespace declarations spliced into mc:AlternateContent start tags. kP14 binds p14, so
// Requires="p14" names a declared namespace that the expectations treat as not understood.
const std::string kMc = "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
const std::string kP14 = "xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\"";

// Works on a copy and replaces only the first occurrence. Throwing when `from` is absent makes a
// fixture whose markup has changed fail loudly instead of testing unchanged input.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    if (at == std::string::npos) throw std::runtime_error("fixture text not found: " + from);
    return s.replace(at, from.size(), to);
}

// One row of the shape table. The name becomes the test-name suffix through the lambda below, so
// it must stay a valid gtest name.
struct TextCase {
    const char* name;
    std::string shapes;    // the first slide's shapes
    std::string expected;  // its plain text (TextSink)
};

class PptxShapeVariants : public ::testing::TestWithParam<TextCase> {};

// Each row builds a one-slide deck from its shapes alone.
TEST_P(PptxShapeVariants, GiveTheExpectedOutline) {
    PptxBuilder b;
    b.addSlide(GetParam().shapes);
    EXPECT_EQ(textOf(b.build()), GetParam().expected);
}

// The rows cover these cases. An idx-only placeholder is body, while placeholders on a graphic
// frame or picture are not outline. Inside a group the understood second Choice beats both the p14
// Choice and the Fallback. A field without text plus empty runs leaves one empty body line. a:br
// in a title prints as backslash-n, preserved whitespace runs keep their spaces, and a hyperlink
// inside rPr keeps the run's text.
INSTANTIATE_TEST_SUITE_P(
    Table, PptxShapeVariants,
    ::testing::Values(
        TextCase{"IdxOnlyPlaceholderIsBody", placeholder("idx=\"13\"", para(run("content"))), "1: content\n"},
        TextCase{"PlaceholderOnGraphicFrameOrPictureIsNotOutline",
                 "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"T\"/><p:cNvGraphicFramePr/><p:nvPr>"
                 "<p:ph type=\"tbl\" idx=\"1\"/></p:nvPr></p:nvGraphicFramePr><a:graphic><a:graphicData><a:tbl><a:tr>"
                 "<a:tc><p:txBody><a:p><a:r><a:t>cell</a:t></a:r></a:p></p:txBody></a:tc></a:tr></a:tbl>"
                 "</a:graphicData></a:graphic></p:graphicFrame>"
                 "<p:pic><p:nvPicPr><p:cNvPr id=\"5\" name=\"P\"/><p:cNvPicPr/><p:nvPr><p:ph idx=\"2\"/></p:nvPr>"
                 "</p:nvPicPr><p:txBody><a:p><a:r><a:t>pic</a:t></a:r></a:p></p:txBody></p:pic>" +
                     title("t"),
                 "0: t\n"},
        TextCase{"AlternateContentInAGroupTakesTheFirstUnderstoodChoice",
                 "<p:grpSp><mc:AlternateContent " + kMc + " " + kP14 + "><mc:Choice Requires=\"p14\">" +
                     bodyText(para(run("p14"))) + "</mc:Choice><mc:Choice Requires=\"a\">" +
                     bodyText(para(run("chosen"))) + "</mc:Choice><mc:Fallback>" + bodyText(para(run("fallback"))) +
                     "</mc:Fallback></mc:AlternateContent></p:grpSp>",
                 "1: chosen\n"},
        TextCase{"FieldWithoutTextAndEmptyText",
                 bodyText(para("<a:fld id=\"{1}\" type=\"slidenum\"><a:rPr lang=\"en-US\"/></a:fld>" +
                               run("") + "<a:r><a:t/></a:r>")),
                 "1: \n"},
        TextCase{"BreakInsideTitle", placeholder("type=\"title\"", para(run("a") + "<a:br/>" + run("b"))),
                 "0: a\\nb\n"},
        TextCase{"WhitespaceRunsAreText",
                 bodyText(para(run("a") + "<a:r><a:t xml:space=\"preserve\">  </a:t></a:r>" + run("b"))),
                 "1: a  b\n"},
        TextCase{"ParagraphWithOnlyEndProperties",
                 bodyText(para("<a:endParaRPr lang=\"en-US\"/>") + para(run("x"))), "1: \n1: x\n"},
        TextCase{"HyperlinkRunsKeepTheirText",
                 bodyText(para("<a:r><a:rPr lang=\"en-US\"><a:hlinkClick r:id=\"rId5\"/></a:rPr><a:t>link</a:t></a:r>")),
                 "1: link\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Package-level oddities: each keeps the readable slides.
struct PackageCase {
    const char* name;
    // Edits the map of part name to content before it is zipped.
    std::function<void(std::map<std::string, std::string>&)> change;
    std::string expected;
};

class PptxPackageVariants : public ::testing::TestWithParam<PackageCase> {};

// Every row starts from the same two-slide deck, and reading must keep whichever slides stay
// readable.
TEST_P(PptxPackageVariants, KeepTheReadableSlides) {
    PptxBuilder b;
    b.addSlide(title("one"));
    b.addSlide(title("two"));
    auto parts = b.parts();
    GetParam().change(parts);
    EXPECT_EQ(textOf(PptxBuilder::zip(parts)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PptxPackageVariants,
    ::testing::Values(
        PackageCase{"ContentTypesMissing", [](auto& p) { p.erase("[Content_Types].xml"); }, "0: one\n0: two\n"},
        PackageCase{"ContentTypesLying",
                    [](auto& p) {
                        // Content types that call every xml part image/png still leave both slides
                        // read.
                        p["[Content_Types].xml"] =
                            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                            "<Default Extension=\"xml\" ContentType=\"image/png\"/></Types>";
                    },
                    "0: one\n0: two\n"},
        PackageCase{"SlideListEntryForAnImage",
                    [](auto& p) {
                        auto& rels = p["ppt/_rels/presentation.xml.rels"];
                        // The first slide relationship is retyped as an image pointing at non-XML
                        // bytes, so that entry is skipped and only slide two remains.
                        rels = replaced(rels, "relationships/slide\" Target=\"slides/slide1.xml\"",
                                        "relationships/image\" Target=\"media/pic.png\"");
                        p["ppt/media/pic.png"] = "\x89PNG not XML at all";
                    },
                    "0: two\n"},
        PackageCase{"SlideListEntryWithoutRelationship",
                    [](auto& p) {
                        auto& pres = p["ppt/presentation.xml"];
                        // The new first entry names rId77, which no relationship has. It is
                        // skipped and both real slides remain.
                        pres = replaced(pres, "<p:sldIdLst>", "<p:sldIdLst><p:sldId id=\"900\" r:id=\"rId77\"/>");
                    },
                    "0: one\n0: two\n"},
        PackageCase{"DuplicateIdsTakeTheFirst",
                    [](auto& p) {
                        auto& rels = p["ppt/_rels/presentation.xml.rels"];
                        // A relationship with Id rId102 pointing at slide1.xml is inserted before
                        // the real ones. The first match wins, so both list entries give slide
                        // one.
                        rels = replaced(rels, "<Relationship Id=\"rId101\"",
                                        "<Relationship Id=\"rId102\" Type=\"http://schemas.openxmlformats.org/"
                                        "officeDocument/2006/relationships/slide\" Target=\"slides/slide1.xml\"/>"
                                        "<Relationship Id=\"rId101\"");
                    },
                    "0: one\n0: one\n"},
        PackageCase{"SlideWithoutCommonData",
                    [](auto& p) {
                        // A slide root without p:cSld gives no outline line, so only the second
                        // slide appears.
                        p["ppt/slides/slide1.xml"] =
                            "<p:sld xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>";
                    },
                    "0: two\n"},
        PackageCase{"BackslashesEncodedNamesAndUpperCaseExtension",
                    [](auto& p) {
                        // The part gets a space and an upper-case .XML. The target uses a
                        // backslash, %20 and a lower-case .xml, and the expected output needs all
                        // three differences resolved.
                        p["ppt/slides/Slide 1.XML"] = p["ppt/slides/slide1.xml"];
                        p.erase("ppt/slides/slide1.xml");
                        auto& rels = p["ppt/_rels/presentation.xml.rels"];
                        rels = replaced(rels, "Target=\"slides/slide1.xml\"", "Target=\"slides\\Slide%201.xml\"");
                    },
                    "0: one\n0: two\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The run line of a trace for the single body run of a one-slide deck.
std::string bodyRunOf(const std::string& rPr, const std::string& text = "x",
                      const std::function<void(std::map<std::string, std::string>&)>& change = {}) {
    PptxBuilder b;
    // The run's rPr and text are spliced in verbatim, so rPr must be a complete a:rPr element or
    // empty.
    b.addSlide(bodyText(para("<a:r>" + rPr + "<a:t>" + text + "</a:t></a:r>")));
    auto parts = b.parts();
    // change is applied to the parts before zipping, for example to edit the theme.
    if (change) change(parts);
    std::string trace = traceOf(PptxBuilder::zip(parts));
    // Takes the trace from the first occurrence of run to the end of that line. If the trace has
    // no run, the result is an empty string, which no expectation here matches.
    std::size_t r = trace.find("run");
    return r == std::string::npos ? "" : trace.substr(r, trace.find('\n', r) - r);
}

TEST(PptxRunVariants, ThemeFontSlotsAndSymbolRuns) {
    const auto eastAsianTheme = [](auto& p) {
        auto& theme = p["ppt/theme/theme1.xml"];
        // Names the first empty a:ea slot of the theme, so that +mj-ea has a typeface to resolve
        // to.
        theme = replaced(theme, "<a:ea typeface=\"\"/>", "<a:ea typeface=\"Major EA\"/>");
    };
    EXPECT_EQ(bodyRunOf("<a:rPr><a:latin typeface=\"+mj-ea\"/></a:rPr>", "x", eastAsianTheme),
              "run sz=36 font=Major EA");
    // A slot the theme leaves empty falls back to the Latin font.
    EXPECT_EQ(bodyRunOf("<a:rPr><a:latin typeface=\"+mn-cs\"/></a:rPr>"), "run sz=36 font=Calibri");
    // A Wingdings symbol (U+F0E0) is drawn from the a:sym font; ordinary text
    // in a run with a:sym keeps the run's font.
    const std::string sym = "<a:rPr><a:sym typeface=\"Wingdings\" charset=\"2\"/></a:rPr>";
    // These three bytes are the UTF-8 form of U+F0E0 from the comment above. The run reports the
    // Wingdings font plus a symbol flag.
    EXPECT_EQ(bodyRunOf(sym, "\xEF\x83\xA0"), "run sz=36 font=Wingdings symbol");
    EXPECT_EQ(bodyRunOf(sym, "plain"), "run sz=36 font=Calibri");
}

TEST(PptxRunVariants, StrictAndOutOfRangeAttributeValues) {
    // The percentage strings are the Strict form: a positive baseline gives superscript and a
    // negative one subscript.
    EXPECT_EQ(bodyRunOf("<a:rPr baseline=\"30%\"/>"), "run super sz=36 font=Calibri");
    EXPECT_EQ(bodyRunOf("<a:rPr baseline=\"-25%\"/>"), "run sub sz=36 font=Calibri");
    // b and i accept true and on, and u="sng" reports underline.
    EXPECT_EQ(bodyRunOf("<a:rPr b=\"true\" i=\"on\" u=\"sng\"/>"), "run b i u sz=36 font=Calibri");
    // b="false" leaves bold off. A size of 99, 400001 or -1800 is rejected, leaving sz=36 as in an
    // unformatted run.
    EXPECT_EQ(bodyRunOf("<a:rPr b=\"false\" sz=\"99\"/>"), "run sz=36 font=Calibri");
    EXPECT_EQ(bodyRunOf("<a:rPr sz=\"400001\"/>"), "run sz=36 font=Calibri");
    EXPECT_EQ(bodyRunOf("<a:rPr sz=\"-1800\"/>"), "run sz=36 font=Calibri");
    // Colour percentages: Strict writes "50%" where transitional writes 50000.
    const auto fill = [](const std::string& color) {
        return "<a:rPr><a:solidFill>" + color + "</a:solidFill></a:rPr>";
    };
    // 50000 is the transitional thousandths-of-a-percent form of 50%.
    const std::string half = bodyRunOf(fill("<a:schemeClr val=\"accent1\"><a:lumMod val=\"50000\"/></a:schemeClr>"));
    EXPECT_EQ(half, "run sz=36 font=Calibri color=254061");
    // The Strict 50% string must give the same colour as 50000.
    EXPECT_EQ(bodyRunOf(fill("<a:schemeClr val=\"accent1\"><a:lumMod val=\"50%\"/></a:schemeClr>")), half);
    // The percentages scale linearly to bytes: 100% is FF, 0% is 00 and 50% is 80. The
    // transitional 100000/0/50000 form must give the same colour.
    EXPECT_EQ(bodyRunOf(fill("<a:scrgbClr r=\"100%\" g=\"0%\" b=\"50%\"/>")), "run sz=36 font=Calibri color=FF0080");
    EXPECT_EQ(bodyRunOf(fill("<a:scrgbClr r=\"100000\" g=\"0\" b=\"50000\"/>")), "run sz=36 font=Calibri color=FF0080");
}

}  // namespace
}  // namespace sw::pres
