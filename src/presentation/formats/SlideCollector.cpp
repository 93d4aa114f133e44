/*
 * Builds one OutlineSlide from the stream of outline events and hands it to the derived writer's
 * writeSlide at endSlide. The pointers paragraph_, shape_, table_ and cell_ mark where the next
 * paragraph, run or text lands. beginParagraph picks the destination in the order cell, shape,
 * notes, title, body, and the run-level calls open a paragraph or a run on demand when none is
 * open. A slide's paragraphs go to the spare pool at the next beginSlide and are reused by
 * newParagraph, while finishTable normalizes each table's grid before the slide is written.
 */
#include "presentation/formats/SlideCollector.h"

#include <algorithm>

#include "platform/Utf8.h"
#include "presentation/Utf8.h"

namespace sw::pres {

// Unlike blank, any text counts here, even whitespace: a paragraph whose only run holds "\t" is
// blank but not empty.
bool OutlineParagraph::empty() const {
    for (const OutlineRun& r : runs)
        if (!r.text.empty()) return false;
    return true;
}

bool OutlineParagraph::blank() const {
    for (const OutlineRun& r : runs)
        if (r.text.find_first_not_of(" \t\n") != std::string::npos) return false;
    return true;
}

bool showsText(const std::vector<OutlineParagraph>& paragraphs) {
    return std::any_of(paragraphs.begin(), paragraphs.end(), [](const OutlineParagraph& p) { return !p.blank(); });
}

OutlineParagraph& SlideCollector::newParagraph(std::vector<OutlineParagraph>& into, int level,
                                               TextDirection direction) {
    // With the pool empty a fresh paragraph is made. Otherwise the last spare is reused, recycle
    // has already cleared its runs, and only level and direction are overwritten.
    if (spare_.empty()) {
        into.push_back({level, direction, {}});
    } else {
        into.push_back(std::move(spare_.back()));
        spare_.pop_back();
        into.back().level = level;
        into.back().direction = direction;
    }
    // The reference points into `into` and stays valid only until that vector grows again, which
    // is why it is held only as paragraph_ and replaced with each new paragraph.
    return into.back();
}

void SlideCollector::recycle(std::vector<OutlineParagraph>& paragraphs) {
    for (OutlineParagraph& p : paragraphs) {
        p.runs.clear();
        spare_.push_back(std::move(p));
    }
    paragraphs.clear();
}

// Every paragraph vector of the previous slide goes back to the pool (body, notes, each shape and
// each table cell) before content is cleared, or the paragraphs held by content would be lost to
// the pool. The title is a single paragraph and only has its runs cleared.
void SlideCollector::beginSlide(int number, bool hidden) {
    recycle(slide_.body);
    recycle(slide_.notes);
    for (OutlineContent& c : slide_.content) {
        recycle(c.paragraphs);
        for (auto& row : c.table.rows)
            for (OutlineTableCell& cell : row) recycle(cell.paragraphs);
    }
    slide_.content.clear();
    shape_ = nullptr;
    table_ = nullptr;
    cell_ = nullptr;
    slide_.title.runs.clear();
    slide_.title.direction = TextDirection::LeftToRight;
    slide_.number = number;
    slide_.hidden = hidden;
    paragraph_ = nullptr;
    titleStarted_ = false;
    inRun_ = false;
}

void SlideCollector::endSlide() {
    // finishTable runs on a table still open at the slide's end, so the writer always sees a
    // padded grid with trimmed spans.
    if (table_) finishTable();
    paragraph_ = nullptr;
    shape_ = nullptr;
    table_ = nullptr;
    cell_ = nullptr;
    writeSlide(slide_);
}

void SlideCollector::beginTextBlock(BlockRole role) {
    role_ = role;
    if (table_) endTable();
    shape_ = nullptr;
    // Only a Shape block opens a new content entry; the other roles only change where
    // beginParagraph sends the next paragraph.
    if (role != BlockRole::Shape) return;
    paragraph_ = nullptr;
    slide_.content.emplace_back();
    shape_ = &slide_.content.back().paragraphs;
}

void SlideCollector::beginTable(int columns, bool headerRow) {
    if (table_) endTable();
    paragraph_ = nullptr;
    shape_ = nullptr;
    slide_.content.emplace_back();
    slide_.content.back().kind = OutlineContent::Kind::Table;
    table_ = &slide_.content.back().table;
    // A negative column count becomes 0, and finishTable widens the table later to its longest
    // row.
    table_->columns = std::max(columns, 0);
    table_->headerRow = headerRow;
}

void SlideCollector::endTable() {
    if (table_) finishTable();
    table_ = nullptr;
    cell_ = nullptr;
    paragraph_ = nullptr;
}

void SlideCollector::beginTableRow() {
    if (!table_) return;
    table_->rows.emplace_back();
    cell_ = nullptr;
    paragraph_ = nullptr;
}

void SlideCollector::beginTableCell(int rowSpan, int colSpan) {
    if (!table_) return;
    // A cell that comes before any row gets a row made for it.
    if (table_->rows.empty()) table_->rows.emplace_back();
    table_->rows.back().push_back({false, std::max(rowSpan, 1), std::max(colSpan, 1), {}});
    cell_ = &table_->rows.back().back();
    paragraph_ = nullptr;
}

void SlideCollector::coveredTableCell() {
    if (!table_) return;
    if (table_->rows.empty()) table_->rows.emplace_back();
    table_->rows.back().push_back({true, 1, 1, {}});
    // A covered position gets no cell_, so paragraphs that follow it are sent by beginParagraph to
    // a shape, the notes, the title or the body.
    cell_ = nullptr;
    paragraph_ = nullptr;
}

void SlideCollector::finishTable() {
    // For example, with 2 columns, row 0 holds a cell with colSpan 3 followed by a covered
    // position, and row 1 holds one covered position. Row 1 is padded to two covered positions.
    // The cell's span across is cut to 2 where the grid ends, and its rowSpan of 1 keeps down at
    // 1. Both positions in row 1 remain unspanned and become empty cells.
    OutlineTable& t = *table_;
    for (const auto& row : t.rows) t.columns = std::max(t.columns, static_cast<int>(row.size()));
    // Every row is empty when columns is still 0, so clearing them changes only the row count.
    if (t.columns == 0) t.rows.clear();  // rows without a position show nothing
    const auto columns = static_cast<std::size_t>(t.columns);
    for (auto& row : t.rows) row.resize(columns, OutlineTableCell{true, 1, 1, {}});
    // A merged cell spans the covered positions beside and below it, and no
    // more; a covered position that no merged cell spans is an empty cell.
    std::vector<bool> spanned(t.rows.size() * columns, false);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            OutlineTableCell& cell = t.rows[r][c];
            if (cell.covered) continue;
            std::size_t across = 1, down = 1;
            // The span grows to the right only over covered positions that no earlier cell has
            // claimed, up to colSpan and the grid's edge.
            while (across < static_cast<std::size_t>(cell.colSpan) && c + across < columns && t.rows[r][c + across].covered &&
                   !spanned[r * columns + c + across])
                ++across;
            // A row below joins the span only if every position across the span's width is covered
            // and unclaimed.
            const auto coveredRow = [&](std::size_t below) {
                for (std::size_t k = 0; k < across; ++k)
                    if (!t.rows[below][c + k].covered || spanned[below * columns + c + k]) return false;
                return true;
            };
            while (down < static_cast<std::size_t>(cell.rowSpan) && r + down < t.rows.size() && coveredRow(r + down))
                ++down;
            cell.colSpan = static_cast<int>(across);
            cell.rowSpan = static_cast<int>(down);
            // The cell marks its own position too, so only covered positions left unclaimed reach
            // the reset below.
            for (std::size_t i = 0; i < down; ++i)
                for (std::size_t k = 0; k < across; ++k) spanned[(r + i) * columns + c + k] = true;
        }
    }
    // Each covered position no merged cell took becomes a default, uncovered cell with no text.
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        for (std::size_t c = 0; c < columns; ++c)
            if (!spanned[r * columns + c]) t.rows[r][c] = OutlineTableCell{};
}

void SlideCollector::beginParagraph(int level, TextDirection direction) {
    inRun_ = false;
    if (cell_) {
        // Cell and shape levels are clamped to 1..8, while notes and body levels are only raised
        // to at least 1.
        paragraph_ = &newParagraph(cell_->paragraphs, std::clamp(level, 1, 8), direction);
        return;
    }
    if (role_ == BlockRole::Shape && !shape_ && !table_) {
        // Text after a table's end in the block before it: a shape of its own
        // (text inside a table but outside its cells joins the body).
        slide_.content.emplace_back();
        shape_ = &slide_.content.back().paragraphs;
    }
    if (shape_) {
        paragraph_ = &newParagraph(*shape_, std::clamp(level, 1, 8), direction);
        return;
    }
    if (role_ == BlockRole::Notes) {
        paragraph_ = &newParagraph(slide_.notes, std::max(level, 1), direction);
        return;
    }
    // Once the body holds a paragraph, a Title-role paragraph becomes a body paragraph of level 1
    // at the last line below.
    if (role_ == BlockRole::Title && slide_.body.empty()) {
        // Title paragraphs before any body text make one heading.
        if (titleStarted_) slide_.title.runs.push_back({CharFormat{}, "\n"});
        else slide_.title.direction = direction;
        titleStarted_ = true;
        paragraph_ = &slide_.title;
        paragraph_->level = 0;
        return;
    }
    paragraph_ = &newParagraph(slide_.body, role_ == BlockRole::Title ? 1 : std::max(level, 1), direction);
}

void SlideCollector::beginRun(const CharFormat& format) {
    // A run with no open paragraph opens a level-1, left-to-right one first.
    if (!paragraph_) beginParagraph(1, TextDirection::LeftToRight);
    paragraph_->runs.push_back({format, {}});
    inRun_ = true;
}

OutlineRun& SlideCollector::run() {
    if (!paragraph_) beginParagraph(1, TextDirection::LeftToRight);
    // The open run is reused only between beginRun and endRun. After endRun or a new paragraph,
    // text starts a fresh run with the default format.
    if (!inRun_ || paragraph_->runs.empty()) {
        paragraph_->runs.push_back({CharFormat{}, {}});
        inRun_ = true;
    }
    return paragraph_->runs.back();
}

void SlideCollector::text(std::string_view utf8) {
    std::string& to = run().text;
    // Printable ASCII, most of any text, goes in whole.
    const std::size_t plain = printableAsciiPrefix(utf8);
    to.append(utf8.substr(0, plain));
    for (std::size_t pos = plain; pos < utf8.size();) {
        const std::size_t start = pos;
        const char32_t c = platform::DecodeUtf8(utf8, pos);
        // A byte that is not part of UTF-8 decodes as U+FFFD as well.
        if (c == 0xFFFD || (platform::IsControlCharacter(c) && c != '\t' && c != '\n')) to += "\xEF\xBF\xBD";
        else to.append(utf8.substr(start, pos - start));
    }
}
// Both append to the current run, and run() creates a run, and a paragraph if needed, when none is
// open.
void SlideCollector::tab() { run().text += '\t'; }
void SlideCollector::lineBreak() { run().text += '\n'; }

}  // namespace sw::pres
