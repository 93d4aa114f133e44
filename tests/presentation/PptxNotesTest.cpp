// Speaker notes of .pptx slides (ReadOptions::notes): the body placeholder of
// each slide's notes slide, as one Notes block after the slide's outline,
// with the formatting the notes master and the placeholder give. Without the
// option nothing of the notes is read. A damaged notes part costs only that
// slide's notes, and the reader names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PptxTestSupport.h"
#include "presentation/EngineError.h"
#include "presentation/PresentationEngine.h"

namespace sw::pres {
namespace {

using test::listStyle;
using test::notesPage;
using test::para;
using test::placeholder;
using test::PptxBuilder;
using test::run;

struct Read {
    std::string trace;
    PptxInfo info;
};

Read read(const std::map<std::string, std::string>& parts, bool notes) {
    const std::string zip = PptxBuilder::zip(parts);
    TraceSink trace;
    Read r;
    r.info = readPptx(*memorySource(zip, "deck.pptx"), trace, ReadOptions{.notes = notes});
    r.trace = trace.str();
    return r;
}

// The trace of the Notes block of a slide: from its "notes" line to the
// slide's end; empty when the slide has none.
std::string notesOf(const std::string& trace, int slide) {
    const std::string head = "  slide " + std::to_string(slide);
    std::size_t at = trace.find(head + "\n");
    if (at == std::string::npos) at = trace.find(head + " hidden\n");
    if (at == std::string::npos) return "<no slide " + std::to_string(slide) + ">";
    // The slide ends where the next one or the presentation's language begins.
    std::size_t end = trace.find("end presentation", at);
    for (const char* next : {"\n  slide ", "\n  language "})
        if (const std::size_t n = trace.find(next, at); n != std::string::npos) end = std::min(end, n + 1);
    const std::string s = trace.substr(at, end - at);
    const std::size_t n = s.find("    notes\n");
    return n == std::string::npos ? "" : s.substr(n);
}

// A deck of two slides with a title and a bullet; slide 1 has notes at two
// levels with a run formatted of its own, a tab, a line break and an empty
// paragraph, over a notes master whose notes style and body placeholder
// give the sizes, colour and bold.
PptxBuilder notesDeck(bool strict = false) {
    PptxBuilder b(strict);
    b.setThemeFonts("Major Face", "Minor Face");
    b.setNotesMaster(placeholder("type=\"body\" idx=\"1\"", listStyle("a:lstStyle", 1, "b=\"1\"")),
                     "<a:lvl1pPr><a:defRPr sz=\"1200\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill>"
                     "</a:defRPr></a:lvl1pPr><a:lvl2pPr><a:defRPr sz=\"1000\"/></a:lvl2pPr>");
    b.addSlide(test::title("First") + test::bodyText(para(run("Point"))));
    b.setNotes(1, notesPage(para(run("Say hello ") + run("loudly", "i=\"1\"", "<a:latin typeface=\"Georgia\"/>")) +
                            para(run("Detail\tmore") + "<a:br/>" + run("next line"), 1) +
                            para("<a:endParaRPr lang=\"en-US\"/>") + para(run("Last"), 0)));
    b.addSlide(test::title("Second"));
    return b;
}

TEST(PptxNotes, FollowTheSlideAsOneBlockWithLevelsAndInheritedFormatting) {
    const Read r = read(notesDeck().parts(), true);
    EXPECT_EQ(notesOf(r.trace, 1),
              "    notes\n"
              "      para 1\n"
              "        run sz=24 font=Minor Face color=000000\n"
              "          text \"Say hello \"\n"
              "        run i sz=24 font=Georgia color=000000\n"
              "          text \"loudly\"\n"
              "      para 2\n"
              "        run b sz=20 font=Minor Face\n"
              "          text \"Detail\"\n"
              "          tab\n"
              "          text \"more\"\n"
              "        run b sz=20 font=Minor Face\n"
              "          br\n"
              "        run b sz=20 font=Minor Face\n"
              "          text \"next line\"\n"
              "      para 1\n"
              "      para 1\n"
              "        run sz=24 font=Minor Face color=000000\n"
              "          text \"Last\"\n");
    // After the slide's own blocks.
    EXPECT_LT(r.trace.find("text \"Point\""), r.trace.find("notes"));
    EXPECT_EQ(notesOf(r.trace, 2), "");
    EXPECT_TRUE(r.info.passedOver.empty());
}

TEST(PptxNotes, WithoutTheOptionNothingChangesAndNoNotesPartIsRead) {
    PptxBuilder plain;
    plain.setThemeFonts("Major Face", "Minor Face");
    plain.addSlide(test::title("First") + test::bodyText(para(run("Point"))));
    plain.addSlide(test::title("Second"));
    const std::string expected = read(plain.parts(), false).trace;

    auto parts = notesDeck().parts();
    EXPECT_EQ(read(parts, false).trace, expected);
    // A broken notes part goes unnoticed: it is never read.
    parts["ppt/notesSlides/notesSlide1.xml"] = "<p:notes";
    parts["ppt/notesMasters/notesMaster1.xml"] = "<p:notesMaster";
    const Read r = read(parts, false);
    EXPECT_EQ(r.trace, expected);
    EXPECT_TRUE(r.info.passedOver.empty());
}

TEST(PptxNotes, SlidesWithoutNotesTextHaveNoNotesBlock) {
    struct Case {
        const char* what;
        std::string notesShapes;  // empty: no notes slide
    };
    const Case cases[] = {
        {"no notes slide", ""},
        {"no body placeholder", notesPage("")},
        {"an empty body", notesPage(para("<a:endParaRPr lang=\"en-US\"/>"))},
        {"empty runs only", notesPage(para(run("")) + para(""))},
        {"text in a text box, not the placeholder", notesPage("") + test::textBox(para(run("Not notes")))},
        {"text in another placeholder", test::placeholder("type=\"obj\" idx=\"1\"", para(run("Not notes")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PptxBuilder b;
        b.addSlide(test::title("Only"));
        if (!c.notesShapes.empty()) b.setNotes(1, c.notesShapes);
        const Read r = read(b.parts(), true);
        EXPECT_EQ(r.trace.find("notes"), std::string::npos) << r.trace;
        EXPECT_NE(r.trace.find("text \"Only\""), std::string::npos);
        EXPECT_TRUE(r.info.passedOver.empty());
    }
}

TEST(PptxNotes, HiddenSlidesAndStrictPackagesKeepTheirNotes) {
    PptxBuilder b;
    b.addSlide(test::title("Hidden"), "show=\"0\"");
    b.setNotes(1, notesPage(para(run("Secret remark"))));
    const Read r = read(b.parts(), true);
    EXPECT_NE(r.trace.find("slide 1 hidden"), std::string::npos);
    EXPECT_NE(notesOf(r.trace, 1).find("text \"Secret remark\""), std::string::npos) << r.trace;

    EXPECT_EQ(read(notesDeck(true).parts(), true).trace, read(notesDeck().parts(), true).trace);
}

TEST(PptxNotes, ASlideListedTwiceShowsItsNotesEachTime) {
    auto parts = notesDeck().parts();
    std::string& presentation = parts["ppt/presentation.xml"];
    presentation.replace(presentation.find("</p:sldIdLst>"), 0, "<p:sldId id=\"900\" r:id=\"rId101\"/>");
    const Read r = read(parts, true);
    ASSERT_NE(r.trace.find("slide 3"), std::string::npos);
    EXPECT_NE(notesOf(r.trace, 1), "");
    EXPECT_EQ(notesOf(r.trace, 3), notesOf(r.trace, 1));
    EXPECT_EQ(notesOf(r.trace, 2), "");
}

TEST(PptxNotes, ADamagedNotesPartCostsOnlyThatSlidesNotesAndIsNamed) {
    constexpr const char* kNotes1 = "ppt/notesSlides/notesSlide1.xml";
    auto retarget = [](std::string target) {
        return [target](std::map<std::string, std::string>& p) {
            std::string& rels = p["ppt/slides/_rels/slide1.xml.rels"];
            const std::string old = "../notesSlides/notesSlide1.xml";
            rels.replace(rels.find(old), old.size(), target);
        };
    };
    struct Case {
        const char* what;
        std::function<void(std::map<std::string, std::string>&)> damage;
        std::string part;  // the part named
        std::string says;  // in the message
    };
    const Case cases[] = {
        {"not well-formed XML", [&](auto& p) { p[kNotes1] = "<p:notes><p:cSld>"; }, kNotes1, "not well-formed"},
        {"a missing part", [&](auto& p) { p.erase(kNotes1); }, kNotes1, "is missing"},
        {"a relationship to a part that is not there", retarget("../notesSlides/gone.xml"), "ppt/notesSlides/gone.xml",
         "is missing"},
        {"another kind of document", [&](auto& p) { p[kNotes1] = "<p:sld xmlns:p=\"x\"/>"; }, kNotes1, "not notes"},
        // Producers write "NULL" for a relationship to nothing: no notes, no damage.
        {"a relationship to NULL", retarget("NULL"), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PptxBuilder b = notesDeck();
        b.setNotes(2, notesPage(para(run("Kept"))));
        auto parts = b.parts();
        c.damage(parts);
        const Read r = read(parts, true);
        EXPECT_EQ(notesOf(r.trace, 1), "");
        EXPECT_NE(r.trace.find("text \"Point\""), std::string::npos);
        EXPECT_NE(notesOf(r.trace, 2).find("text \"Kept\""), std::string::npos) << r.trace;
        if (c.part.empty()) {
            EXPECT_TRUE(r.info.passedOver.empty());
            continue;
        }
        ASSERT_EQ(r.info.passedOver.size(), 1u);
        EXPECT_EQ(r.info.passedOver[0].part, c.part);
        const std::string& m = r.info.passedOver[0].message;
        EXPECT_NE(m.find("\"deck.pptx\""), std::string::npos) << m;
        EXPECT_NE(m.find(c.part), std::string::npos) << m;
        EXPECT_NE(m.find(c.says), std::string::npos) << m;
        EXPECT_NE(m.find("without its notes"), std::string::npos) << m;
    }
}

TEST(PptxNotes, ADamagedNotesMasterCostsOnlyItsFormattingAndTheEngineReportsIt) {
    auto parts = notesDeck().parts();
    parts["ppt/notesMasters/notesMaster1.xml"] = "<p:notesMaster";
    const std::string zip = PptxBuilder::zip(parts);
    const auto opened = openPresentation(*memorySource(zip, "deck.pptx"), ReadOptions{.notes = true});
    TraceSink trace;
    opened->replay(trace);
    EXPECT_NE(notesOf(trace.str(), 1).find("run sz=36 font=Minor Face\n          text \"Say hello \""),
              std::string::npos)
        << trace.str();
    ASSERT_EQ(opened->passedOver().size(), 1u);
    EXPECT_EQ(opened->passedOver()[0].part, "ppt/notesMasters/notesMaster1.xml");
}

}  // namespace
}  // namespace sw::pres
