/*
 * Turns each slide passed to writeSlide into plain text appended to the caller's string, with line
 * flattening one paragraph's runs into a single line, tabs and line breaks becoming spaces.
 */
#include "presentation/formats/TextWriter.h"

namespace sw::pres {

void TextWriter::line(const OutlineParagraph& paragraph) {
    for (const OutlineRun& run : paragraph.runs)
        for (char c : run.text) out_ += c == '\t' || c == '\n' ? ' ' : c;
    out_ += '\n';
}

void TextWriter::writeSlide(const OutlineSlide& slide) {
    // first_ puts the blank line between slides but never before the first one.
    if (!first_) out_ += '\n';
    first_ = false;
    out_ += "Slide " + std::to_string(slide.number) + ":";
    // An empty title still reaches line(), which writes just the newline, so an untitled slide
    // gives "Slide 3:" with no trailing space.
    if (!slide.title.empty()) out_ += ' ';
    line(slide.title);
    for (const OutlineParagraph& p : slide.body) {
        // One tab per level, so a level-2 paragraph starts with two tabs.
        out_.append(static_cast<std::size_t>(p.level), '\t');
        line(p);
    }
    for (const OutlineContent& c : slide.content) {
        if (c.kind == OutlineContent::Kind::Shape) {
            for (const OutlineParagraph& p : c.paragraphs) {
                out_.append(static_cast<std::size_t>(p.level), '\t');
                line(p);
            }
            continue;
        }
        // A table without rows writes nothing, not even its "Table:" heading.
        if (c.table.rows.empty()) continue;
        out_ += "Table:\n";
        for (const auto& row : c.table.rows) {
            bool firstCell = true;
            for (const OutlineTableCell& cell : row) {
                // Tabs go only between cells, so three cells give two tabs and none at the end.
                if (!firstCell) out_ += '\t';
                firstCell = false;
                // The cell's paragraphs on one line, a space between two.
                std::string text;
                for (const OutlineParagraph& p : cell.paragraphs) {
                    if (!text.empty()) text += ' ';
                    for (const OutlineRun& run : p.runs)
                        for (char ch : run.text) text += ch == '\t' || ch == '\n' ? ' ' : ch;
                }
                out_ += text;
            }
            out_ += '\n';
        }
    }
    // The "Notes:" heading appears only when the slide has notes.
    if (slide.notes.empty()) return;
    out_ += "Notes:\n";
    for (const OutlineParagraph& p : slide.notes) {
        out_ += '\t';
        line(p);
    }
}

}  // namespace sw::pres
