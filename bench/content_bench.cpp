// Everything on the slide (Content=all) against the outline alone, on a deck
// of 500 slides that each hold a title, six bullets, two text boxes and a
// table of 4 x 5 cells with a header row: the whole of a conversion, read and
// written into a file, in each format.
//   x_outline  time with Content=all / the same conversion of the outline
//              (target: 1.3)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "CpuClock.h"
#include "PptxBuilder.h"
#include "TempDir.h"
#include "platform/Process.h"
#include "presentation/PresentationEngine.h"

namespace {

using namespace sw::test;
using sw::pres::Content;
using sw::pres::OutputFormat;
using sw::bench::cpuSeconds;

// Builds one slide's table as a graphic frame of five grid columns of 1,600,000 EMU each and four
// rows: row 0 holds the "Heading c" cells that firstRow="1" marks as the header, and rows 1 to 3
// hold "Cell r.c of slide n", so the cell text differs on every slide.
std::string table(int slide) {
    std::string grid, rows;
    for (int c = 0; c < 5; ++c) grid += "<a:gridCol w=\"1600000\"/>";
    for (int r = 0; r < 4; ++r) {
        rows += "<a:tr h=\"370840\">";
        for (int c = 0; c < 5; ++c)
            rows += "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/>" +
                    para(run(r == 0 ? "Heading " + std::to_string(c)
                                    : "Cell " + std::to_string(r) + "." + std::to_string(c) + " of slide " +
                                          std::to_string(slide))) +
                    "</a:txBody><a:tcPr/></a:tc>";
        rows += "</a:tr>";
    }
    return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"20\" name=\"Table\"/><p:cNvGraphicFramePr/><p:nvPr/>"
           "</p:nvGraphicFramePr><p:xfrm><a:off x=\"457200\" y=\"3500000\"/><a:ext cx=\"8000000\" cy=\"1480000\"/>"
           "</p:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\">"
           "<a:tbl><a:tblPr firstRow=\"1\"/><a:tblGrid>" +
           grid + "</a:tblGrid>" + rows + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

struct Deck {
    TempDir dir;
    std::filesystem::path file;
    Deck() {
        PptxBuilder b;
        for (int i = 1; i <= 500; ++i) {
            std::string body;
            // Over p = 0..5 the level p % 3 runs 0, 1, 2, 0, 1, 2, and every odd p is bold, so
            // each slide's six bullets span three levels and mix bold with plain runs.
            for (int p = 0; p < 6; ++p)
                body += para(run("Point " + std::to_string(p) + " of slide " + std::to_string(i), p % 2 ? "b=\"1\"" : ""),
                             p % 3);
            b.addSlide(placeholder("type=\"title\"", para(run("Slide title number " + std::to_string(i)))) +
                       placeholder("idx=\"1\"", body) +
                       textBox(para(run("A note beside the bullets of slide " + std::to_string(i)))) +
                       textBox(para(run("Source: the figures of the quarter", "i=\"1\""))) + table(i));
        }
        // The deck is zipped inside its own temporary folder, which also takes each conversion's
        // output.
        file = dir.path() / "content.pptx";
        PptxBuilder::zipToFile(b.parts(), file);
    }
};

// Built on the first call and shared by every format; that first call happens before any timing
// starts, so building 500 slides is never measured.
const Deck& deck() {
    static Deck d;
    return d;
}

// Each run reopens the file from disk and writes to the same target path, so one measurement
// covers a whole read and write.
void convert(OutputFormat format, Content content, const std::filesystem::path& target) {
    sw::pres::ReadOptions options;
    options.content = content;
    sw::pres::openPresentation(deck().file, options)->saveAs(target, format);
}

void BM_Content(benchmark::State& state) {
    const auto format = static_cast<OutputFormat>(state.range(0));
    const std::filesystem::path target = deck().dir.path() / "out";
    // The outline baseline is measured once per format, outside the timed loop, over at least 5
    // runs and 0.3 s.
    const double outline = sw::bench::secondsPerRun([&] { convert(format, Content::Outline, target); }, 0.3);
    double total = 0;
    for (auto _ : state) {
        // Only the conversion's process CPU time is summed, so load from other work on the machine
        // adds little to the figure.
        const double start = cpuSeconds();
        convert(format, Content::All, target);
        total += cpuSeconds() - start;
    }
    const double perRun = total / static_cast<double>(state.iterations());
    // Per-run CPU time over the outline's time, for example 13 ms against 10 ms gives 1.3, the
    // target.
    state.counters["x_outline"] = perRun / outline;
    state.counters["cpu_ms"] = perRun * 1000;
}

}  // namespace

// The format: Rtf, Markdown, Html, Text, Json.
BENCHMARK(BM_Content)->DenseRange(0, 4)->ArgNames({"format"})->Unit(benchmark::kMillisecond)->MinTime(0.5);

int main(int argc, char** argv) {
    // Called before any conversion, so every measured run finds the time zone already named.
    sw::platform::NameTheTimeZone();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
