// Each output format against the RTF outline, and speaker notes on against
// off, on decks of 500 slides (a title, six bullets over three levels with
// bold, italic and coloured runs) whose notes are two sentences (as speakers
// write them) or as long as the slide's body: the whole of a conversion,
// read and written into a file.
//   x_rtf    time per conversion / the same conversion in RTF (target: 1.1)
//   x_notes  RTF with the notes / RTF of the same deck without them
//            (target: 1.3)
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>
#include <functional>
#include <string>

#include "CpuClock.h"
#include "PptxBuilder.h"
#include "TempDir.h"
#include "platform/Process.h"
#include "presentation/PresentationEngine.h"

namespace {

using namespace sw::test;
using sw::pres::OutputFormat;
using sw::bench::cpuSeconds;

std::string bullets(int n, const std::string& what) {
    std::string body;
    for (int p = 0; p < 6; ++p)
        body += para(run(what + " point " + std::to_string(p) + " of slide " + std::to_string(n) + ", ",
                         p % 2 ? "b=\"1\"" : "", "<a:solidFill><a:srgbClr val=\"1F4E79\"/></a:solidFill>") +
                         run("with a second run &amp; &lt;markup&gt; in *it*", "i=\"1\" sz=\"2000\""),
                     p % 3);
    return body;
}

enum class Notes { Short, Long };

struct NotesDeck {
    TempDir dir;
    std::filesystem::path file;
    explicit NotesDeck(Notes notes) {
        PptxBuilder b;
        for (int i = 1; i <= 500; ++i) {
            b.addSlide(placeholder("type=\"title\"", para(run("Slide title number " + std::to_string(i)))) +
                       placeholder("idx=\"1\"", bullets(i, "Body")));
            const std::string said = para(run("Open with the figures of slide " + std::to_string(i) + ".")) +
                                     para(run("Then ask for questions.", "b=\"1\""));
            b.setNotes(i, notesPage(notes == Notes::Short ? said : bullets(i, "Notes")));
        }
        file = dir.path() / "notes.pptx";
        PptxBuilder::zipToFile(b.parts(), file);
    }
};

const NotesDeck& deck(Notes notes) {
    static NotesDeck shortNotes(Notes::Short), longNotes(Notes::Long);
    return notes == Notes::Short ? shortNotes : longNotes;
}

void convert(const NotesDeck& from, OutputFormat format, bool notes, const std::filesystem::path& target) {
    sw::pres::ReadOptions options;
    options.notes = notes;
    sw::pres::openPresentation(from.file, options)->saveAs(target, format);
}

void BM_Format(benchmark::State& state) {
    const auto format = static_cast<OutputFormat>(state.range(0));
    const bool notes = state.range(1) != 0;
    const NotesDeck& d = deck(static_cast<Notes>(state.range(2)));
    const std::filesystem::path target = d.dir.path() / "out";
    const double rtf = sw::bench::secondsPerRun([&] { convert(d, OutputFormat::Rtf, notes, target); }, 0.3);
    const double rtfWithoutNotes = sw::bench::secondsPerRun([&] { convert(d, OutputFormat::Rtf, false, target); }, 0.3);
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        convert(d, format, notes, target);
        total += cpuSeconds() - start;
    }
    const double perRun = total / static_cast<double>(state.iterations());
    state.counters["x_rtf"] = perRun / rtf;
    if (format == OutputFormat::Rtf && notes) state.counters["x_notes"] = perRun / rtfWithoutNotes;
    state.counters["cpu_ms"] = perRun * 1000;
}

}  // namespace

// Arguments: the format (Rtf, Markdown, Html, Text, Json), notes off/on,
// and the deck's notes (short, long).
BENCHMARK(BM_Format)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {0}})
    ->Args({0, 1, 1})
    ->ArgNames({"format", "notes", "long_notes"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// As the program does at its start: the time zone named once, so that
// reading a zip entry's time does not look at /etc/localtime each time.
int main(int argc, char** argv) {
    sw::platform::NameTheTimeZone();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
