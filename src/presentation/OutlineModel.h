#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/IndexTable.h"
#include "presentation/OutlineSink.h"

namespace sw::pres {

// A sink that records the outline events compactly and replays them into
// another sink later, so a presentation is parsed once and written on demand.
// Texts live in one arena and run formats are stored once each.
class OutlineModel final : public OutlineSink {
public:
    // The most one presentation may produce: the outline's events, texts and
    // run formats together, counted as the bytes they take here. Past it the
    // next event throws OutlineTooLarge, which the readers report naming the
    // file.
    //
    // Every reader's input is bounded (parts of packages, compound files),
    // but a small file may still stand for a huge outline: a slide list of
    // 52 KB that names one slide of 50 KB 20,000 times stands for 1 GB of
    // RTF. Real decks stay far below the cap: their outlines take about as
    // many bytes as their RTF, a few MiB at most (the largest of 300 real
    // files collected for tests takes 0.1 MiB; a generated deck of 40,000
    // slides of bullets, 21 MiB).
    //
    // Memory per worker in the worst case:
    // - while reading a package: the parts held at once (ZipPackage::
    //   kMaxHeld, 128 MiB), the outline (twice kMaxBytes while its arrays
    //   grow: 64 MiB), the outlines of slides listed more than once, kept
    //   for their next listing (PptxReader; no more than the outline) and
    //   the zip's part names (PartDirectory): 256 MiB besides the names (a
    //   .ppt file's streams take what CompoundFile allows in place of the
    //   parts);
    // - while writing, the parts released: the outline and the RTF document,
    //   which the writer holds whole. The RTF is about as large as the
    //   outline for real text and at most 6 times as large (a character
    //   outside the BMP, 4 bytes here, becomes two \u escapes of 23 bytes):
    //   192 MiB, and half that again for the old copy while its string
    //   grows: 352 MiB in all.
    static constexpr std::uint64_t kMaxBytes = 32ull << 20;

    void replay(OutlineSink& sink) const;

    int slideCount() const { return slides_; }
    // True when some paragraph holds text (not only blanks, tabs and breaks).
    bool hasText() const { return hasText_; }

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
    void language(std::string_view tag) override;
    void beginTable(int columns, bool headerRow) override;
    void endTable() override;
    void beginTableRow() override;
    void endTableRow() override;
    void beginTableCell(int rowSpan, int colSpan) override;
    void endTableCell() override;
    void coveredTableCell() override;

private:
    enum class Op : std::uint8_t {
        BeginPresentation, EndPresentation, BeginSlide, BeginHiddenSlide, EndSlide,
        BeginTitle, BeginBody, BeginNotes, EndTextBlock, BeginParagraph, BeginRightToLeftParagraph, EndParagraph,
        BeginRun, EndRun, Text, Tab, LineBreak, Language,
        BeginShape, BeginTable, BeginHeaderTable, EndTable, BeginTableRow, EndTableRow, BeginTableCell, EndTableCell,
        CoveredTableCell,
    };
    struct Event {
        Op op;
        std::uint32_t a = 0;  // slide number, level, format index, text offset (of a text or language), columns or row span
        std::uint32_t b = 0;  // text length or column span
    };
    void push(Op op, std::uint32_t a = 0, std::uint32_t b = 0) {
        count(sizeof(Event));
        events_.push_back({op, a, b});
    }
    // Counts bytes the outline takes; throws OutlineTooLarge past kMaxBytes.
    void count(std::uint64_t n) {
        bytes_ += n;
        if (bytes_ > kMaxBytes) tooLarge();
    }
    [[noreturn]] static void tooLarge();
    std::uint32_t formatIndex(const CharFormat& format);

    std::vector<Event> events_;
    std::string texts_;
    std::vector<CharFormat> formats_;  // distinct, in the order of their first run
    IndexTable formatIndices_;         // finds a format in formats_
    std::size_t lastFormat_ = 0;       // the last run's format
    std::uint64_t bytes_ = 0;          // counted against kMaxBytes
    int slides_ = 0;
    bool hasText_ = false;
};

}  // namespace sw::pres
