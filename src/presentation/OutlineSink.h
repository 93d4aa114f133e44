#pragma once
#include <cstdint>
#include <string_view>

#include "presentation/CharFormat.h"

namespace sw::pres {

// Notes: the speaker notes of the slide (the notes page's body text).
// Shape: with ReadOptions::content All, the text of any other shape with
// text (a text box, an auto shape, a placeholder that is neither title nor
// body nor page furniture, a connector's label, a member of a group).
enum class BlockRole { Title, Body, Notes, Shape };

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
// blocks in the order of the slide's shapes. With ReadOptions::content All
// the rest of the slide follows in reading order (top to bottom, left to
// right, a group's members together): a Shape block for each other shape
// with text, and a table for each table:
//
//   slide > table > table row > table cell > paragraph > ...
//
// Every row of a table has `columns` positions, each either a cell
// (beginTableCell ... endTableCell, with its paragraphs) or a position
// covered by a merged cell that starts above or to its left
// (coveredTableCell). When notes are read (ReadOptions::notes), the slide's
// speaker notes follow last, as one Notes block.
// Title paragraphs have level 0; body, shape, cell and notes paragraphs
// 1..8 (the paragraph's indent level + 1, capped at 8).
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

    // Tables (ReadOptions::content All). A sink that writes output must
    // override all of them; the defaults pass tables over (the cells'
    // paragraphs still arrive). headerRow: the table marks its first row
    // as a header.
    virtual void beginTable(int columns, bool headerRow) { (void)columns, (void)headerRow; }
    virtual void endTable() {}
    virtual void beginTableRow() {}
    virtual void endTableRow() {}
    // A cell that starts here, spanning rowSpan rows and colSpan columns
    // (1 and 1 for a cell that is not merged).
    virtual void beginTableCell(int rowSpan, int colSpan) { (void)rowSpan, (void)colSpan; }
    virtual void endTableCell() {}
    // A position covered by a merged cell that starts above or to the left.
    virtual void coveredTableCell() {}
};

}  // namespace sw::pres
