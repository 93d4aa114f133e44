#pragma once
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "presentation/IndexTable.h"
#include "presentation/OutlineSink.h"

namespace sw::pres {

// Writes the outline as an RTF document: one "heading 1" paragraph per slide
// (its title, empty when the slide has none; several title paragraphs are
// joined with line breaks so re-importing gives one slide), body paragraphs
// as "heading 2".."heading 9" with matching outline levels and indents, and
// speaker notes as plain paragraphs after them (no outline level). The
// body is collected first because the font and colour tables must precede
// it; the document goes to the stream, or is appended to the string, at
// endPresentation. The string costs one copy of the document less. The
// paragraphs' direction and the presentation's language are not written:
// the outline is the same RTF whatever they are.
//
// Shape blocks are plain paragraphs after the outline, as the notes are (no
// outline level: an outline view shows the outline alone), and tables are
// RTF tables: a row definition (\trowd, \trhdr for a header row, a \cellx
// per position, the page's 9000 twips shared evenly) before each row's
// cells, each cell's paragraphs \intbl and ended by \cell, the row by \row;
// merged cells are \clmgf/\clmrg across and \clvmgf/\clvmrg down, the
// positions they cover empty cells.
class RtfWriter final : public OutlineSink {
public:
    explicit RtfWriter(std::ostream& out) : stream_(&out) { fontIndex("Arial", false); }
    explicit RtfWriter(std::string& out) : string_(&out) { fontIndex("Arial", false); }
    // Keeps the document: after endPresentation, document() gives its pieces
    // (header, body, end), valid while the writer lives. Writing them one
    // after the other costs no copy of the document at all.
    RtfWriter() { fontIndex("Arial", false); }
    std::array<std::string_view, 3> document() const { return {header_, body_, kEnd}; }

    void beginPresentation() override;
    void endPresentation() override;
    void beginSlide(int number, bool hidden) override;
    void endSlide() override;
    void beginTextBlock(BlockRole role) override;
    void endTextBlock() override;
    void beginParagraph(int level, TextDirection direction) override;
    void endParagraph() override;
    void beginRun(const CharFormat& format) override;
    void endRun() override;
    void text(std::string_view utf8) override;
    void tab() override;
    void lineBreak() override;
    void language(std::string_view) override {}
    void beginTable(int columns, bool headerRow) override;
    void endTable() override;
    void beginTableRow() override;
    void endTableRow() override;
    void beginTableCell(int rowSpan, int colSpan) override;
    void endTableCell() override;
    void coveredTableCell() override;

private:
    void openParagraph(int level);
    void writeEmptyHeading();
    void closeHeading();
    void appendRunControls(const CharFormat& f, std::string& out);
    int fontIndex(const std::string& name, bool symbol);
    int colorIndex(std::uint32_t rgb);
    // The document's header: font and colour tables and the style sheet.
    void appendHeader(std::string& out) const;
    std::size_t headerSizeHint() const;

    static constexpr std::string_view kEnd = "}\r\n";
    std::ostream* stream_ = nullptr;
    std::string* string_ = nullptr;
    std::string header_;  // kept by the writer that keeps its document
    std::string body_;
    // Font 0 is the document default; the others come from the runs, in the
    // order of their first run. A deck may give every run a font or a colour
    // of its own, so they are found through maps rather than searched.
    std::vector<std::pair<std::string, bool>> fonts_;
    IndexTable fontIndices_;  // finds a font in fonts_
    std::vector<std::uint32_t> colors_;
    IndexTable colorIndices_;  // finds a colour in colors_
    // The control words of recent run formats: a deck repeats a handful of
    // formats on every slide, and a format's font and colour numbers never
    // change once it has been written.
    struct RunOpening {
        std::size_t hash;  // of format
        CharFormat format;
        std::string controls;
    };
    std::vector<RunOpening> openings_;  // distinct formats; when full, the oldest is overwritten
    std::size_t oldestOpening_ = 0;
    std::size_t lastOpening_ = 0;       // where the last run's format was found
    BlockRole role_ = BlockRole::Body;
    bool headingWritten_ = false;  // the slide has its level-0 paragraph
    bool headingOpen_ = false;     // ...and it has not been ended yet
    bool demotedTitle_ = false;    // a title paragraph after body text

    // The table being written. A row's definition must precede its cells
    // but depends on all of them: it is put in front of them at the row's
    // end.
    struct Position {
        bool covered = false;
        int rowSpan = 1, colSpan = 1;
    };
    struct VerticalMerge {
        int rowsLeft = 0;  // rows below the current one that it covers
        int column = 0, colSpan = 1;  // of the merged cell
        bool startsHere = false;  // in the current row
    };
    bool inTable_ = false;
    bool headerRow_ = false;
    int columns_ = 0;
    int row_ = 0;
    std::size_t rowStart_ = 0;  // where the current row's cells begin in body_
    std::vector<Position> positions_;  // of the current row
    std::vector<VerticalMerge> merges_;  // by column
    bool inCell_ = false;
    bool cellParagraph_ = false;  // the cell has a paragraph, its end not yet written
};

}  // namespace sw::pres
