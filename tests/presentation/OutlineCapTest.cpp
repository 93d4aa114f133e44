// The cap on what one presentation may produce: a deck whose slide list
// names one slide thousands of times stops at the cap with a message naming
// the file and the cap; decks below it convert as they are.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PptBuilder.h"
#include "PptxBuilder.h"
#include "presentation/EngineError.h"
#include "presentation/OutlineModel.h"
#include "presentation/OutlineTooLarge.h"
#include "presentation/PresentationEngine.h"
#include "presentation/TraceSink.h"
#include "presentation/ppt/PptReader.h"
#include "presentation/pptx/PptxReader.h"

namespace sw::pres {
namespace {

using test::para;
using test::placeholder;
using test::PptxBuilder;
using test::run;

// A title and `paragraphs` body paragraphs of 1,000 letters each.
std::string longSlide(int paragraphs) {
    std::string body;
    for (int p = 0; p < paragraphs; ++p) body += para(run(std::string(1000, static_cast<char>('a' + p % 26))), p % 3);
    return placeholder("type=\"title\"", para(run("Listed again", "b=\"1\""))) + placeholder("idx=\"1\"", body);
}

// A deck of one slide part that the slide list names `times` times.
std::string slideListedTimes(const std::string& shapes, int times) {
    PptxBuilder b;
    b.addSlide(shapes);
    auto parts = b.parts();
    std::string& presentation = parts["ppt/presentation.xml"];
    const std::string entry = "<p:sldId id=\"256\" r:id=\"rId101\"/>";
    std::string entries;
    for (int i = 0; i < times; ++i) entries += entry;
    presentation.replace(presentation.find(entry), entry.size(), entries);
    return PptxBuilder::zip(parts);
}

std::string traceOfOpened(const std::string& bytes) {
    TraceSink trace;
    openPresentation(*memorySource(bytes, "deck.pptx"))->replay(trace);
    return trace.str();
}

TEST(OutlineCap, ASlideListedTwentyThousandTimesIsRefusedNamingTheFileAndTheCap) {
    // 50 KB of text, 20,000 times over: an outline of 1 GB.
    const std::string deck = slideListedTimes(longSlide(50), 20000);
    try {
        openPresentation(*memorySource(deck, "/in/listed.pptx"));
        FAIL() << "opened";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::TooLarge);
        EXPECT_EQ(std::string(e.what()), "\"/in/listed.pptx\" is too large to convert: its outline would pass " +
                                             std::to_string(OutlineModel::kMaxBytes >> 20) +
                                             " MiB, the cap on the text and formatting one presentation may "
                                             "produce");
    }
}

TEST(OutlineCap, BelowTheCapASlideListedAgainIsShownAgain) {
    // As PowerPoint shows it: like a deck of as many copies of the slide.
    PptxBuilder copies;
    for (int i = 0; i < 3; ++i) copies.addSlide(longSlide(2));
    const std::string trace = traceOfOpened(copies.build());
    EXPECT_EQ(traceOfOpened(slideListedTimes(longSlide(2), 3)), trace);
    EXPECT_NE(trace.find("slide 3"), std::string::npos) << trace;
}

// Refuses the outline at its first text, as OutlineModel does past its cap.
class RefusingSink final : public NullSink {
public:
    void text(std::string_view) override { throw OutlineTooLarge("is too large to convert: past the sink's cap"); }
};

TEST(OutlineCap, BothReadersNameTheFileWhenTheSinkRefusesTheOutline) {
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(const ByteSource&, OutlineSink&)> read;
    };
    PptxBuilder pptx;
    pptx.addSlide(longSlide(1));
    const Case cases[] = {
        {"deck.pptx", pptx.build(), [](const ByteSource& s, OutlineSink& sink) { readPptx(s, sink); }},
        {"deck.ppt", test::ppt::buildPpt(test::ppt::typicalDeck(1)),
         [](const ByteSource& s, OutlineSink& sink) { readPpt(s, sink); }},
    };
    for (const Case& c : cases) {
        RefusingSink sink;
        try {
            c.read(*memorySource(c.bytes, c.name), sink);
            ADD_FAILURE() << c.name << " was read";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::TooLarge);
            EXPECT_EQ(std::string(e.what()),
                      "\"" + std::string(c.name) + "\" is too large to convert: past the sink's cap");
        }
    }
}

}  // namespace
}  // namespace sw::pres
