// Effective character formatting: the run's own properties completed along
// the inheritance chain shape -> layout -> master -> presentation -> theme.
#include <gtest/gtest.h>

#include <sstream>

#include "PptxTestSupport.h"

namespace sw::pres {
namespace {

using test::listStyle;
using test::para;
using test::placeholder;
using test::PptxBuilder;
using test::run;
using test::traceOf;

// The trace line of the run whose text is `text`.
std::string runLineOf(const std::string& trace, const std::string& text) {
    // Searches for the first run whose text matches exactly, then goes back from there to the
    // nearest "run" to reach that run's own line. For "        run b sz=56\n          text
    // \"Point\"" it returns "run b sz=56". A later run with the same text is never reached.
    std::size_t t = trace.find("text \"" + text + "\"");
    // Returns a marker instead of throwing, so a failed EXPECT_EQ shows which text was missing
    // from the trace.
    if (t == std::string::npos) return "<no run with text " + text + ">";
    std::size_t r = trace.rfind("run", t);
    // On the trace's last line there is no newline, so end is npos and substr stops at the end of
    // the string.
    std::size_t end = trace.find('\n', r);
    return trace.substr(r, end - r);
}

// Wraps a colour element in the fill that gives a run its colour: a:srgbClr, a:schemeClr or
// a:sysClr.
std::string solid(const std::string& color) { return "<a:solidFill>" + color + "</a:solidFill>"; }

// The lines of the paragraphs ("para 1 rtl") and the presentation's
// language in a trace, in order.
std::string paragraphsAndLanguage(const std::string& trace) {
    std::string out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // Indentation shows nesting depth in the trace, so it is stripped to match lines at any
        // depth. In these expectations a title paragraph shows "para 0" and a body paragraph at
        // lvl 0 shows "para 1".
        line.erase(0, line.find_first_not_of(' '));
        if (line.starts_with("para ") || line.starts_with("language ")) out += line + "\n";
    }
    return out;
}

// With an empty lang the run gets no lang attribute at all, so its language must come from the
// default text style.
std::string langRun(const std::string& lang, const std::string& text) {
    return "<a:r><a:rPr" + (lang.empty() ? "" : " lang=\"" + lang + "\"") + "/><a:t>" + text + "</a:t></a:r>";
}

// A paragraph runs right to left by its own a:pPr@rtl, else by its level's
// in the list styles it inherits (here the master's body style: level 2);
// the presentation's language is the one most of its runs' text is in, by
// a:rPr@lang, or the default text style's for runs that name none.
TEST(PptxFormatting, DirectionFromTheParagraphOrItsLevelAndLanguageFromTheRuns) {
    const struct {
        std::string defaultTextStyle, body, trace;
    } cases[] = {
        {"",
         "<a:p><a:pPr rtl=\"1\"/>" + langRun("he-IL", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D") + "</a:p>" +
             "<a:p><a:pPr lvl=\"1\"/>" + langRun("he-il", "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D") + "</a:p>" +
             "<a:p><a:pPr lvl=\"1\" rtl=\"0\"/>" + langRun("en-US", "ltr") + "</a:p>" +
             "<a:p><a:pPr rtl=\"0\"/>" + langRun("x-none", "not a language at all") + "</a:p>",
         "para 0\npara 1 rtl\npara 2 rtl\npara 2\npara 1\nlanguage he-IL\n"},
        // Runs that name no language are in the default's.
        {"<a:defPPr><a:defRPr lang=\"de-DE\"/></a:defPPr>",
         "<a:p>" + langRun("", "Guten Tag, Welt") + "</a:p><a:p>" + langRun("fr-FR", "Bonjour") + "</a:p>",
         "para 0\npara 1\npara 1\nlanguage de-DE\n"},
        // The default of the first level when there is no a:defPPr.
        {"<a:lvl1pPr><a:defRPr lang=\"nl-NL\"/></a:lvl1pPr>", "", "para 0\nlanguage nl-NL\n"},
        // Nothing says: no language.
        {"", "<a:p>" + langRun("", "Hello") + "</a:p><a:p>" + langRun("not a tag!", "world") + "</a:p>",
         "para 0\npara 1\npara 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        PptxBuilder b;
        // Every case gets the same master, whose body level 2 (lvl="1") runs right to left. So the
        // second paragraph of the first case is "para 2 rtl" without an rtl of its own, and the
        // third one's rtl="0" overrides it.
        b.setMasterTextStyles("<p:bodyStyle><a:lvl2pPr rtl=\"1\"><a:defRPr/></a:lvl2pPr></p:bodyStyle>");
        b.setDefaultTextStyle(c.defaultTextStyle);
        // The title's run "T" names no language, so it takes the default's language too. In the
        // third case its paragraph is the only one, and nl-NL comes from it alone.
        b.addSlide(placeholder("type=\"title\"", para(langRun("", "T"))) + placeholder("idx=\"1\"", c.body));
        EXPECT_EQ(paragraphsAndLanguage(traceOf(b.build())), c.trace);
    }
}

TEST(PptxFormatting, ExplicitRunProperties) {
    PptxBuilder b;
    b.setThemeFonts("Major Face", "Minor Face");
    // Each attribute form is one the trace reduces to a flag. i="true" counts like "1" and u="dbl"
    // shows as plain "u". The a:latin typeface replaces the theme font.
    b.addSlide(placeholder("type=\"body\" idx=\"1\"",
                           para(run("all", "b=\"1\" i=\"true\" u=\"dbl\" strike=\"sngStrike\" sz=\"2450\"",
                                    "<a:latin typeface=\"Georgia\"/>" + solid("<a:srgbClr val=\"ff0000\"/>")) +
                                run("sup", "baseline=\"30000\" sz=\"1000\"") + run("sub", "baseline=\"-25000\"") +
                                run("sym", "", "<a:latin typeface=\"Wingdings\"/>") +
                                run("plain", "b=\"0\" u=\"none\" strike=\"noStrike\""))));
    std::string t = traceOf(b.build());
    // sz is in hundredths of a point and the trace shows half points: 2450 is 24.5 pt, or 49. The
    // flags come out in a fixed order, and the colour is written in upper case.
    EXPECT_EQ(runLineOf(t, "all"), "run b i strike u sz=49 font=Georgia color=FF0000");
    // A positive baseline makes superscript and a negative one subscript. The run without sz shows
    // the 18 pt default, 36.
    EXPECT_EQ(runLineOf(t, "sup"), "run super sz=20 font=Minor Face");
    EXPECT_EQ(runLineOf(t, "sub"), "run sub sz=36 font=Minor Face");
    // A Wingdings typeface marks the run as a symbol font.
    EXPECT_EQ(runLineOf(t, "sym"), "run sz=36 font=Wingdings symbol");
    // Explicit "off" values give no flags, the same as leaving the attributes out.
    EXPECT_EQ(runLineOf(t, "plain"), "run sz=36 font=Minor Face");
}

TEST(PptxFormatting, InheritedThroughShapeLayoutMasterAndPresentation) {
    PptxBuilder b;
    // Each level of the chain contributes one property for body level 2 (lvl 1).
    b.setDefaultTextStyle("<a:lvl2pPr><a:defRPr sz=\"1000\" i=\"1\"><a:latin typeface=\"Default Face\"/></a:defRPr></a:lvl2pPr>");
    b.setMasterTextStyles(
        "<p:titleStyle><a:lvl1pPr><a:defRPr sz=\"4400\"><a:latin typeface=\"+mj-lt\"/></a:defRPr></a:lvl1pPr></p:titleStyle>"
        "<p:bodyStyle><a:lvl2pPr><a:defRPr sz=\"1200\">" + solid("<a:srgbClr val=\"00FF00\"/>") +
        "</a:defRPr></a:lvl2pPr></p:bodyStyle>");
    b.setMasterShapes(placeholder("type=\"title\"", "") +
                      placeholder("type=\"body\" idx=\"1\"", listStyle("a:lstStyle", 1, "sz=\"1400\" b=\"1\"")));
    b.setLayoutShapes(placeholder("type=\"title\"", listStyle("a:lstStyle", 0, "u=\"sng\"")) +
                      placeholder("idx=\"1\"", listStyle("a:lstStyle", 1, "sz=\"1600\"")) +
                      placeholder("type=\"body\" idx=\"2\"", listStyle("a:lstStyle", 1, "sz=\"1800\"")));
    b.addSlide(placeholder("type=\"title\"", para(run("title"))) +
               placeholder("type=\"body\" idx=\"1\"", para(run("level2", ""), 1) + para(run("override", "b=\"0\" sz=\"3200\""), 1) +
                                                       para(run("level1"), 0)) +
               placeholder("idx=\"2\"", listStyle("a:lstStyle", 1, "sz=\"2000\"") + para(run("shape list"), 1)) +
               placeholder("type=\"body\" idx=\"9\"", para(run("same type"), 1)));
    std::string t = traceOf(b.build());
    // Underline comes from the layout's title placeholder, and size from the master titleStyle
    // (4400 is 88). The font comes from +mj-lt resolved through the theme.
    EXPECT_EQ(runLineOf(t, "title"), "run u sz=88 font=Calibri Light");
    EXPECT_EQ(runLineOf(t, "level2"), "run b i sz=32 font=Default Face color=00FF00");
    // The run's own b="0" and sz="3200" win over every inherited value; italic and colour still
    // come through.
    EXPECT_EQ(runLineOf(t, "override"), "run i sz=64 font=Default Face color=00FF00");
    // Nothing in the chain sets level 1 (lvl1pPr), so the run shows only defaults.
    EXPECT_EQ(runLineOf(t, "level1"), "run sz=36 font=Calibri");
    // The shape's own lstStyle (2000, shown as 40) wins over layout idx 2's 1800. Bold is still
    // inherited from the master body placeholder.
    EXPECT_EQ(runLineOf(t, "shape list"), "run b i sz=40 font=Default Face color=00FF00");
        // No layout placeholder with idx 9: the one of the same type is used.
    EXPECT_EQ(runLineOf(t, "same type"), "run b i sz=36 font=Default Face color=00FF00");
}

TEST(PptxFormatting, SchemeColorsGoThroughTheColorMapAndTheTheme) {
    PptxBuilder b;
    // Scheme colours pass through the colour map to a theme colour. lumMod and lumOff then scale
    // and shift its luminance. A sysClr shows its lastClr. A phClr has nothing to stand for in a
    // run, so that run gets no colour.
    b.addSlide(placeholder("type=\"body\" idx=\"1\"",
                           para(run("accent2", "", solid("<a:schemeClr val=\"accent2\"/>")) +
                                run("tx2", "", solid("<a:schemeClr val=\"tx2\"/>")) +
                                run("darker", "", solid("<a:schemeClr val=\"accent1\"><a:lumMod val=\"75000\"/></a:schemeClr>")) +
                                run("lighter", "", solid("<a:schemeClr val=\"accent1\"><a:lumMod val=\"20000\"/><a:lumOff val=\"80000\"/></a:schemeClr>")) +
                                run("system", "", solid("<a:sysClr val=\"windowText\" lastClr=\"112233\"/>")) +
                                run("placeholder colour", "", solid("<a:schemeClr val=\"phClr\"/>")))));
    // The second slide swaps text and background through its own colour map.
    b.addSlide(placeholder("type=\"body\" idx=\"1\"", para(run("overridden", "", solid("<a:schemeClr val=\"tx1\"/>")))), "",
               "<p:clrMapOvr><a:overrideClrMapping bg1=\"dk1\" tx1=\"lt1\" bg2=\"dk2\" tx2=\"lt2\" accent1=\"accent1\" "
               "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
               "hlink=\"hlink\" folHlink=\"folHlink\"/></p:clrMapOvr>");
    std::string t = traceOf(b.build());
    EXPECT_EQ(runLineOf(t, "accent2"), "run sz=36 font=Calibri color=C0504D");
    EXPECT_EQ(runLineOf(t, "tx2"), "run sz=36 font=Calibri color=1F497D");
    EXPECT_EQ(runLineOf(t, "darker"), "run sz=36 font=Calibri color=376092");
    EXPECT_EQ(runLineOf(t, "lighter"), "run sz=36 font=Calibri color=DCE6F2");
    EXPECT_EQ(runLineOf(t, "system"), "run sz=36 font=Calibri color=112233");
    EXPECT_EQ(runLineOf(t, "placeholder colour"), "run sz=36 font=Calibri");
    EXPECT_EQ(runLineOf(t, "overridden"), "run sz=36 font=Calibri color=FFFFFF");
}

TEST(PptxFormatting, ThemeFontsResolveInStrictPackagesToo) {
    PptxBuilder b(true);
    b.setThemeFonts("Heading Font", "Text Font");
    // PptxBuilder(true) writes a strict package. An explicit +mn-lt or +mj-lt picks the minor or
    // major font whatever the placeholder type, so the ctrTitle run gets the text font.
    b.addSlide(placeholder("type=\"ctrTitle\"", para(run("t", "", "<a:latin typeface=\"+mn-lt\"/>"))) +
               placeholder("type=\"subTitle\" idx=\"1\"", para(run("s", "", "<a:latin typeface=\"+mj-lt\"/>"))));
    std::string t = traceOf(b.build());
    EXPECT_EQ(runLineOf(t, "t"), "run sz=36 font=Text Font");
    EXPECT_EQ(runLineOf(t, "s"), "run sz=36 font=Heading Font");
}

}  // namespace
}  // namespace sw::pres

namespace sw::pres {
namespace {

// Where nothing in the chain gives a size, the presentation shows 18 pt; a
// size anywhere in the chain wins over that default.
TEST(PptxFormatting, SizeFallsBackAlongTheChainAndThenTo18Points) {
    // One title and one body placeholder per slide. Each case supplies sizes at one level of the
    // chain, and the expected value is in half points: 4400 is 88, 2800 is 56, 2000 is 40.
    const std::string body = placeholder("idx=\"1\"", para(run("Body")));
    const std::string title = placeholder("type=\"title\"", para(run("Title")));
    const std::string bodyStyles = "<p:bodyStyle><a:lvl1pPr><a:defRPr sz=\"2800\"/></a:lvl1pPr></p:bodyStyle>";
    const std::string titleStyles = "<p:titleStyle><a:lvl1pPr><a:defRPr sz=\"4400\"/></a:lvl1pPr></p:titleStyle>";
    const struct {
        const char* what;
        std::string masterStyles, masterShapes, layoutShapes, defaults;
        const char* titleSize;
        const char* bodySize;
    } cases[] = {
        {"no size anywhere; a master without text styles", "", "", "", "", "sz=36", "sz=36"},
        {"the master's text styles", titleStyles + bodyStyles, "", "", "", "sz=88", "sz=56"},
        {"only the presentation's default text style", "", "", "",
         "<a:lvl1pPr><a:defRPr sz=\"2000\"/></a:lvl1pPr>", "sz=40", "sz=40"},
        {"no layout placeholder: the master's body and title placeholders", "",
         placeholder("type=\"title\"", listStyle("a:lstStyle", 0, "sz=\"3600\"")) +
             placeholder("type=\"body\" idx=\"1\"", listStyle("a:lstStyle", 0, "sz=\"2200\"")),
         "", "", "sz=72", "sz=44"},
        {"the layout placeholder before the master", titleStyles + bodyStyles, "",
         placeholder("idx=\"1\"", listStyle("a:lstStyle", 0, "sz=\"1200\"")), "", "sz=88", "sz=24"},
    };
    for (const auto& c : cases) {
        PptxBuilder b;
        b.setMasterTextStyles(c.masterStyles);
        // Only non-empty values replace the builder's parts. setMasterTextStyles, though, runs in
        // every case.
        if (!c.masterShapes.empty()) b.setMasterShapes(c.masterShapes);
        if (!c.layoutShapes.empty()) b.setLayoutShapes(c.layoutShapes);
        if (!c.defaults.empty()) b.setDefaultTextStyle(c.defaults);
        b.addSlide(title + body);
        const std::string t = traceOf(b.build());
        // find rather than equality, because only the size is under test. With no SCOPED_TRACE,
        // the message carries the case label and the whole run line.
        EXPECT_NE(runLineOf(t, "Title").find(c.titleSize), std::string::npos) << c.what << ": " << runLineOf(t, "Title");
        EXPECT_NE(runLineOf(t, "Body").find(c.bodySize), std::string::npos) << c.what << ": " << runLineOf(t, "Body");
    }
}

}  // namespace
}  // namespace sw::pres
