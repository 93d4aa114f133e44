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
};

}  // namespace sw::pres
