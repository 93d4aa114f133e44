/*
 * Checks that an OutlineModel, fed sink events, replays them to another sink as they came. The
 * trace of the same events sent straight to a TraceSink is the expected output, apart from
 * adjacent texts of one run, which the model merges. It also checks slideCount and hasText, that
 * runs in many distinct formats each get their own format back, and that blank text does not count
 * as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/OutlineModel.h"
#include "presentation/TraceSink.h"

namespace sw::pres {
namespace {

// Sends every kind of event once: a bold coloured run holding two texts, a tab and a line break, a
// hidden second slide, a right-to-left paragraph at level 3, a run with no text, and a language
// after the slides.
void emit(OutlineSink& s) {
    CharFormat bold;
    bold.bold = true;
    bold.color = 0x123456;
    s.beginPresentation();
    s.beginSlide(1, false);
    s.beginTextBlock(BlockRole::Title);
    s.beginParagraph(0, TextDirection::LeftToRight);
    s.beginRun(bold);
    s.text("Hel");
    s.text("lo");
    s.tab();
    s.lineBreak();
    s.endRun();
    s.endParagraph();
    s.endTextBlock();
    s.endSlide();
    s.beginSlide(2, true);
    s.beginTextBlock(BlockRole::Body);
    s.beginParagraph(3, TextDirection::RightToLeft);
    s.beginRun({});
    s.text("x");
    s.endRun();
    s.beginRun(bold);
    s.endRun();
    s.endParagraph();
    s.endTextBlock();
    s.endSlide();
    s.language("he-IL");
    s.endPresentation();
}

TEST(OutlineModel, ReplaysExactlyTheRecordedEvents) {
    TraceSink direct;
    emit(direct);
    OutlineModel model;
    emit(model);
    TraceSink replayed;
    model.replay(replayed);
    // Adjacent texts of a run are merged; everything else is identical.
    std::string expected = direct.str();
    std::size_t from = expected.find("text \"Hel\"");
    // 9 is the length of text "lo", so the span runs from the first text through the second,
    // including whatever the trace writes between them.
    std::size_t to = expected.find("text \"lo\"") + 9;
    expected.replace(from, to - from, "text \"Hello\"");
    EXPECT_EQ(replayed.str(), expected);
    EXPECT_EQ(model.slideCount(), 2);
    EXPECT_TRUE(model.hasText());
}

// Formats that differ in a single field each, repeated in orders that defeat
// any guess from the run before: every run gets its own format back.
TEST(OutlineModel, ManyDistinctFormatsAreReplayedExactly) {
    std::vector<CharFormat> formats;
    for (int i = 0; i < 300; ++i) {
        CharFormat f;
        // Each format repeats the one three places back and adds one field; for example i = 3
        // takes the font of i = 0 and sets symbolFont, so they differ in a single field.
        switch (i % 6) {
        case 0: f.font = "Face " + std::to_string(i); break;
        case 1: f.color = static_cast<std::uint32_t>(i); break;
        case 2: f.sizeHalfPoints = i; break;
        case 3: f.font = "Face " + std::to_string(i - 3); f.symbolFont = true; break;
        case 4: f.color = static_cast<std::uint32_t>(i - 3); f.bold = true; break;
        default: f.sizeHalfPoints = i - 3; f.underline = Underline::Wave; break;
        }
        formats.push_back(f);
    }
    const auto emitRuns = [&](OutlineSink& s) {
        s.beginPresentation();
        s.beginSlide(1, false);
        s.beginTextBlock(BlockRole::Body);
        s.beginParagraph(1, TextDirection::LeftToRight);
        for (std::size_t pass = 0; pass < 3; ++pass)
            for (std::size_t i = 0; i < formats.size(); ++i) {
                // Pass 0 takes (7i) mod 300, which meets every index once because 7 and 300 share
                // no factor (i = 43 gives 1). Pass 1 walks backwards and pass 2 adds 2.
                s.beginRun(formats[pass == 1 ? formats.size() - 1 - i : (i * 7 + pass) % formats.size()]);
                s.text("r");
                s.endRun();
                s.tab();
            }
        s.endParagraph();
        s.endTextBlock();
        s.endSlide();
        s.endPresentation();
    };
    TraceSink direct;
    emitRuns(direct);
    OutlineModel model;
    emitRuns(model);
    TraceSink replayed;
    model.replay(replayed);
    EXPECT_EQ(replayed.str(), direct.str());
}

TEST(OutlineModel, BlankTextDoesNotCountAsText) {
    OutlineModel model;
    model.beginPresentation();
    model.beginSlide(1, false);
    model.beginTextBlock(BlockRole::Title);
    model.beginParagraph(0, TextDirection::LeftToRight);
    model.beginRun({});
    // The text is only spaces, so hasText must stay false.
    model.text("   ");
    model.endRun();
    model.endParagraph();
    model.endTextBlock();
    model.endSlide();
    model.endPresentation();
    EXPECT_FALSE(model.hasText());
}

}  // namespace
}  // namespace sw::pres
