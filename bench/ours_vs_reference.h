// What the benchmarks that time our code and a reference in turn, in one loop
// on the same inputs, share: the clock, the seconds since a start, and the
// report of both times and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Reports ours_ms and ref_ms (seconds given, milliseconds shown) and ratio, ours
// over the reference (0 when the reference took no time).
inline void ReportRatio(benchmark::State& state, double ours, double reference) {
    state.counters["ours_ms"] = 1000.0 * ours;
    state.counters["ref_ms"] = 1000.0 * reference;
    state.counters["ratio"] = reference > 0.0 ? ours / reference : 0.0;
}

}  // namespace bench
