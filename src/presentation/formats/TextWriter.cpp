#include "presentation/formats/TextWriter.h"

namespace sw::pres {

void TextWriter::line(const OutlineParagraph& paragraph) {
    for (const OutlineRun& run : paragraph.runs)
        for (char c : run.text) out_ += c == '\t' || c == '\n' ? ' ' : c;
    out_ += '\n';
}

void TextWriter::writeSlide(const OutlineSlide& slide) {
    if (!first_) out_ += '\n';
    first_ = false;
    out_ += "Slide " + std::to_string(slide.number) + ":";
    if (!slide.title.empty()) out_ += ' ';
    line(slide.title);
    for (const OutlineParagraph& p : slide.body) {
        out_.append(static_cast<std::size_t>(p.level), '\t');
        line(p);
    }
    if (slide.notes.empty()) return;
    out_ += "Notes:\n";
    for (const OutlineParagraph& p : slide.notes) {
        out_ += '\t';
        line(p);
    }
}

}  // namespace sw::pres
