#pragma once
#include <string>

#include "presentation/formats/SlideCollector.h"

namespace sw::pres {

// The outline as plain text (UTF-8, LF): "Slide N: Title" per slide, each
// body paragraph on a line of its own indented by one tab per level, the
// notes after a line "Notes:" indented by one tab, a blank line between
// slides. Line breaks and tabs inside a paragraph become spaces. Between
// the body and the notes, a shape's paragraphs are lines as the body's, and
// a table a line "Table:" followed by a line per row: its positions' texts
// separated by tabs (a covered position, an empty field), each cell's
// paragraphs joined by spaces.
class TextWriter final : public SlideCollector {
public:
    explicit TextWriter(std::string& out) : out_(out) {}

protected:
    void writeSlide(const OutlineSlide& slide) override;

private:
    void line(const OutlineParagraph& paragraph);
    std::string& out_;
    bool first_ = true;
};

}  // namespace sw::pres
