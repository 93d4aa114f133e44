/*
 * Turns each sink event into one line of text, indented two blanks per level of nesting. A begin
 * event writes its line and then steps depth_ in. Its end steps back out and writes nothing,
 * except at the end of the presentation. Single events such as text, tab, br, language and covered
 * write at the current depth and leave it as it is. The begin and end calls must pair for the
 * indentation to come back to zero.
 */
#include "presentation/TraceSink.h"

#include <cstdio>

namespace sw::pres {

void TraceSink::line(const std::string& s) {
    // At depth 3 this adds six blanks before the line.
    out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
    out_ += s;
    out_ += '\n';
}

// The line is written before the increment, so "presentation" sits at column 0 and everything
// inside it is indented by two blanks.
void TraceSink::beginPresentation() { line("presentation"); ++depth_; }
// The decrement comes first, so "end presentation" lines up with "presentation".
void TraceSink::endPresentation() { --depth_; line("end presentation"); }
void TraceSink::beginSlide(int number, bool hidden) {
    line("slide " + std::to_string(number) + (hidden ? " hidden" : ""));
    ++depth_;
}
void TraceSink::endSlide() { --depth_; }
void TraceSink::beginTextBlock(BlockRole role) {
    // Any role other than Title, Notes or Shape is written as "body".
    line(role == BlockRole::Title   ? "title"
         : role == BlockRole::Notes ? "notes"
         : role == BlockRole::Shape ? "shape"
                                    : "body");
    ++depth_;
}
void TraceSink::endTextBlock() { --depth_; }
void TraceSink::beginParagraph(int level, TextDirection direction) {
    line("para " + std::to_string(level) + (direction == TextDirection::RightToLeft ? " rtl" : ""));
    ++depth_;
}
void TraceSink::endParagraph() { --depth_; }
void TraceSink::beginRun(const CharFormat& f) {
    std::string s = "run";
    if (f.bold) s += " b";
    if (f.italic) s += " i";
    if (f.strike) s += " strike";
    if (f.underline != Underline::None) s += " u";
    if (f.baseline == Baseline::Super) s += " super";
    if (f.baseline == Baseline::Sub) s += " sub";
    // A size of zero is treated as unset and gives no sz.
    if (f.sizeHalfPoints) s += " sz=" + std::to_string(f.sizeHalfPoints);
    if (!f.font.empty()) s += " font=" + f.font;
    if (f.symbolFont) s += " symbol";
    if (f.color) {
        char buf[16];
        // Only the low 24 bits are printed, as six uppercase hex digits: a value of 0x12FF0000
        // gives "color=FF0000".
        std::snprintf(buf, sizeof buf, " color=%06X", static_cast<unsigned>(*f.color & 0xFFFFFF));
        s += buf;
    }
    line(s);
    ++depth_;
}
void TraceSink::endRun() { --depth_; }
// The text goes between quotes as it is, without escaping, so a quote inside it shows unchanged.
void TraceSink::text(std::string_view utf8) { line("text \"" + std::string(utf8) + "\""); }
void TraceSink::tab() { line("tab"); }
void TraceSink::lineBreak() { line("br"); }
void TraceSink::language(std::string_view tag) { line("language " + std::string(tag)); }
void TraceSink::beginTable(int columns, bool headerRow) {
    line("table " + std::to_string(columns) + (headerRow ? " header" : ""));
    ++depth_;
}
void TraceSink::endTable() { --depth_; }
void TraceSink::beginTableRow() { line("row"); ++depth_; }
void TraceSink::endTableRow() { --depth_; }
void TraceSink::beginTableCell(int rowSpan, int colSpan) {
    // A 1x1 cell is just "cell"; otherwise the rows come before the columns, as in "cell 2x1".
    // std::string("cell") gives both branches the same type.
    line(rowSpan == 1 && colSpan == 1 ? std::string("cell")
                                      : "cell " + std::to_string(rowSpan) + "x" + std::to_string(colSpan));
    ++depth_;
}
void TraceSink::endTableCell() { --depth_; }
void TraceSink::coveredTableCell() { line("covered"); }

}  // namespace sw::pres
