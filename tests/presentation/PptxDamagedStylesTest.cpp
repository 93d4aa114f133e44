// Damaged parts that only carry formatting (slide master, slide layout,
// theme, and the relationships that lead from one to the next) cost only the
// formatting they carry: the outline is read with defaults in its place and
// the reader names each part it passed over. A damaged slide or presentation
// part still fails the file.
#include <gtest/gtest.h>

#include <functional>

#include "PptxTestSupport.h"
#include "presentation/EngineError.h"
#include "presentation/PresentationEngine.h"

namespace sw::pres {
namespace {

using test::listStyle;
using test::para;
using test::placeholder;
using test::PptxBuilder;
using test::run;

constexpr const char* kMaster = "ppt/slideMasters/slideMaster1.xml";
constexpr const char* kLayout = "ppt/slideLayouts/slideLayout1.xml";
constexpr const char* kTheme = "ppt/theme/theme1.xml";
constexpr const char* kMasterRels = "ppt/slideMasters/_rels/slideMaster1.xml.rels";
constexpr const char* kLayoutRels = "ppt/slideLayouts/_rels/slideLayout1.xml.rels";

std::string solid(const std::string& color) { return "<a:solidFill>" + color + "</a:solidFill>"; }

// Each style part contributes something the runs show: the master sizes and
// a body colour, the layout bold body text, the theme the fonts and the
// scheme colours. Two slides share the layout and the master.
std::map<std::string, std::string> styledParts() {
    PptxBuilder b;
    b.setThemeFonts("Major Face", "Minor Face");
    b.setMasterTextStyles("<p:titleStyle><a:lvl1pPr><a:defRPr sz=\"4400\"/></a:lvl1pPr></p:titleStyle>"
                          "<p:bodyStyle><a:lvl1pPr><a:defRPr sz=\"2800\">" + solid("<a:schemeClr val=\"accent2\"/>") +
                          "</a:defRPr></a:lvl1pPr></p:bodyStyle>");
    b.setLayoutShapes(placeholder("idx=\"1\"", listStyle("a:lstStyle", 0, "b=\"1\"")));
    b.addSlide(placeholder("type=\"title\"", para(run("Heading"))) +
               placeholder("idx=\"1\"", para(run("Point")) + para(run("Mapped", "", solid("<a:schemeClr val=\"tx2\"/>")))));
    b.addSlide(placeholder("type=\"title\"", para(run("Second"))));
    return b.parts();
}

// The trace line of the run whose text is `text`.
std::string runLineOf(const std::string& trace, const std::string& text) {
    std::size_t t = trace.find("text \"" + text + "\"");
    if (t == std::string::npos) return "<no run with text " + text + ">";
    std::size_t r = trace.rfind("run", t);
    return trace.substr(r, trace.find('\n', r) - r);
}

struct Read {
    std::string trace;
    std::string text;
    PptxInfo info;
};

Read read(const std::map<std::string, std::string>& parts) {
    const std::string zip = PptxBuilder::zip(parts);
    Read r;
    TraceSink trace;
    r.info = readPptx(*memorySource(zip, "deck.pptx"), trace);
    r.trace = trace.str();
    TextSink text;
    readPptx(*memorySource(zip, "deck.pptx"), text);
    r.text = text.str();
    return r;
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    if (at == std::string::npos) throw std::runtime_error("no " + from + " to replace");
    return s.replace(at, from.size(), to);
}

struct Damage {
    const char* name;
    const char* part;  // the part damaged and reported
    std::function<std::string(const std::string&)> damage;
    // The runs' formats read without what the part carried.
    const char* heading;
    const char* point;
    const char* mapped;
};

TEST(PptxDamagedStyles, TheIntactDeckShowsEveryPartsFormatting) {
    const Read r = read(styledParts());
    EXPECT_TRUE(r.info.passedOver.empty());
    EXPECT_EQ(runLineOf(r.trace, "Heading"), "run sz=88 font=Major Face");
    EXPECT_EQ(runLineOf(r.trace, "Point"), "run b sz=56 font=Minor Face color=C0504D");
    EXPECT_EQ(runLineOf(r.trace, "Mapped"), "run b sz=56 font=Minor Face color=1F497D");
}

TEST(PptxDamagedStyles, CostOnlyTheFormattingTheyCarry) {
    const Damage cases[] = {
        // A tag that lacks its '>'. Without the master's colour map the
        // default one (tx2 -> dk2 ...) applies.
        {"master tag without its closing bracket", kMaster,
         [](const std::string& xml) { return replaced(xml, "<p:cSld>", "<p:cSld"); }, "run sz=36 font=Major Face",
         "run b sz=36 font=Minor Face", "run b sz=36 font=Minor Face color=1F497D"},
        {"master cut short", kMaster, [](const std::string& xml) { return xml.substr(0, xml.size() / 2); },
         "run sz=36 font=Major Face", "run b sz=36 font=Minor Face", "run b sz=36 font=Minor Face color=1F497D"},
        {"layout with mismatched tags", kLayout,
         [](const std::string& xml) { return replaced(xml, "</p:spTree>", "</p:spTre>"); }, "run sz=88 font=Major Face",
         "run sz=56 font=Minor Face color=C0504D", "run sz=56 font=Minor Face color=1F497D"},
        {"theme that is not XML", kTheme, [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n", 8); },
         "run sz=88", "run b sz=56", "run b sz=56"},
        {"theme with an unquoted attribute", kTheme,
         [](const std::string& xml) { return replaced(xml, "name=\"Test\"", "name=Test"); }, "run sz=88", "run b sz=56",
         "run b sz=56"},
        // The master and the theme are reached through these relationships.
        {"layout relationships cut short", kLayoutRels,
         [](const std::string& xml) { return xml.substr(0, xml.size() - 20); }, "run sz=36", "run b sz=36", "run b sz=36"},
        {"master relationships cut short", kMasterRels,
         [](const std::string& xml) { return xml.substr(0, xml.size() - 20); }, "run sz=88", "run b sz=56",
         "run b sz=56"},
    };
    const Read intact = read(styledParts());
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        auto parts = styledParts();
        parts[c.part] = c.damage(parts[c.part]);
        Read r;
        ASSERT_NO_THROW(r = read(parts));
        EXPECT_EQ(r.text, intact.text);
        EXPECT_EQ(runLineOf(r.trace, "Heading"), c.heading);
        EXPECT_EQ(runLineOf(r.trace, "Point"), c.point);
        EXPECT_EQ(runLineOf(r.trace, "Mapped"), c.mapped);
        // Both slides use the part: it is reported once.
        ASSERT_EQ(r.info.passedOver.size(), 1u);
        const PassedOverPart& w = r.info.passedOver[0];
        EXPECT_EQ(w.part, c.part);
        EXPECT_NE(w.message.find("\"deck.pptx\""), std::string::npos) << w.message;
        EXPECT_NE(w.message.find(c.part), std::string::npos) << w.message;
        EXPECT_NE(w.message.find("damaged"), std::string::npos) << w.message;
    }
}

TEST(PptxDamagedStyles, EveryDamagedStylePartIsReported) {
    auto parts = styledParts();
    parts[kMaster] = replaced(parts[kMaster], "<p:cSld>", "<p:cSld");
    parts[kLayout] = parts[kLayout].substr(0, 100);
    const Read r = read(parts);
    ASSERT_EQ(r.info.passedOver.size(), 2u);
    EXPECT_EQ(r.info.passedOver[0].part, kLayout);
    EXPECT_EQ(r.info.passedOver[1].part, kMaster);
    EXPECT_EQ(runLineOf(r.trace, "Point"), "run sz=36 font=Minor Face");
}

TEST(PptxDamagedStyles, DamagedSlidesAndPresentationsStillFailTheFile) {
    struct Fatal {
        const char* name;
        const char* part;
    };
    for (const Fatal& c : {Fatal{"slide", "ppt/slides/slide2.xml"}, Fatal{"presentation", "ppt/presentation.xml"},
                           Fatal{"presentation relationships", "ppt/_rels/presentation.xml.rels"}}) {
        SCOPED_TRACE(c.name);
        auto parts = styledParts();
        parts[kMaster] = replaced(parts[kMaster], "<p:cSld>", "<p:cSld");  // passed over
        parts[c.part] = parts[c.part].substr(0, parts[c.part].size() / 2);
        const std::string zip = PptxBuilder::zip(parts);
        TextSink sink;
        try {
            readPptx(*memorySource(zip, "deck.pptx"), sink);
            ADD_FAILURE() << "read without error";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Damaged) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << e.what();
        }
    }
}

TEST(PptxDamagedStyles, TheOpenedPresentationKeepsTheReport) {
    auto parts = styledParts();
    parts[kTheme] = "<a:theme";
    auto opened = openPresentation(*memorySource(PptxBuilder::zip(parts), "deck.pptx"));
    ASSERT_EQ(opened->passedOver().size(), 1u);
    EXPECT_EQ(opened->passedOver()[0].part, kTheme);

    auto intact = openPresentation(*memorySource(PptxBuilder::zip(styledParts()), "deck.pptx"));
    EXPECT_TRUE(intact->passedOver().empty());
}

}  // namespace
}  // namespace sw::pres
