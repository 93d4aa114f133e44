// Speaker notes of .ppt slides (ReadOptions::notes): the notes body of the
// NotesContainer a slide names through the notes list, as one Notes block
// after the slide's outline, formatted over the master's notes styles.
// Without the option nothing of the notes is read; damaged notes cost only
// themselves and are named.
#include <gtest/gtest.h>

#include "PptBuilder.h"
#include "PptTestSupport.h"

namespace sw::test::ppt {
namespace {

const sw::pres::ReadOptions kNotes{.notes = true};

// The trace of a slide's Notes block, from its "notes" line to the slide's
// end; empty when it has none.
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

// A notes body shape (placement 12) holding text of type notes.
ShapeSpec notesBody(std::u16string text, std::string style = {}) {
    return {12, BlockSpec{2, std::move(text), false, std::move(style), {}}, std::nullopt};
}
// What a notes page also holds: the slide image and a slide-number box.
std::vector<ShapeSpec> notesFurniture() {
    return {{11, std::nullopt, std::nullopt}, {std::nullopt, BlockSpec{4, u"*", false, {}, {slideNumberField(0)}}, std::nullopt}};
}

SlideSpec titled(std::u16string title) {
    SlideSpec s;
    s.shapes.push_back({13, BlockSpec{0, std::move(title), false, {}, {}}, std::nullopt});
    return s;
}

// Three slides: the first with notes at two levels, formatted, with a tab,
// a line break and an empty paragraph; the second hidden, with notes; the
// third without notes.
DeckSpec notesDeck() {
    DeckSpec deck;
    deck.fonts = {"Arial", "Georgia"};
    deck.masterStyles = {textMasterStyle(0, {CharSpec{.bold = true, .size = 44}}),
                         textMasterStyle(1, {CharSpec{.size = 32}}),
                         textMasterStyle(2, {CharSpec{.fontRef = 0, .size = 12}, CharSpec{.fontRef = 0, .size = 10}})};
    const std::u16string text = u"Say hello loudly\rDetail\tmore\vnext line\r\rLast";
    SlideSpec s1 = titled(u"First");
    s1.notes = NotesSpec{{}, notesFurniture(), {}};
    s1.notes->shapes.push_back(notesBody(
        text, styleTextProp(paragraphRuns(text, {0, 1, 0, 0}),
                            charRuns(text, {{10, {}}, {6, {.italic = true, .fontRef = 1}}, {0, {}}}))));
    SlideSpec s2 = titled(u"Second");
    s2.hidden = true;
    s2.notes = NotesSpec{{}, {notesBody(u"Secret remark")}, {}};
    deck.slides = {s1, s2, titled(u"Third")};
    return deck;
}

TEST(PptNotes, FollowTheSlideAsOneBlockWithLevelsAndTheMastersNotesStyle) {
    const ReadResult r = readBytes(buildPpt(notesDeck()), "test.ppt", kNotes);
    EXPECT_EQ(notesOf(r.trace, 1),
              "    notes\n"
              "      para 1\n"
              "        run sz=24 font=Arial\n"
              "          text \"Say hello \"\n"
              "        run i sz=24 font=Georgia\n"
              "          text \"loudly\"\n"
              "      para 2\n"
              "        run sz=20 font=Arial\n"
              "          text \"Detail\"\n"
              "          tab\n"
              "          text \"more\"\n"
              "          br\n"
              "          text \"next line\"\n"
              "      para 1\n"
              "      para 1\n"
              "        run sz=24 font=Arial\n"
              "          text \"Last\"\n");
    EXPECT_LT(r.trace.find("text \"First\""), r.trace.find("notes"));
    EXPECT_NE(r.trace.find("slide 2 hidden"), std::string::npos);
    EXPECT_NE(notesOf(r.trace, 2).find("text \"Secret remark\""), std::string::npos) << r.trace;
    EXPECT_EQ(notesOf(r.trace, 3), "");
    EXPECT_TRUE(r.info.passedOver.empty());
}

TEST(PptNotes, WithoutTheOptionNothingChangesAndNoNotesAreRead) {
    DeckSpec plain = notesDeck();
    for (SlideSpec& s : plain.slides) s.notes.reset();
    const std::string expected = readBytes(buildPpt(plain)).trace;

    DeckSpec deck = notesDeck();
    EXPECT_EQ(readBytes(buildPpt(deck)).trace, expected);
    // Broken notes go unnoticed: they are never read.
    deck.slides[0].notes->raw = atom(0x03F0, "not a container");
    const ReadResult r = readBytes(buildPpt(deck));
    EXPECT_EQ(r.trace, expected);
    EXPECT_TRUE(r.info.passedOver.empty());
}

TEST(PptNotes, NotesWithoutTextGiveNoNotesBlock) {
    struct Case {
        const char* what;
        std::optional<NotesSpec> notes;
    };
    const Case cases[] = {
        {"no notes", std::nullopt},
        {"no notes body", NotesSpec{{}, notesFurniture(), {}}},
        {"an empty notes body", NotesSpec{{}, {notesBody(u"")}, {}}},
        {"paragraph marks only", NotesSpec{{}, {notesBody(u"\r\r")}, {}}},
        {"text in a plain text box", NotesSpec{{}, {{std::nullopt, BlockSpec{4, u"Not notes", false, {}, {}}, std::nullopt}}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeckSpec deck;
        SlideSpec s = titled(u"Only");
        s.notes = c.notes;
        deck.slides = {s};
        const ReadResult r = readBytes(buildPpt(deck), "test.ppt", kNotes);
        EXPECT_EQ(r.trace.find("notes"), std::string::npos) << r.trace;
        EXPECT_EQ(r.text, "0: Only\n");
        EXPECT_TRUE(r.info.passedOver.empty());
    }
}

TEST(PptNotes, NotesTextInTheNotesListIsRead) {
    // Older files keep the notes text in the notes list, the shape pointing
    // at it, or no shape at all.
    DeckSpec deck;
    SlideSpec pointed = titled(u"Pointed");
    pointed.notes = NotesSpec{{BlockSpec{2, u"From the list\rSecond", false, {}, {}}}, {{12, std::nullopt, 0u}}, {}};
    SlideSpec listed = titled(u"Listed");
    listed.notes = NotesSpec{{BlockSpec{2, u"Only listed", false, {}, {}}}, {}, {}};
    deck.slides = {pointed, listed};
    const ReadResult r = readBytes(buildPpt(deck), "test.ppt", kNotes);
    EXPECT_EQ(r.text, "0: Pointed\n1: From the list\n1: Second\n0: Listed\n1: Only listed\n");
    EXPECT_NE(notesOf(r.trace, 2), "");
}

TEST(PptNotes, DamagedNotesCostOnlyThatSlidesNotesAndAreNamed) {
    // A drawing record whose only child claims more bytes than it has.
    const std::string brokenDrawing = container(0x040C, {u16le(0x000F) + u16le(0xF002) + u32le(1000)});
    struct Case {
        const char* what;
        std::function<void(SlideSpec&)> damage;
        std::string says;
    };
    const Case cases[] = {
        {"another record", [](SlideSpec& s) { s.notes->raw = container(0x03EE, {atom(0x03EF, std::string(24, '\0'))}); },
         "instead of notes"},
        {"a broken drawing",
         [&](SlideSpec& s) { s.notes->raw = container(0x03F0, {atom(0x03F1, u32le(256) + u32le(0), 0, 1), brokenDrawing}); },
         "more than its parent holds"},
        {"notes the list does not hold", [](SlideSpec& s) { s.notesIdRef = 0x999; }, "holds no notes 2457"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeckSpec deck = notesDeck();
        c.damage(deck.slides[0]);
        const ReadResult r = readBytes(buildPpt(deck), "test.ppt", kNotes);
        EXPECT_EQ(notesOf(r.trace, 1), "");
        EXPECT_NE(r.trace.find("text \"First\""), std::string::npos);
        EXPECT_NE(notesOf(r.trace, 2).find("Secret remark"), std::string::npos) << r.trace;
        ASSERT_EQ(r.info.passedOver.size(), 1u);
        EXPECT_EQ(r.info.passedOver[0].part, "the notes of slide 1");
        const std::string& m = r.info.passedOver[0].message;
        EXPECT_NE(m.find("\"test.ppt\""), std::string::npos) << m;
        EXPECT_NE(m.find("notes of slide 1"), std::string::npos) << m;
        EXPECT_NE(m.find(c.says), std::string::npos) << m;
        EXPECT_NE(m.find("without its notes"), std::string::npos) << m;
    }
}

}  // namespace
}  // namespace sw::test::ppt
