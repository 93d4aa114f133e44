// Everything written on a .pptx slide (ReadOptions::content All): after the
// outline, every other shape with text and every table, in reading order
// (top to bottom in rows of 0.05 in., left to right, a group as one unit),
// then the notes. A damaged shape or table costs only itself. The outline
// itself stays exactly as it is without the option.
#include <gtest/gtest.h>

#include <sstream>

#include "PptxTestSupport.h"

namespace sw::pres {
namespace {

using test::para;
using test::placeholder;
using test::PptxBuilder;
using test::run;

// One package is read twice with the same options. trace holds the structural dump, text the plain
// text, and info what the trace read reported.
struct Read {
    std::string trace, text;
    PptxInfo info;
};

// Each read gets a fresh memory source named deck.pptx; that name is what the damage messages
// quote.
Read read(const std::string& zip, Content content, bool notes = false) {
    const ReadOptions options{.notes = notes, .content = content};
    Read r;
    TraceSink trace;
    r.info = readPptx(*memorySource(zip, "deck.pptx"), trace, options);
    r.trace = trace.str();
    TextSink text;
    readPptx(*memorySource(zip, "deck.pptx"), text, options);
    r.text = text.str();
    return r;
}

// The trace without its shape blocks and tables: what the outline alone gives.
std::string outlineOf(const std::string& trace) {
    // Only lines indented by four spaces or fewer change the state. One that starts a shape or
    // table block turns skipping on, any other turns it off, and deeper lines follow the current
    // state. For example, "    shape" opens a block and "  language en-US" closes it. An empty
    // line gives npos, which is above 4, so it also follows the state.
    std::istringstream in(trace);
    std::string out;
    bool skipping = false;
    for (std::string line; std::getline(in, line);) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent <= 4) skipping = line.starts_with("    shape") || line.starts_with("    table");
        if (!skipping) out += line + "\n";
    }
    return out;
}

// Every shape placed here is 1 x 0.5 in. (914400 x 457200 EMU), and only the offset varies.
// attributes are pasted directly after the tag name, so they need a leading space.
std::string xfrm(long long x, long long y, const std::string& attributes = "") {
    return "<a:xfrm" + attributes + "><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>";
}

// A text box holding one paragraph; spPr is the content of p:spPr.
std::string box(const std::string& text, const std::string& spPr, const std::string& extra = "") {
    // The name "Box " + text is what damage messages quote, such as "Box X". extra goes between
    // p:spPr and p:txBody, which is where p:style belongs.
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"7\" name=\"Box " + text +
           "\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>" + spPr + "</p:spPr>" + extra +
           "<p:txBody><a:bodyPr/>" + para(run(text)) + "</p:txBody></p:sp>";
}
std::string boxAt(const std::string& text, long long x, long long y) { return box(text, xfrm(x, y)); }

// A group whose xfrm maps the child space chOff/chExt onto off/ext.
std::string group(const std::string& grpXfrm, const std::string& members) {
    // An empty grpXfrm leaves p:grpSpPr empty. The fixed name "Group" appears in damage messages.
    return "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"9\" name=\"Group\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
           "<p:grpSpPr>" + grpXfrm + "</p:grpSpPr>" + members + "</p:grpSp>";
}
std::string groupXfrm(long long x, long long y, long long cx, long long cy, long long chX, long long chY,
                      long long chCx, long long chCy) {
    const auto s = [](long long v) { return std::to_string(v); };
    // Each child offset c lands at off + (c - chOff) * ext / chExt on each axis.
    return "<a:xfrm><a:off x=\"" + s(x) + "\" y=\"" + s(y) + "\"/><a:ext cx=\"" + s(cx) + "\" cy=\"" + s(cy) +
           "\"/><a:chOff x=\"" + s(chX) + "\" y=\"" + s(chY) + "\"/><a:chExt cx=\"" + s(chCx) + "\" cy=\"" +
           s(chCy) + "\"/></a:xfrm>";
}

// A table in a graphic frame: tblPr attributes, grid columns, rows (a:tr content).
std::string table(const std::string& tblPr, int columns, const std::vector<std::string>& rows,
                  const std::string& frameXfrm = "<p:xfrm><a:off x=\"0\" y=\"3000000\"/></p:xfrm>") {
    // Every grid column is 1000000 EMU wide and every row 370840 EMU high. columns alone sets the
    // grid, so a row may hold more or fewer cells than it.
    std::string grid;
    for (int c = 0; c < columns; ++c) grid += "<a:gridCol w=\"1000000\"/>";
    std::string trs;
    for (const std::string& r : rows) trs += "<a:tr h=\"370840\">" + r + "</a:tr>";
    // The default frame sits at y=3000000, below boxes placed higher, so a table normally reads
    // after them.
    return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"Table\"/><p:cNvGraphicFramePr/><p:nvPr/>"
           "</p:nvGraphicFramePr>" + frameXfrm + "<a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl><a:tblPr " + tblPr +
           "/><a:tblGrid>" + grid + "</a:tblGrid>" + trs + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}
// Empty text gives a paragraph holding only a:endParaRPr, which the trace shows as a bare "cell"
// line.
std::string cell(const std::string& text, const std::string& attributes = "") {
    return "<a:tc " + attributes + "><a:txBody><a:bodyPr/><a:lstStyle/>" +
           (text.empty() ? para("<a:endParaRPr/>") : para(run(text))) + "</a:txBody><a:tcPr/></a:tc>";
}

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Every deck starts with the title "T", at level 0 in the text, before the given shapes.
std::string deck(const std::string& shapes, const std::string& layoutShapes = "", const std::string& masterShapes = "",
                 bool strict = false) {
    PptxBuilder b(strict);
    b.setLayoutShapes(layoutShapes);
    b.setMasterShapes(masterShapes);
    b.addSlide(test::title("T") + shapes);
    return b.build();
}

TEST(PptxContent, ShapesFollowTheOutlineInReadingOrder) {
    struct Case {
        // what names the case in failure output; text gives each line as level, then text, with 0
        // for the title and 1 for every shape.
        const char* what;
        std::string shapes, layoutShapes;
        std::string text;  // the slide's text: the title, then the shapes
        std::string masterShapes = "";
    };
    // In the group case, the child space of 8000000 x 2000000 at (10000000, 10000000) maps to
    // 4000000 x 1000000 at (0, 3000000). So Right lands at (2000000, 3000000), Left at (0,
    // 3040000) and Low at (0, 3900000). Low lies below After, which is at 3500000, yet it is read
    // before After, because the group is placed as one unit after Before. In the second case,
    // Below sits at 1045722, just over 0.05 in. (45720 EMU) below Right.
    const Case cases[] = {
        {"two columns of text boxes are read row by row",
         boxAt("B2", 5000000, 2000000) + boxAt("A2", 0, 2000000) + boxAt("B1", 5000000, 0) + boxAt("A1", 0, 0), "",
         "0: T\n1: A1\n1: B1\n1: A2\n1: B2\n"},
        {"a slightly lower shape on the left is read first; a band further down is the next row",
         boxAt("Below", 0, 1000000 + 45721 + 1) + boxAt("Right", 5000000, 1000000) + boxAt("Left", 0, 1000040), "",
         "0: T\n1: Left\n1: Right\n1: Below\n"},
        {"a rotated shape is placed by its offset",
         boxAt("Second", 0, 500000) + box("First", xfrm(3000000, 0, " rot=\"5400000\" flipH=\"1\"")), "",
         "0: T\n1: First\n1: Second\n"},
        {"a group is read as one unit; its members in the slide's coordinates",
         boxAt("After", 0, 3500000) +
             // Child space halved: members 80000 apart in it are 40000 apart on the slide, one row.
             group(groupXfrm(0, 3000000, 4000000, 1000000, 10000000, 10000000, 8000000, 2000000),
                   boxAt("Right", 14000000, 10000000) + boxAt("Left", 10000000, 10080000) +
                       boxAt("Low", 10000000, 11800000)) +
             boxAt("Before", 5000000, 2000000),
         "", "0: T\n1: Before\n1: Left\n1: Right\n1: Low\n1: After\n"},
        {"nested groups keep their members together",
         group(groupXfrm(0, 0, 100, 100, 0, 0, 100, 100),
               boxAt("G2", 0, 2000000) + group(groupXfrm(0, 0, 100, 100, 0, 0, 100, 100), boxAt("G1", 0, 0))) +
             boxAt("Top", 0, -1000000),
         "", "0: T\n1: Top\n1: G1\n1: G2\n"},
        {"a placeholder without a position of its own lies where its layout's does",
         boxAt("Bottom", 0, 6000000) + placeholder("type=\"pic\" idx=\"13\"", para(run("Caption"))) +
             boxAt("Top", 0, 1000000),
         "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Picture\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"pic\" idx=\"13\"/>"
         "</p:nvPr></p:nvSpPr><p:spPr>" + xfrm(0, 5000000) + "</p:spPr></p:sp>",
         "0: T\n1: Top\n1: Caption\n1: Bottom\n"},
        {"...else where the master's placeholder of its kind does",
         boxAt("Bottom", 0, 6000000) + placeholder("type=\"chart\" idx=\"20\"", para(run("Chart text"))) +
             boxAt("Top", 0, 1000000),
         placeholder("type=\"chart\" idx=\"20\"", ""), "0: T\n1: Top\n1: Chart text\n1: Bottom\n",
         "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Body\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"body\" idx=\"1\"/>"
         "</p:nvPr></p:nvSpPr><p:spPr>" + xfrm(0, 5000000) + "</p:spPr></p:sp>"},
        {"shapes without any position follow in their own order",
         box("Unplaced 1", "") + boxAt("Placed", 0, 9000000) + box("Unplaced 2", ""), "",
         "0: T\n1: Placed\n1: Unplaced 1\n1: Unplaced 2\n"},
        {"coordinates may be universal measures",
         box("Inch", "<a:xfrm><a:off x=\"0\" y=\"1in\"/></a:xfrm>") + boxAt("Half", 0, 457200), "",
         "0: T\n1: Half\n1: Inch\n"},
        {"page furniture, blank shapes and the outline's placeholders are left out; other placeholders are not",
         placeholder("type=\"sldNum\" idx=\"12\"", para(run("7"))) + placeholder("type=\"dt\"", para(run("May"))) +
             placeholder("type=\"ftr\"", para(run("Footer"))) + placeholder("type=\"hdr\"", para(run("Header"))) +
             box(" \t ", xfrm(0, 0)) + test::bodyText(para(run("Bullet"))) +
             placeholder("type=\"clipArt\" idx=\"3\"", para(run("Art text"))) + boxAt("Box", 0, 0),
         "", "0: T\n1: Bullet\n1: Box\n1: Art text\n"},
        {"a connector's label is read",
         "<p:cxnSp><p:nvCxnSpPr><p:cNvPr id=\"5\" name=\"Arrow\"/><p:cNvCxnSpPr/><p:nvPr/></p:nvCxnSpPr><p:spPr>" +
             xfrm(0, 0) + "</p:spPr><p:txBody><a:bodyPr/>" + para(run("Label")) + "</p:txBody></p:cxnSp>",
         "", "0: T\n1: Label\n"},
    };
    // Every case runs under both namespace sets. The text must match, and no shape may be passed
    // over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool strict : {false, true}) {
            SCOPED_TRACE(strict ? "Strict" : "transitional");
            const std::string zip = deck(c.shapes, c.layoutShapes, c.masterShapes, strict);
            const Read all = read(zip, Content::All);
            EXPECT_EQ(all.text, c.text);
            EXPECT_TRUE(all.info.passedOver.empty());
            // The outline as it was, first.
            const Read outline = read(zip, Content::Outline);
            // Removing the shape and table blocks from the full trace must leave exactly the
            // Outline trace, which must also equal test::traceOf for the same package.
            EXPECT_EQ(outlineOf(all.trace), outline.trace);
            EXPECT_EQ(outline.trace, test::traceOf(zip));
        }
    }
}

TEST(PptxContent, ShapeTextKeepsLevelsAndInheritsTheOtherStyle) {
    PptxBuilder b;
    // Theme font names that appear nowhere else, so the trace shows which font slot each run
    // takes.
    b.setThemeFonts("Major Face", "Minor Face");
    // Text boxes take otherStyle and the media placeholder takes bodyStyle. The trace shows each
    // size as hundredths divided by 50: 1800 becomes sz=36, 1400 sz=28 and 2800 sz=56.
    b.setMasterTextStyles(
        "<p:bodyStyle><a:lvl1pPr><a:defRPr sz=\"2800\"/></a:lvl1pPr></p:bodyStyle>"
        "<p:otherStyle><a:lvl1pPr><a:defRPr sz=\"1800\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill>"
        "</a:defRPr></a:lvl1pPr><a:lvl2pPr><a:defRPr sz=\"1400\" i=\"1\"/></a:lvl2pPr></p:otherStyle>");
    // The fontRef picks the major font and the colour lt1. So "Styled" shows Major Face and
    // FFFFFF, lt1's lastClr in the theme, rather than otherStyle's black.
    const std::string styled = "<p:style><a:lnRef idx=\"1\"/><a:fillRef idx=\"3\"/><a:effectRef idx=\"2\"/>"
                               "<a:fontRef idx=\"major\"><a:schemeClr val=\"lt1\"/></a:fontRef></p:style>";
    // Plain takes lvl1 with tx1, which maps to dk1's 000000. Deeper, at level 1, takes lvl2pPr's
    // italic size 1400 and adds its own bold. Deepest asks for level 12, and the trace shows it as
    // para 8 with the level-1 size.
    b.addSlide(
        "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Box\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>" +
        xfrm(0, 0) + "</p:spPr><p:txBody><a:bodyPr/>" + para(run("Plain")) + para(run("Deeper", "b=\"1\""), 1) +
        para(run("Deepest"), 12) + "</p:txBody></p:sp>" + box("Styled", xfrm(0, 1000000), styled) +
        "<p:sp><p:nvSpPr><p:cNvPr id=\"4\" name=\"Media\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"media\" idx=\"5\"/>"
        "</p:nvPr></p:nvSpPr><p:spPr>" + xfrm(0, 2000000) + "</p:spPr><p:txBody><a:bodyPr/>" +
        para(run("In a placeholder")) + "</p:txBody></p:sp>");
    // No title is added here, so every block is a shape and the outline contributes only the slide
    // line and the language line.
    EXPECT_EQ(read(b.build(), Content::All).trace,
              "presentation\n"
              "  slide 1\n"
              "    shape\n"
              "      para 1\n"
              "        run sz=36 font=Minor Face color=000000\n"
              "          text \"Plain\"\n"
              "      para 2\n"
              "        run b i sz=28 font=Minor Face\n"
              "          text \"Deeper\"\n"
              "      para 8\n"
              "        run sz=36 font=Minor Face\n"
              "          text \"Deepest\"\n"
              "    shape\n"
              "      para 1\n"
              "        run sz=36 font=Major Face color=FFFFFF\n"
              "          text \"Styled\"\n"
              "    shape\n"
              "      para 1\n"
              "        run sz=56 font=Minor Face\n"
              "          text \"In a placeholder\"\n"
              "  language en-US\n"
              "end presentation\n");
}

TEST(PptxContent, TablesKeepTheirGridMergedCellsAndHeader) {
    // Five rows on a three-column grid: a horizontal merge, a vertical one, a row one cell short,
    // a row one cell too long, and spans far past the grid.
    const std::string merged = table(
        "firstRow=\"1\" bandRow=\"1\"", 3,
        {cell("Wide", "gridSpan=\"2\"") + cell("", "hMerge=\"1\"") + cell("C"),
         cell("Tall", "rowSpan=\"2\"") + cell("D") + cell(""),
         cell("", "vMerge=\"1\"") + cell("F"),  // the last cell is missing
         cell("G") + cell("H") + cell("I") + cell("Extra"),
         // Spans beyond the grid, or into a cell placed before, are cut short.
         cell("Far", "gridSpan=\"9\" rowSpan=\"9\"")});
    PptxBuilder b;
    // The table's default frame at y=3000000 places it after Above at y=0.
    b.addSlide(merged + boxAt("Above", 0, 0), "", "");
    const Read r = read(b.build(), Content::All);
    EXPECT_TRUE(r.info.passedOver.empty());
    // A cell's run line is indented deeper than a shape's, and it is the same for every cell, so
    // one string serves them all.
    const std::string run = "            run sz=36 font=Calibri\n";
    // Wide spans two columns, shown as 1x2, and the hMerge cell after it is covered. Tall's
    // rowSpan covers the first cell of row 3. Row 3's missing third cell appears as an empty cell.
    // Extra lies past the grid and is dropped. Far is cut to 1x3: the one remaining row and all
    // three columns.
    EXPECT_EQ(r.trace,
              "presentation\n"
              "  slide 1\n"
              "    shape\n"
              "      para 1\n"
              "        run sz=36 font=Calibri\n"
              "          text \"Above\"\n"
              "    table 3 header\n"
              "      row\n"
              "        cell 1x2\n"
              "          para 1\n" + run + "              text \"Wide\"\n"
              "        covered\n"
              "        cell\n"
              "          para 1\n" + run + "              text \"C\"\n"
              "      row\n"
              "        cell 2x1\n"
              "          para 1\n" + run + "              text \"Tall\"\n"
              "        cell\n"
              "          para 1\n" + run + "              text \"D\"\n"
              "        cell\n"
              "      row\n"
              "        covered\n"
              "        cell\n"
              "          para 1\n" + run + "              text \"F\"\n"
              "        cell\n"
              "      row\n"
              "        cell\n"
              "          para 1\n" + run + "              text \"G\"\n"
              "        cell\n"
              "          para 1\n" + run + "              text \"H\"\n"
              "        cell\n"
              "          para 1\n" + run + "              text \"I\"\n"
              "      row\n"
              "        cell 1x3\n"
              "          para 1\n" + run + "              text \"Far\"\n"
              "        covered\n"
              "        covered\n"
              "  language en-US\n"
              "end presentation\n");
}

TEST(PptxContent, ADamagedShapeOrTableCostsOnlyItself) {
    std::string deep = boxAt("Too deep", 0, 0);
    // Seventy groups wrapped around one box, deeper than the 64 levels that are read.
    for (int i = 0; i < 70; ++i) deep = group("", deep);
    struct Case {
        const char* what;
        std::string damaged;
        const char* message;  // part of the note
    };
    // 1000 columns by 101 rows is 101000 cells, over the 100000 limit. A table of 1001 columns
    // fails the column limit instead.
    const Case cases[] = {
        {"a span that is not a number", table("", 2, {cell("X", "gridSpan=\"two\"") + cell("Y")}),
         "the table \"Table\" is damaged: a cell's gridSpan=\"two\" is not a span"},
        {"a span of none", table("", 2, {cell("X", "rowSpan=\"-3\"") + cell("Y")}), "rowSpan=\"-3\""},
        {"a table too wide to read", table("", 1001, {cell("X")}), "more than the 1000 columns read"},
        {"rows too wide to read without a grid", table("", 0, {repeated("<a:tc/>", 1001)}),
         "more than the 1000 columns read"},
        {"a table of too many cells", table("", 1000, std::vector<std::string>(101, cell("X"))),
         "101 rows and 1000 columns has more than the 100000 cells read"},
        {"a malformed offset", box("X", "<a:xfrm><a:off x=\"12q\" y=\"0\"/></a:xfrm>"),
         "the shape \"Box X\" is damaged: x=\"12q\" is not a coordinate"},
        {"a malformed group transform",
         group("<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"-5\" cy=\"1\"/></a:xfrm>", boxAt("X", 0, 0)),
         "the group \"Group\" is damaged: cx=\"-5\" is a negative size"},
        {"groups nested too deep", deep, "nested more than 64 deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The damaged item sits among good shapes that are out of reading order, so the text check
        // proves the rest are still read and sorted. The table at y=900000 follows both boxes at
        // y=0.
        const std::string zip = deck(boxAt("Second", 5000000, 0) + c.damaged +
                                     table("", 1, {cell("Cell")}, "<p:xfrm><a:off x=\"0\" y=\"900000\"/></p:xfrm>") +
                                     boxAt("First", 0, 0));
        const Read r = read(zip, Content::All);
        EXPECT_EQ(r.text, "0: T\n1: First\n1: Second\n1: Cell\n");
        // There must be exactly one note, and it names the slide part, the quoted package name and
        // the cause.
        ASSERT_EQ(r.info.passedOver.size(), 1u);
        EXPECT_EQ(r.info.passedOver[0].part, "ppt/slides/slide1.xml");
        EXPECT_NE(r.info.passedOver[0].message.find(c.message), std::string::npos) << r.info.passedOver[0].message;
        EXPECT_NE(r.info.passedOver[0].message.find("\"deck.pptx\""), std::string::npos);
        // The outline never looks at them.
        const Read outline = read(zip, Content::Outline);
        EXPECT_TRUE(outline.info.passedOver.empty());
        EXPECT_EQ(outlineOf(r.trace), outline.trace);
    }
}

TEST(PptxContent, NotesComeLastAndRepeatedSlidesRepeatEverything) {
    PptxBuilder b;
    b.addSlide(test::title("T") + boxAt("Box", 0, 0) + table("", 1, {cell("Cell")}));
    b.setNotes(1, test::notesPage(para(run("Say"))));
    // The parts are taken as text so that the slide list can be edited before zipping.
    auto parts = b.parts();
    // The slide list names the slide twice.
    std::string& presentation = parts["ppt/presentation.xml"];
    // Slide 1 is written with id 256 and rId101. A second entry with a new id but the same rId
    // lists that slide twice.
    const std::string entry = "<p:sldId id=\"256\" r:id=\"rId101\"/>";
    presentation.replace(presentation.find(entry), entry.size(), entry + "<p:sldId id=\"257\" r:id=\"rId101\"/>");
    // Passing true asks for the notes, which are read after each slide's shapes and tables.
    const Read r = read(PptxBuilder::zip(parts), Content::All, true);
    EXPECT_EQ(r.text, "0: T\n1: Box\n1: Cell\n1: Say\n0: T\n1: Box\n1: Cell\n1: Say\n");
    // The table block must come before the notes in the trace.
    EXPECT_LT(r.trace.find("table 1"), r.trace.find("notes"));
}

}  // namespace
}  // namespace sw::pres
