// What the DXF export benchmarks share: the group code line of the plain loops
// they measure the export against, formatted as the writer formats it, and the
// export's timing and report against the plain loop's.
#pragma once

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstddef>
#include <string>

#include "bench/ours_vs_reference.h"

namespace bench {

// The group code right-aligned in three columns, then the line's end.
inline void AppendGroupCode(std::string& out, int code) {
    char buffer[8];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, code).ptr;
    for (auto width = end - buffer; width < 3; ++width)
        out += ' ';
    out.append(buffer, end);
    out += "\r\n";
}

// The export (answering the bytes it wrote) once an iteration: its mean seconds
// as "seconds", its "bytes" and, when the plain loop ran before (plainSeconds,
// its mean seconds, above 0), their "ratio".
template <typename Export>
void TimeExport(benchmark::State& state, Export&& run, double plainSeconds) {
    std::size_t bytes = 0;
    const double seconds = MeanSeconds(state, [&] { bytes = run(); });
    state.counters["seconds"] = seconds;
    state.counters["bytes"] = static_cast<double>(bytes);
    if (plainSeconds > 0)
        state.counters["ratio"] = seconds / plainSeconds;
}

}  // namespace bench
