// What the .pptx reader takes into the outline: slides, order, placeholders, text.
#include <gtest/gtest.h>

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

// Replaces every occurrence in place. Each new search starts just past the inserted text, so a
// `to` that contains `from` is not matched again. A `from` that is absent leaves s unchanged and
// raises no error, so markup in another form only shows up as a wrong expectation.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

TEST(PptxOutline, SlideOrderFollowsTheSlideListNotPartNames) {
    PptxBuilder b;
    b.addSlide(title("A"));
    b.addSlide(title("B"));
    b.addSlide(title("C orphan"));
    auto parts = b.parts();
    // List slide 2 before slide 1; slide 3 is in the package but not listed.
    std::string& pres = parts["ppt/presentation.xml"];
    // The builder must write ids 256 to 258 with rId101 onward in exactly this form. Otherwise
    // nothing is swapped and the expectation of B before A fails.
    replaceAll(pres, "<p:sldId id=\"256\" r:id=\"rId101\"/><p:sldId id=\"257\" r:id=\"rId102\"/>",
               "<p:sldId id=\"257\" r:id=\"rId102\"/><p:sldId id=\"256\" r:id=\"rId101\"/>");
    // The third slide part and its relationship stay in the package, so only the list decides that
    // it is left out.
    replaceAll(pres, "<p:sldId id=\"258\" r:id=\"rId103\"/>", "");
    // textOf prints one line per outline paragraph as level, colon and text, with titles at level
    // 0.
    EXPECT_EQ(textOf(PptxBuilder::zip(parts)), "0: B\n0: A\n");
    // The trace must show slide 2 with a title that holds a level-0 paragraph and a run, so the
    // structure survives the reorder as well as the text.
    EXPECT_NE(traceOf(PptxBuilder::zip(parts)).find("slide 2\n    title\n      para 0\n        run"), std::string::npos);
}

// Each slide is reached through a different target form: absolute from the package root, relative
// with ./ and .. segments and a percent-encoded space, and a path that climbs out of ppt and back
// in.
TEST(PptxOutline, RelationshipTargetsResolveAbsoluteRelativeAndEncoded) {
    PptxBuilder b;
    b.addSlide(title("One"));
    b.addSlide(title("Two"));
    b.addSlide(title("Three"));
    auto parts = b.parts();
    std::string& rels = parts["ppt/_rels/presentation.xml.rels"];
    replaceAll(rels, "Target=\"slides/slide1.xml\"", "Target=\"/ppt/slides/slide1.xml\"");
    replaceAll(rels, "Target=\"slides/slide2.xml\"", "Target=\"./media/../slides/slide%20two.xml\"");
    replaceAll(rels, "Target=\"slides/slide3.xml\"", "Target=\"../ppt/slides/slide3.xml\"");
    // The second slide and its relationships move to the decoded name and the old part is erased,
    // so the slide is found only if %20 is decoded to a space.
    parts["ppt/slides/slide two.xml"] = parts["ppt/slides/slide2.xml"];
    parts["ppt/slides/_rels/slide two.xml.rels"] = parts["ppt/slides/_rels/slide2.xml.rels"];
    parts.erase("ppt/slides/slide2.xml");
    // The package-root relationship to the presentation part uses an absolute target too.
    replaceAll(parts["_rels/.rels"], "Target=\"ppt/presentation.xml\"", "Target=\"/ppt/presentation.xml\"");
    EXPECT_EQ(textOf(PptxBuilder::zip(parts)), "0: One\n0: Two\n0: Three\n");
}

// A list entry is dropped without failing the read when its part is absent, its target is the
// literal NULL, or its TargetMode is External.
TEST(PptxOutline, MissingNullAndExternalTargetsAreSkipped) {
    PptxBuilder b;
    b.addSlide(title("kept"));
    b.addSlide(title("missing part"));
    b.addSlide(title("null target"));
    b.addSlide(title("external"));
    auto parts = b.parts();
    parts.erase("ppt/slides/slide2.xml");
    std::string& rels = parts["ppt/_rels/presentation.xml.rels"];
    replaceAll(rels, "Target=\"slides/slide3.xml\"", "Target=\"NULL\"");
    replaceAll(rels, "Target=\"slides/slide4.xml\"", "Target=\"slides/slide4.xml\" TargetMode=\"External\"");
    // A layout relationship to NULL only loses the inherited formatting.
    replaceAll(parts["ppt/slides/_rels/slide1.xml.rels"], "Target=\"../slideLayouts/slideLayout1.xml\"", "Target=\"NULL\"");
    EXPECT_EQ(textOf(PptxBuilder::zip(parts)), "0: kept\n");
}

// Both package flavours must give the same text. A body paragraph at level 1 comes out as outline
// level 2, one below the title.
TEST(PptxOutline, StrictAndTransitionalPackagesGiveTheSameOutline) {
    for (bool strict : {false, true}) {
        PptxBuilder b(strict);
        b.addSlide(title("Strict?") + bodyText(para(run("point"), 1)));
        EXPECT_EQ(textOf(b.build()), "0: Strict?\n2: point\n") << (strict ? "strict" : "transitional");
    }
}

// The builder's slide is replaced wholesale. The new markup uses the pml prefix for PresentationML
// and a default namespace for DrawingML, so elements must be recognised by namespace URI.
TEST(PptxOutline, ElementsAreMatchedByNamespaceNotPrefix) {
    PptxBuilder b;
    b.addSlide("");
    auto parts = b.parts();
    parts["ppt/slides/slide1.xml"] =
        "<pml:sld xmlns:pml=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
        "<pml:cSld><pml:spTree>"
        "<pml:sp><pml:nvSpPr><pml:nvPr><pml:ph type=\"title\"/></pml:nvPr></pml:nvSpPr>"
        "<pml:txBody><p xmlns=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><r><t>Prefixes</t></r></p>"
        "</pml:txBody></pml:sp>"
        // A look-alike prefix bound to another namespace is not DrawingML.
        "<pml:sp><pml:nvSpPr><pml:nvPr><pml:ph idx=\"1\"/></pml:nvPr></pml:nvSpPr>"
        "<pml:txBody><a:p xmlns:a=\"urn:other\"><a:r><a:t>foreign</a:t></a:r></a:p></pml:txBody></pml:sp>"
        "</pml:spTree></pml:cSld></pml:sld>";
    // The second placeholder's a:p is bound to urn:other and gives no line, so only the title
    // appears.
    EXPECT_EQ(textOf(PptxBuilder::zip(parts)), "0: Prefixes\n");
}

// These become body text: body, untyped idx, obj and subTitle placeholders; ctrTitle becomes the
// title. Date, footer, slide number, picture placeholders, a plain text box and a table frame
// carrying a placeholder are all left out.
TEST(PptxOutline, OnlyTitleAndBodyPlaceholdersAreOutline) {
    PptxBuilder b;
    b.addSlide(placeholder("type=\"body\" idx=\"1\"", para(run("typed body"))) +
               placeholder("idx=\"2\"", para(run("untyped"))) +
               placeholder("type=\"obj\" idx=\"3\"", para(run("object"))) +
               placeholder("type=\"ctrTitle\"", para(run("centred title"))) +
               placeholder("type=\"subTitle\" idx=\"4\"", para(run("subtitle"))) +
               placeholder("type=\"dt\" idx=\"10\"", para(run("date"))) +
               placeholder("type=\"ftr\" idx=\"11\"", para(run("footer"))) +
               placeholder("type=\"sldNum\" idx=\"12\"", para(run("7"))) +
               placeholder("type=\"pic\" idx=\"13\"", para(run("picture text"))) +
               test::textBox(para(run("text box"))) +
               "<p:graphicFrame><p:nvGraphicFramePr><p:nvPr><p:ph type=\"tbl\" idx=\"5\"/></p:nvPr>"
               "</p:nvGraphicFramePr><a:graphic><a:graphicData><a:tbl><a:tr><a:tc><p:txBody><a:p><a:r><a:t>cell"
               "</a:t></a:r></a:p></p:txBody></a:tc></a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>",
               "", "<p:notes/>");
    // Titles come first, then the bodies in shape order.
    EXPECT_EQ(textOf(b.build()), "0: centred title\n1: typed body\n1: untyped\n1: object\n1: subtitle\n");
}

// Groups are entered at every nesting shown. Each mc:AlternateContent yields one branch: the
// Choice requiring p14 gives way to its Fallback, while the Choice requiring a is taken and its
// Fallback skipped.
TEST(PptxOutline, GroupsAndAlternateContentAreEntered) {
    std::string grouped = "<p:grpSp><p:nvGrpSpPr/><p:grpSpPr/>" + title("in group") +
                          "<p:grpSp><p:nvGrpSpPr/><p:grpSpPr/>" + bodyText(para(run("nested"))) + "</p:grpSp></p:grpSp>";
    std::string alternate =
        "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\">"
        "<mc:Choice Requires=\"p14\">" + bodyText(para(run("choice needing p14"))) + "</mc:Choice>"
        "<mc:Fallback>" + bodyText(para(run("fallback"))) + "</mc:Fallback></mc:AlternateContent>"
        "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
        "<mc:Choice Requires=\"a\">" + bodyText(para(run("understood choice"))) + "</mc:Choice>"
        "<mc:Fallback>" + bodyText(para(run("unused fallback"))) + "</mc:Fallback></mc:AlternateContent>";
    PptxBuilder b;
    b.addSlide(grouped + alternate);
    EXPECT_EQ(textOf(b.build()), "0: in group\n1: nested\n1: fallback\n1: understood choice\n");
}

// The slide has 5000 nested groups. Reading must still return: the text at the bottom is not
// taken, while the title before the groups is.
TEST(PptxOutline, DeeplyNestedGroupsStayBounded) {
    std::string open, close;
    for (int i = 0; i < 5000; ++i) {
        open += "<p:grpSp>";
        close += "</p:grpSp>";
    }
    PptxBuilder b;
    b.addSlide(title("T") + open + bodyText(para(run("deep"))) + close);
    EXPECT_EQ(textOf(b.build()), "0: T\n");
}

// show="0" and show="false" mark a slide hidden, while show="1" and no attribute do not. Hidden
// slides stay in the outline, and the trace adds hidden after the slide number.
TEST(PptxOutline, HiddenSlidesAreIncludedAndFlagged) {
    PptxBuilder b;
    b.addSlide(title("shown"));
    b.addSlide(title("hidden"), "show=\"0\"");
    b.addSlide(title("hidden too"), "show=\"false\"");
    b.addSlide(title("shown too"), "show=\"1\"");
    std::string t = traceOf(b.build());
    EXPECT_NE(t.find("slide 1\n"), std::string::npos);
    EXPECT_NE(t.find("slide 2 hidden\n"), std::string::npos);
    EXPECT_NE(t.find("slide 3 hidden\n"), std::string::npos);
    EXPECT_NE(t.find("slide 4\n"), std::string::npos);
}

// A title holding only end-of-paragraph properties still gives an empty level-0 line. Body levels
// are the paragraph level plus one, capped at 8, so levels 8 and 12 both print as 8. An empty
// paragraph keeps its line, here at 3.
TEST(PptxOutline, ParagraphLevelsAndEmptyParagraphs) {
    PptxBuilder b;
    b.addSlide(placeholder("type=\"title\"", para("<a:endParaRPr lang=\"en-US\"/>")) +
               bodyText(para(run("l0")) + para(run("l1"), 1) + para("", 2) + para(run("l8"), 8) + para(run("l9?"), 12)));
    b.addSlide(bodyText(para(run("no title"))));
    // The second slide has no title, so it gives only its body line and no empty level-0 line.
    EXPECT_EQ(textOf(b.build()), "0: \n1: l0\n2: l1\n3: \n8: l8\n8: l9?\n1: no title\n");
}

// The slidenum field gives its text 7, and a:br prints as a literal backslash-n. The tab is kept,
// the &#x1; reference leaves nothing between b and c, a hyperlinked run keeps its text, and the
// final single space is kept.
TEST(PptxOutline, FieldsBreaksTabsAndControlCharacters) {
    PptxBuilder b;
    b.addSlide(placeholder("type=\"title\"",
                           para(run("Slide ") + "<a:fld id=\"{1}\" type=\"slidenum\"><a:rPr lang=\"en-US\"/><a:t>7</a:t></a:fld>" +
                                "<a:br><a:rPr lang=\"en-US\"/></a:br>" + run("a\tb&#x1;c") +
                                "<a:r><a:rPr/><a:hlinkClick r:id=\"rId5\"/><a:t>link</a:t></a:r>" + run(" "))));
    EXPECT_EQ(textOf(b.build()), "0: Slide 7\\na\tbclink \n");
    std::string t = traceOf(b.build());
    EXPECT_NE(t.find("br\n"), std::string::npos);
    // In the trace the tab is its own event between the texts a and b.
    EXPECT_NE(t.find("text \"a\"\n          tab\n          text \"b\""), std::string::npos) << t;
}

// The lead byte C3 followed by an ASCII ( and the byte FF are each replaced by one U+FFFD (EF BF
// BD), while the ( itself survives.
TEST(PptxOutline, InvalidUtf8IsReplacedNotPassedOn) {
    PptxBuilder b;
    b.addSlide(title("ok \xC3\x28 \xFF end"));
    EXPECT_EQ(textOf(b.build()), "0: ok \xEF\xBF\xBD( \xEF\xBF\xBD end\n");
}

TEST(PptxOutline, EmptySlideListGivesNoSlides) {
    PptxBuilder b;
    // With no slides the trace holds only the presentation's begin and end.
    EXPECT_EQ(traceOf(b.build()), "presentation\nend presentation\n");
}

// An extra slide entry targets presentation.xml, and the layout's master relationship targets the
// layout itself. Both loops must end, leaving only the one real slide's line.
TEST(PptxOutline, RelationshipCyclesAreHarmless) {
    PptxBuilder b;
    b.addSlide(title("cycle"));
    auto parts = b.parts();
    // The slide list points back at the presentation, the layout at itself.
    replaceAll(parts["ppt/_rels/presentation.xml.rels"], "</Relationships>",
               "<Relationship Id=\"rIdX\" Type=\"" + b.relType("slide") + "\" Target=\"presentation.xml\"/></Relationships>");
    replaceAll(parts["ppt/presentation.xml"], "</p:sldIdLst>", "<p:sldId id=\"999\" r:id=\"rIdX\"/></p:sldIdLst>");
    replaceAll(parts["ppt/slideLayouts/_rels/slideLayout1.xml.rels"], "../slideMasters/slideMaster1.xml", "slideLayout1.xml");
    EXPECT_EQ(textOf(PptxBuilder::zip(parts)), "0: cycle\n");
}

// hasVbaProject must be true exactly when the builder was given a macro project.
TEST(PptxOutline, MacroProjectIsReported) {
    for (bool macros : {false, true}) {
        PptxBuilder b;
        b.addSlide(title("m"));
        if (macros) b.setMacroProject();
        TextSink sink;
        EXPECT_EQ(readPptx(*memorySource(b.build()), sink).hasVbaProject, macros);
    }
}

}  // namespace
}  // namespace sw::pres
