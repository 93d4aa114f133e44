#pragma once
#include <string>
#include <vector>

#include "presentation/OutlineSink.h"

namespace sw::pres {

// One slide of the outline as the text formats write it, gathered from the
// outline's events: its title, its body paragraphs and its notes.
struct OutlineRun {
    CharFormat format;
    // UTF-8; a tab is '\t' and a line break '\n'. The outline's text holds
    // no control characters of its own, and is UTF-8; text that breaks that
    // rule is made to keep it: each byte that is not part of UTF-8, and each
    // control character but a tab and a line feed, is a U+FFFD here.
    std::string text;
};
struct OutlineParagraph {
    int level = 1;  // 1..8; 0 for the title
    TextDirection direction = TextDirection::LeftToRight;  // the title's: its first paragraph's
    std::vector<OutlineRun> runs;
    bool empty() const;
    // True when the paragraph shows nothing: no text but blanks, tabs and
    // line breaks, if any.
    bool blank() const;
};
// True when some paragraph is not blank.
bool showsText(const std::vector<OutlineParagraph>& paragraphs);
struct OutlineSlide {
    int number = 0;
    bool hidden = false;
    // The slide's title paragraphs joined into one, with a line break
    // between them, as the RTF outline's heading holds them (a title
    // paragraph that comes after body text is a body paragraph of level 1
    // there, and here).
    OutlineParagraph title;
    std::vector<OutlineParagraph> body;
    std::vector<OutlineParagraph> notes;
};

// Gathers each slide and hands it to `writeSlide` at its end; the text
// writers derive from it.
class SlideCollector : public OutlineSink {
public:
    void beginPresentation() override {}
    void endPresentation() override {}
    void beginSlide(int number, bool hidden) override;
    void endSlide() override;
    void beginTextBlock(BlockRole role) override;
    void endTextBlock() override {}
    void beginParagraph(int level, TextDirection direction) override;
    void endParagraph() override {}
    void beginRun(const CharFormat& format) override;
    void endRun() override { inRun_ = false; }
    void text(std::string_view utf8) override;
    void tab() override;
    void lineBreak() override;
    void language(std::string_view tag) override { language_ = tag; }

protected:
    virtual void writeSlide(const OutlineSlide& slide) = 0;
    // The presentation's language as its reader named it; empty when it did
    // not. Known at endPresentation.
    const std::string& presentationLanguage() const { return language_; }

private:
    OutlineRun& run();
    // A paragraph at the end of `into`, made from one of an earlier slide
    // where there is one: its runs keep their room, so a deck of thousands
    // of slides does not allocate for every paragraph anew.
    OutlineParagraph& newParagraph(std::vector<OutlineParagraph>& into, int level, TextDirection direction);
    std::vector<OutlineParagraph> spare_;

    OutlineSlide slide_;
    OutlineParagraph* paragraph_ = nullptr;
    BlockRole role_ = BlockRole::Body;
    bool titleStarted_ = false;
    bool inRun_ = false;
    std::string language_;
};

}  // namespace sw::pres
