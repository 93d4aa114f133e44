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
// A position of a table's grid: a cell that starts there, spanning rowSpan
// rows and colSpan columns, or a position covered by a merged cell that
// starts above or to its left.
struct OutlineTableCell {
    bool covered = false;
    int rowSpan = 1, colSpan = 1;
    std::vector<OutlineParagraph> paragraphs;
};
// Every row has `columns` positions (the collector widens the table for a
// long row and pads short ones), and a merged cell spans exactly covered
// positions: its spans are cut where the grid ends or a cell of its own
// stands, and a covered position that no merged cell spans is an empty
// cell.
struct OutlineTable {
    int columns = 0;
    bool headerRow = false;
    std::vector<std::vector<OutlineTableCell>> rows;
};
// What a slide holds beyond its outline, in reading order: the text of a
// shape that is neither title nor body, or a table.
struct OutlineContent {
    enum class Kind { Shape, Table } kind = Kind::Shape;
    std::vector<OutlineParagraph> paragraphs;  // a shape's
    OutlineTable table;
};
struct OutlineSlide {
    int number = 0;
    bool hidden = false;
    // The slide's title paragraphs joined into one, with a line break
    // between them, as the RTF outline's heading holds them (a title
    // paragraph that comes after body text is a body paragraph of level 1
    // there, and here).
    OutlineParagraph title;
    std::vector<OutlineParagraph> body;
    // Shapes and tables after the body; empty for an outline.
    std::vector<OutlineContent> content;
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
    void beginTable(int columns, bool headerRow) override;
    void endTable() override;
    void beginTableRow() override;
    void endTableRow() override {}
    void beginTableCell(int rowSpan, int colSpan) override;
    void endTableCell() override { cell_ = nullptr, paragraph_ = nullptr; }
    void coveredTableCell() override;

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
    void recycle(std::vector<OutlineParagraph>& paragraphs);
    // Pads the rows of the table being read and keeps its spans inside it.
    void finishTable();
    std::vector<OutlineParagraph> spare_;

    OutlineSlide slide_;
    OutlineParagraph* paragraph_ = nullptr;
    std::vector<OutlineParagraph>* shape_ = nullptr;  // the Shape block being read
    OutlineTable* table_ = nullptr;                   // the table being read
    OutlineTableCell* cell_ = nullptr;                // ...and its cell
    BlockRole role_ = BlockRole::Body;
    bool titleStarted_ = false;
    bool inRun_ = false;
    std::string language_;
};

}  // namespace sw::pres
