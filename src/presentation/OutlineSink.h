#pragma once
#include <cstdint>
#include <string_view>

#include "presentation/CharFormat.h"

namespace sw::pres {

// Notes: the speaker notes of the slide (the notes page's body text).
enum class BlockRole { Title, Body, Notes };

// Which way a paragraph's text runs: right to left for Arabic and Hebrew
// (.pptx a:pPr@rtl, the paragraph style's textDirection in .ppt, either
// inherited from the masters).
enum class TextDirection : std::uint8_t { LeftToRight, RightToLeft };

// The events a reader emits for the outline of a presentation, strictly
// paired and nested:
//
//   presentation > slide > text block > paragraph > run > text / tab / line break
//
// Per slide, the readers emit the title block(s) first and then the body
// blocks in the order of the slide's shapes; when notes are read
// (ReadOptions::notes), the slide's speaker notes follow as one Notes block.
// Title paragraphs have level 0, body and notes paragraphs 1..8 (the
// paragraph's indent level + 1, capped at 8).
// Text is UTF-8 and holds no control characters: tabs and line breaks are
// events of their own, paragraph ends are endParagraph.
// Right before endPresentation, a reader names the language most of the
// presentation's text is in (language) when the file says it.
class OutlineSink {
public:
    virtual ~OutlineSink() = default;
    virtual void beginPresentation() = 0;
    virtual void endPresentation() = 0;
    // number: 1-based position in presentation order.
    virtual void beginSlide(int number, bool hidden) = 0;
    virtual void endSlide() = 0;
    virtual void beginTextBlock(BlockRole role) = 0;
    virtual void endTextBlock() = 0;
    virtual void beginParagraph(int level, TextDirection direction) = 0;
    virtual void endParagraph() = 0;
    virtual void beginRun(const CharFormat& format) = 0;
    virtual void endRun() = 0;
    virtual void text(std::string_view utf8) = 0;
    virtual void tab() = 0;
    virtual void lineBreak() = 0;
    // A well-formed BCP 47 tag ("en-US", "he", "zh-Hant-TW"); at most once.
    virtual void language(std::string_view tag) = 0;
};

}  // namespace sw::pres
