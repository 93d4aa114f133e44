// A batch where every file fails: each worker reports its file's message,
// and the batch counts every report and keeps each distinct message once.
// The time for range(0) messages is reported relative to 2,500 of the same
// kind ("x_2500"; target: at most 5 for 10,000, that is four times the
// messages in at most five times the time).
//
// Two kinds of message: short ones ("failure 42"), and whole ones as the
// converter writes them, which share a long beginning and differ only in the
// file's number.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CpuClock.h"
#include "project/TkdOptions.h"
#include "search/TkdBatch.h"

namespace {

using sw::bench::cpuSeconds;

constexpr int kReference = 2500;

enum class Kind { Short, WholePath };

std::vector<std::string> messages(int count, Kind kind) {
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(count));
    char text[160];
    for (int i = 0; i < count; ++i) {
        if (kind == Kind::Short)
            std::snprintf(text, sizeof text, "failure %d", i);
        else
            std::snprintf(text, sizeof text,
                          "\"/in/deck-%05d.pptx\" is not a presentation: the package is damaged: "
                          "the zip directory cannot be read",
                          i);
        list.emplace_back(text);
    }
    return list;
}

// One batch's reports; gives how many messages it kept.
std::size_t reportAll(const std::vector<std::string>& list) {
    TkdOptions options;
    TkdBatch batch(options, nullptr);
    for (const auto& message : list) batch.ReportFailure(message);
    return batch.Failures().size();
}

void BM_ReportFailures(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto kind = static_cast<Kind>(state.range(1));
    const auto list = messages(count, kind);
    const auto reference = messages(kReference, kind);
    benchmark::DoNotOptimize(reportAll(list));  // the heap grown once before the count
    // The reference runs beside each pass, so that both see the same load on
    // a shared machine; the ratio of the sums is reported.
    double total = 0, referenceTotal = 0;
    std::size_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double start = cpuSeconds();
        benchmark::DoNotOptimize(reportAll(reference));
        referenceTotal += cpuSeconds() - start;
        state.ResumeTiming();
        start = cpuSeconds();
        kept = reportAll(list);
        total += cpuSeconds() - start;
    }
    if (kept != list.size()) state.SkipWithError("a distinct message was not kept");
    state.counters["x_2500"] = total / referenceTotal;
    state.counters["cpu_ns_per_report"] = total / static_cast<double>(state.iterations()) / count * 1e9;
    state.SetLabel(kind == Kind::Short ? "short messages" : "whole-path messages");
}
BENCHMARK(BM_ReportFailures)
    ->ArgNames({"messages", "kind"})
    ->Args({kReference, static_cast<int>(Kind::Short)})
    ->Args({4 * kReference, static_cast<int>(Kind::Short)})
    ->Args({kReference, static_cast<int>(Kind::WholePath)})
    ->Args({4 * kReference, static_cast<int>(Kind::WholePath)})
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
