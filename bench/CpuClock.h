#pragma once
// Process CPU time for the benchmarks: on a machine shared with other work,
// wall time says more about the neighbours than about the code.
#include <time.h>

#include <functional>

namespace sw::bench {

inline double cpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds per run of f, over at least 5 runs and `least` seconds.
inline double secondsPerRun(const std::function<void()>& f, double least = 0.2) {
    const double start = cpuSeconds();
    int runs = 0;
    while (runs < 5 || cpuSeconds() - start < least) {
        f();
        ++runs;
    }
    return (cpuSeconds() - start) / runs;
}

}  // namespace sw::bench
