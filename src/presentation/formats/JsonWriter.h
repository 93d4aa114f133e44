#pragma once
#include <string>

#include "presentation/formats/SlideCollector.h"

namespace sw::pres {

// The outline as one JSON object (the schema ships as
// slidewright-outline.schema.json):
//   {"source": path, "slides": [{"number", "hidden", "title": {"runs"},
//    "paragraphs": [{"level", "runs"}], "content": [...],
//    "notes": [{"level", "runs"}]}]}
// with each run {"text", "bold", "italic", "underline", "strike", "size",
// "font", "color", "baseline"}: size in points or null, font null or a
// name, color "RRGGBB" or null, underline "none", "single", "double",
// "thick", "dotted", "dash" or "wave", baseline "normal", "super" or "sub".
// A tab is "\t" and a line break "\n" inside a run's text. "content", there
// only when the slide holds shapes or tables beyond its outline, lists them
// in reading order: {"type": "shape", "paragraphs"} and {"type": "table",
// "columns", "headerRow", "rows": [[{"rowSpan", "colSpan", "paragraphs"} or
// {"covered": true}, ...]]}.
class JsonWriter final : public SlideCollector {
public:
    JsonWriter(std::string& out, std::string source) : out_(out), source_(std::move(source)) {}
    void beginPresentation() override;
    void endPresentation() override;

protected:
    void writeSlide(const OutlineSlide& slide) override;

private:
    void appendRuns(const OutlineParagraph& paragraph);
    void appendParagraphs(const std::vector<OutlineParagraph>& paragraphs);
    std::string& out_;
    std::string source_;
    bool first_ = true;
};

// The text as a JSON string, quotes included: '"', "\\" and the control
// characters escaped (\n, \t, \r, else \u00XX), each byte that is not part
// of UTF-8 a U+FFFD, everything else as it is.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace sw::pres
