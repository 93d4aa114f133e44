#pragma once
#include <string>

#include "presentation/formats/SlideCollector.h"

namespace sw::pres {

// The outline as CommonMark (with GitHub's strikethrough): per slide a
// comment line "<!-- slide N -->", the title as an ATX heading (a line
// break in it becomes a space), the body paragraphs as a bullet list nested
// two spaces per level (never more than one level below the item before: a
// list cannot skip levels), line breaks as hard breaks, bold, italic and
// strikethrough as **, * and ~~, and the notes after an italic "Notes:" as
// a block quote that holds the same kind of list. Paragraphs that show
// nothing are left out. Every character a reader would take for syntax is
// escaped, and the spaces a reader would drop (at a line's ends) are written
// as character references, so that a CommonMark reader gives back the
// slide's text. Emphasis that a reader could not find again (a bold run
// that starts with punctuation right after a letter, two formatted runs
// touching) is left out; its text stays. After the body, in reading order,
// each shape's paragraphs after a comment line "<!-- shape -->" as a list
// nested as the body's, and each table as a pipe table (its first row the
// header row) when no cell is merged and each holds at most one line of
// text, else as the HTML writer's <table>.
class MarkdownWriter final : public SlideCollector {
public:
    explicit MarkdownWriter(std::string& out) : out_(out) {}

protected:
    void writeSlide(const OutlineSlide& slide) override;

private:
    // The paragraph's text as inline Markdown; `lineStart` follows each hard
    // break (the indent of the item or the quote's marker).
    void appendInline(const OutlineParagraph& paragraph, const std::string& lineStart, bool breaksAsSpaces);
    // The paragraphs as a nested bullet list, each line after `prefix` (the
    // quote's marker for the notes).
    void appendList(const std::vector<OutlineParagraph>& paragraphs, const std::string& prefix);
    void appendTable(const OutlineTable& table);
    std::string& out_;
    bool first_ = true;
};

}  // namespace sw::pres
