// Character formatting: the run's own properties over the master's styles,
// fonts from the font collection, colours as RGB or from the scheme.
#include <gtest/gtest.h>

#include <sstream>

#include "PptBuilder.h"
#include "PptTestSupport.h"

namespace sw::test::ppt {
namespace {

DeckSpec styledDeck() {
    DeckSpec deck;
    deck.fonts = {"Arial", "Georgia", "Symbol"};
    deck.masterStyles = {textMasterStyle(0, {CharSpec{.bold = true, .fontRef = 1, .size = 44}}),
                         textMasterStyle(1, {CharSpec{.fontRef = 0, .size = 32}, CharSpec{.size = 28, .schemeIndex = 1}})};
    deck.colorScheme = std::vector<std::uint32_t>{0xFFFFFF, 0x112233, 0x808080, 0x000000, 0x00CC99, 0x3333CC, 0xCCCCFF, 0xB2B2B2};
    return deck;
}

std::string runLines(const std::string& trace) {
    std::string out;
    std::size_t pos = 0;
    while ((pos = trace.find("run", pos)) != std::string::npos) {
        auto end = trace.find('\n', pos);
        out += trace.substr(pos, end - pos) + "\n";
        pos = end;
    }
    return out;
}

// The lines of the paragraphs ("para 1 rtl") and the presentation's
// language in a trace, in order.
std::string paragraphsAndLanguage(const std::string& trace) {
    std::string out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        line.erase(0, line.find_first_not_of(' '));
        if (line.starts_with("para ") || line.starts_with("language ")) out += line + "\n";
    }
    return out;
}

// A TextSpecialInfoAtom: runs of (count, language id; 0 for none stated).
std::string specialInfo(const std::vector<std::pair<std::uint32_t, std::uint16_t>>& runs) {
    std::string body;
    for (const auto& [count, lcid] : runs)
        body += u32le(count) + (lcid ? u32le(0x3) + u16le(0) + u16le(lcid) : u32le(0x1) + u16le(0));  // spell, lid
    return atom(0x0FAA, body);
}

// A paragraph runs right to left by its own textDirection, else by its
// master's level; the presentation's language is the one most of the text
// is in, by the language ids of the text's special info, else the
// document's default (the Environment's TextSpecialInfoDefaultAtom).
TEST(PptFormatting, DirectionFromTheParagraphOrTheMasterAndLanguageFromTheText) {
    const std::string rtl = u32le(0x200000) + u16le(1), ltr = u32le(0x200000) + u16le(0);
    const std::u16string body = u"inherited\rown ltr\rdeeper\rown rtl";
    const struct {
        std::vector<std::string> environment;
        std::string titleInfo, bodyInfo;
        std::string trace;
    } cases[] = {
        {{}, specialInfo({{6, 0x0409}}), specialInfo({{20, 0x040D}, {5, 0x0409}, {99, 0x0409}}),
         "para 0\npara 1 rtl\npara 1\npara 2 rtl\npara 1 rtl\nlanguage he-IL\n"},
        // Text of no stated language is in the default's; an unknown id counts for none.
        {{atom(0x0FA9, u32le(0x2) + u16le(0x0407))}, specialInfo({{6, 0x0409}}), specialInfo({{10, 0}, {30, 0x7F7F}}),
         "para 0\npara 1 rtl\npara 1\npara 2 rtl\npara 1 rtl\nlanguage de-DE\n"},
        {{}, "", "", "para 0\npara 1 rtl\npara 1\npara 2 rtl\npara 1 rtl\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        DeckSpec deck;
        deck.environment = c.environment;
        // The master's body: level 1 right to left (its one level stands for the deeper ones).
        deck.masterStyles = {atom(0x0FA3, u16le(1) + rtl + charException({.size = 32}), 1)};
        SlideSpec s;
        std::vector<std::string> titleExtra, bodyExtra;
        if (!c.titleInfo.empty()) titleExtra.push_back(c.titleInfo);
        if (!c.bodyInfo.empty()) bodyExtra.push_back(c.bodyInfo);
        s.listBlocks.push_back({0, u"Title", false, {}, titleExtra});
        s.listBlocks.push_back({1, body, false,
                                styleTextProp({paraRun(10, 0), paraRun(8, 0, ltr), paraRun(7, 1), paraRun(8, 0, rtl)},
                                              charRuns(body, {{0, {}}})),
                                bodyExtra});
        deck.slides.push_back(s);
        EXPECT_EQ(paragraphsAndLanguage(readBytes(buildPpt(deck)).trace), c.trace);
    }
}

TEST(PptFormatting, RunsOverMasterStyles) {
    DeckSpec deck = styledDeck();
    SlideSpec s;
    const std::u16string body = u"plain bold it under strike\rbig red sym sup\rsecond level";
    CharSpec master{};  // nothing but explicit "off" style bits
    s.listBlocks.push_back({0, u"Title", false, {}, {}});
    s.listBlocks.push_back(
        {1, body, false,
         styleTextProp(paragraphRuns(body, {0, 0, 1}),
                       charRuns(body, {{6, master},
                                       {5, {.bold = true}},
                                       {3, {.italic = true}},
                                       {6, {.underline = true}},
                                       {7, {.strike = true}},
                                       {4, {.size = 40}},
                                       {4, {.rgb = 0xFF0000}},
                                       {4, {.fontRef = 2}},
                                       {4, {.position = 30}},
                                       {0, {}}})),
         {}});
    deck.slides.push_back(s);
    auto r = readBytes(buildPpt(deck));
    EXPECT_EQ(runLines(r.trace),
              "run b sz=88 font=Georgia\n"          // title: all from the master
              "run sz=64 font=Arial\n"              // body level 1 master
              "run b sz=64 font=Arial\n"
              "run i sz=64 font=Arial\n"
              "run u sz=64 font=Arial\n"
              "run strike sz=64 font=Arial\n"
              "run sz=80 font=Arial\n"
              "run sz=64 font=Arial color=FF0000\n"
              "run sz=64 font=Symbol symbol\n"
              "run super sz=64 font=Arial\n"
              "run sz=56 color=112233\n")           // second master level: size and scheme colour
        << r.trace;
}

TEST(PptFormatting, TextBeyondTheCharacterRunsTakesTheMasterFormat) {
    DeckSpec deck = styledDeck();
    SlideSpec s;
    s.listBlocks.push_back({1, u"abcdef", false, styleTextProp(paragraphRuns(u"abcdef", {0}), {charRun(3, {.italic = true})}), {}});
    deck.slides.push_back(s);
    auto r = readBytes(buildPpt(deck));
    EXPECT_EQ(runLines(r.trace), "run i sz=64 font=Arial\nrun sz=64 font=Arial\n") << r.trace;
    EXPECT_EQ(r.text, "1: abcdef\n");
}

// A run without a size takes the master's size for its level, and 18 pt
// where the master gives none (a master without text styles, or a level it
// does not style).
TEST(PptFormatting, SizeFallsBackToTheMasterLevelThenTo18Points) {
    const struct { const char* what; bool masterStyles; const char* runs; } cases[] = {
        {"the master's sizes per level", true, "run b sz=88 font=Georgia\nrun sz=64 font=Arial\n"},
        {"a master without text styles", false, "run sz=36\nrun sz=36\n"},
    };
    for (const auto& c : cases) {
        DeckSpec deck = styledDeck();
        if (!c.masterStyles) deck.masterStyles.clear();
        SlideSpec s;
        s.listBlocks.push_back({0, u"Title", false, {}, {}});
        s.listBlocks.push_back({1, u"Body", false, {}, {}});
        deck.slides.push_back(s);
        EXPECT_EQ(runLines(readBytes(buildPpt(deck)).trace), c.runs) << c.what;
    }
}

TEST(PptFormatting, UnreadableMasterStyleOnlyCostsFormatting) {
    DeckSpec deck;
    deck.masterStyles = {atom(0x0FA3, u16le(1) + u32le(0x00800000), 1)};  // reserved paragraph bits
    SlideSpec s;
    s.listBlocks.push_back({1, u"Text", false, {}, {}});
    deck.slides.push_back(s);
    EXPECT_EQ(readBytes(buildPpt(deck)).text, "1: Text\n");
}

}  // namespace
}  // namespace sw::test::ppt
