// An XML part of `levels` nested elements, each declaring a prefix of its
// own and using it on an attribute, while the element names use the
// DrawingML prefix declared on the root, as a slide would: parsed and made
// canonical as the reader does with every part. The time for range(0)
// levels is reported relative to kReference levels ("x_ref"; target: at most
// 5 for four times the levels).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "CpuClock.h"
#include "PptxBuilder.h"
#include "presentation/ByteSource.h"
#include "presentation/pptx/XmlPart.h"
#include "presentation/pptx/ZipPackage.h"

namespace {

using sw::bench::cpuSeconds;

constexpr int kReference = 5000;

std::string nestedPart(int levels) {
    std::string xml = "<a:root xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">";
    for (int i = 0; i < levels; ++i) {
        const std::string prefix = "n" + std::to_string(i);
        xml += "<a:e xmlns:" + prefix + "=\"urn:example:" + std::to_string(i) + "\" " + prefix + ":v=\"1\">";
    }
    for (int i = 0; i < levels; ++i) xml += "</a:e>";
    return xml + "</a:root>";
}

// A package only for the memory holds a part takes.
struct Package {
    std::unique_ptr<sw::pres::ByteSource> source =
        sw::pres::memorySource(sw::test::PptxBuilder::zip({{"ppt/slides/slide1.xml", "<a/>"}}), "deep.pptx");
    sw::pres::ZipPackage zip{*source};
};

// Parses the part and makes its names canonical; gives the root's name.
std::size_t readPart(const Package& package, const std::string& bytes) {
    sw::pres::XmlPart part(package.zip, bytes, "ppt/slides/slide1.xml");
    return std::string_view(part.root().first_child().name()).size();
}

void BM_NestedPrefixDeclarations(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    const Package package;
    const std::string bytes = nestedPart(levels);
    const std::string reference = nestedPart(kReference);
    benchmark::DoNotOptimize(readPart(package, bytes));  // the heap grown once before the count
    // The reference runs beside each pass, so that both see the same load on
    // a shared machine; the ratio of the sums is reported.
    double total = 0, referenceTotal = 0;
    std::size_t name = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double start = cpuSeconds();
        benchmark::DoNotOptimize(readPart(package, reference));
        referenceTotal += cpuSeconds() - start;
        state.ResumeTiming();
        start = cpuSeconds();
        name = readPart(package, bytes);
        total += cpuSeconds() - start;
    }
    if (name != 3) state.SkipWithError("the nested element was not read as a:e");
    state.counters["x_ref"] = total / referenceTotal;
    state.counters["cpu_ns_per_level"] = total / static_cast<double>(state.iterations()) / levels * 1e9;
    state.counters["part_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
}
BENCHMARK(BM_NestedPrefixDeclarations)
    ->ArgName("levels")
    ->Arg(kReference)
    ->Arg(4 * kReference)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
