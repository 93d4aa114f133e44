/*
 * Records outline events as fixed-size entries in one vector, with texts and language tags
 * appended to a single string arena addressed by offset and length, and run formats stored once
 * each in formats_ and found through IndexTable. Every event and appended byte is charged against
 * kMaxBytes by count, which throws before the event is stored, so an oversized outline stops the
 * reader partway. replay walks the events in order and turns each back into the matching
 * OutlineSink call; consecutive texts arrive merged into one.
 */
#include "presentation/OutlineModel.h"

#include <algorithm>
#include <string>

#include "presentation/OutlineTooLarge.h"

namespace sw::pres {

void OutlineModel::beginPresentation() { push(Op::BeginPresentation); }
void OutlineModel::endPresentation() { push(Op::EndPresentation); }
void OutlineModel::beginSlide(int number, bool hidden) {
    // Counts every slide begun, hidden ones included.
    ++slides_;
    push(hidden ? Op::BeginHiddenSlide : Op::BeginSlide, static_cast<std::uint32_t>(number));
}
void OutlineModel::endSlide() { push(Op::EndSlide); }
void OutlineModel::beginTextBlock(BlockRole role) {
    // Each BlockRole case returns; a value outside the enum records nothing.
    switch (role) {
    case BlockRole::Title: return push(Op::BeginTitle);
    case BlockRole::Body: return push(Op::BeginBody);
    case BlockRole::Notes: return push(Op::BeginNotes);
    case BlockRole::Shape: return push(Op::BeginShape);
    }
}
void OutlineModel::endTextBlock() { push(Op::EndTextBlock); }
void OutlineModel::beginParagraph(int level, TextDirection direction) {
    push(direction == TextDirection::RightToLeft ? Op::BeginRightToLeftParagraph : Op::BeginParagraph,
         static_cast<std::uint32_t>(level));
}
void OutlineModel::endParagraph() { push(Op::EndParagraph); }
void OutlineModel::beginRun(const CharFormat& format) { push(Op::BeginRun, formatIndex(format)); }
void OutlineModel::endRun() { push(Op::EndRun); }
void OutlineModel::tab() { push(Op::Tab); }
void OutlineModel::lineBreak() { push(Op::LineBreak); }

void OutlineModel::beginTable(int columns, bool headerRow) {
    // A negative column count is stored as 0, since the event's fields are unsigned.
    push(headerRow ? Op::BeginHeaderTable : Op::BeginTable, static_cast<std::uint32_t>(std::max(columns, 0)));
}
void OutlineModel::endTable() { push(Op::EndTable); }
void OutlineModel::beginTableRow() { push(Op::BeginTableRow); }
void OutlineModel::endTableRow() { push(Op::EndTableRow); }
void OutlineModel::beginTableCell(int rowSpan, int colSpan) {
    // Spans below 1 are stored as 1, so a sink always receives spans of at least 1.
    push(Op::BeginTableCell, static_cast<std::uint32_t>(std::max(rowSpan, 1)), static_cast<std::uint32_t>(std::max(colSpan, 1)));
}
void OutlineModel::endTableCell() { push(Op::EndTableCell); }
void OutlineModel::coveredTableCell() { push(Op::CoveredTableCell); }

void OutlineModel::tooLarge() {
    // kMaxBytes >> 20 gives the cap in MiB: 32.
    throw OutlineTooLarge("is too large to convert: its outline would pass " + std::to_string(kMaxBytes >> 20) +
                          " MiB, the cap on the text and formatting one presentation may produce");
}

void OutlineModel::text(std::string_view utf8) {
    if (utf8.empty()) return;
    // Offsets and lengths are 32-bit to keep events small: the cap keeps
    // the texts far below 4 GiB.
    static_assert(kMaxBytes < 0xFFFFFFFFu);
    // Charged before anything is stored, so a throw leaves events and arena as they were.
    count(utf8.size());
    if (!hasText_)
        hasText_ = std::any_of(utf8.begin(), utf8.end(), [](char c) { return c != ' '; });
    // Consecutive texts of one run are merged.
    if (!events_.empty() && events_.back().op == Op::Text && events_.back().a + events_.back().b == texts_.size()) {
        events_.back().b += static_cast<std::uint32_t>(utf8.size());
    } else {
        push(Op::Text, static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(utf8.size()));
    }
    texts_.append(utf8);
}

void OutlineModel::language(std::string_view tag) {
    // Tags share the arena but get their own event, so a tag is never merged into a text.
    count(tag.size());
    push(Op::Language, static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(tag.size()));
    texts_.append(tag);
}

std::uint32_t OutlineModel::formatIndex(const CharFormat& format) {
    // Decks use a handful of distinct formats, and runs mostly repeat them in
    // the order of the slide before: the format after the last one found,
    // and that one itself, are tried before the table. Some decks give every
    // run a format of its own: the table keeps their cost constant per run.
    const std::size_t n = formats_.size();
    if (n > 0) {
        // Wraps to 0 after the last format, so a cycle of formats repeated slide after slide is
        // matched: with 3 formats and lastFormat_ 2, format 0 is tried first.
        const std::size_t next = lastFormat_ + 1 < n ? lastFormat_ + 1 : 0;
        if (formats_[next] == format) return static_cast<std::uint32_t>(lastFormat_ = next);
        if (formats_[lastFormat_] == format) return static_cast<std::uint32_t>(lastFormat_);
    }
    // n is the index a new format will get; the table calls the predicate only with indices it
    // recorded, all within formats_.
    const auto [index, added] = formatIndices_.findOrAdd(CharFormatHash{}(format), static_cast<std::uint32_t>(n),
                                                         [&](std::uint32_t i) { return formats_[i] == format; });
    if (added) {
        // The font name's bytes are charged on top of the struct's size.
        count(sizeof(CharFormat) + format.font.size());
        formats_.push_back(format);
    }
    // Remembered for the next run's quick checks above.
    lastFormat_ = index;
    return index;
}

// Only reads, so one model can be replayed into several sinks; formats are passed by reference
// into formats_ and texts as views into texts_, valid only while the model lives unchanged.
void OutlineModel::replay(OutlineSink& sink) const {
    for (const Event& e : events_) {
        switch (e.op) {
        case Op::BeginPresentation: sink.beginPresentation(); break;
        case Op::EndPresentation: sink.endPresentation(); break;
        case Op::BeginSlide: sink.beginSlide(static_cast<int>(e.a), false); break;
        case Op::BeginHiddenSlide: sink.beginSlide(static_cast<int>(e.a), true); break;
        case Op::EndSlide: sink.endSlide(); break;
        case Op::BeginTitle: sink.beginTextBlock(BlockRole::Title); break;
        case Op::BeginBody: sink.beginTextBlock(BlockRole::Body); break;
        case Op::BeginNotes: sink.beginTextBlock(BlockRole::Notes); break;
        case Op::BeginShape: sink.beginTextBlock(BlockRole::Shape); break;
        case Op::BeginTable: sink.beginTable(static_cast<int>(e.a), false); break;
        case Op::BeginHeaderTable: sink.beginTable(static_cast<int>(e.a), true); break;
        case Op::EndTable: sink.endTable(); break;
        case Op::BeginTableRow: sink.beginTableRow(); break;
        case Op::EndTableRow: sink.endTableRow(); break;
        case Op::BeginTableCell: sink.beginTableCell(static_cast<int>(e.a), static_cast<int>(e.b)); break;
        case Op::EndTableCell: sink.endTableCell(); break;
        case Op::CoveredTableCell: sink.coveredTableCell(); break;
        case Op::EndTextBlock: sink.endTextBlock(); break;
        case Op::BeginParagraph: sink.beginParagraph(static_cast<int>(e.a), TextDirection::LeftToRight); break;
        case Op::BeginRightToLeftParagraph:
            sink.beginParagraph(static_cast<int>(e.a), TextDirection::RightToLeft);
            break;
        case Op::EndParagraph: sink.endParagraph(); break;
        // e.a is an index formatIndex returned, so it lies within formats_.
        case Op::BeginRun: sink.beginRun(formats_[e.a]); break;
        case Op::EndRun: sink.endRun(); break;
        // A substring of a view into the arena, so nothing is copied.
        case Op::Text: sink.text(std::string_view(texts_).substr(e.a, e.b)); break;
        case Op::Tab: sink.tab(); break;
        case Op::LineBreak: sink.lineBreak(); break;
        case Op::Language: sink.language(std::string_view(texts_).substr(e.a, e.b)); break;
        }
    }
}

}  // namespace sw::pres
