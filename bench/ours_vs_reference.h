// What the benchmarks that time our code and a reference in turn, in one loop
// on the same inputs, share: the clock, the seconds since a start or of one
// call or of one call on average over the iterations, the check that both sides
// produced the same thing, the alternating loop, and the report of both times
// and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The seconds one call of run takes.
template <typename Run>
double TimeOf(Run&& run) {
    const Clock::time_point start = Clock::now();
    run();
    return Seconds(start);
}

// The mean seconds of one call of run, once an iteration.
template <typename Run>
double MeanSeconds(benchmark::State& state, Run&& run) {
    double total = 0.0;
    int rounds = 0;
    for (auto _ : state) {
        total += TimeOf(run);
        ++rounds;
    }
    return total / rounds;
}

// A ratio only means something when both sides did the same work: each
// benchmark runs both once before timing and compares what they produced.
// Unless they agree, the benchmark is skipped with the difference named
// (loudly: Google Benchmark reports it as an error) and false comes back.
inline bool Agree(benchmark::State& state, bool agree, const std::string& difference) {
    if (!agree)
        state.SkipWithError(("ours and the reference disagree: " + difference).c_str());
    return agree;
}

// The total seconds of ours and of the reference over the benchmark's
// iterations. Each runs once an iteration and answers the seconds it took (so
// that its clean-up can stay out of the time); which goes first alternates,
// so that neither always finds the caches as the other left them.
struct Totals {
    double ours = 0.0;
    double reference = 0.0;
};
template <typename Ours, typename Reference>
Totals Interleaved(benchmark::State& state, Ours ours, Reference reference) {
    Totals totals;
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            totals.ours += ours();
            totals.reference += reference();
        } else {
            totals.reference += reference();
            totals.ours += ours();
        }
        oursFirst = !oursFirst;
    }
    return totals;
}

// Three sides (ours, the reference and a third, each answering the seconds it took)
// run in turn once an iteration, the order rotating from one iteration to the next;
// the total seconds of each.
inline std::array<double, 3> InTurn(benchmark::State& state, const std::function<double()> (&sides)[3]) {
    std::array<double, 3> seconds{};
    int first = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const int side = (first + k) % 3;
            seconds[side] += sides[side]();
        }
        first = (first + 1) % 3;
    }
    return seconds;
}

// Reports ours_ms and ref_ms (seconds given, milliseconds shown) and ratio, ours
// over the reference (0 when the reference took no time).
inline void ReportRatio(benchmark::State& state, double ours, double reference) {
    state.counters["ours_ms"] = 1000.0 * ours;
    state.counters["ref_ms"] = 1000.0 * reference;
    state.counters["ratio"] = reference > 0.0 ? ours / reference : 0.0;
}

}  // namespace bench
