// Dimension values as text: dim_FormatValue on 1,000,000 mixed values
// (lengths in inches and millimetres, decimal and DMS angles, feet and
// inches, every precision code and zero flag) against snprintf("%.*f") on
// the same values in the same run. The target is a ratio within 4.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dim_format.h"

namespace {

struct Value {
    double value;
    int16_t unit;
    int16_t precision;
    bool angular;
    bool keepLeading;
    bool keepTrailing;
};

std::vector<Value> MixedValues(std::size_t count) {
    std::mt19937 random(20261229);
    std::uniform_real_distribution<double> length(-50.0, 500.0);
    std::uniform_real_distribution<double> angle(0.0, 360.0);
    std::uniform_int_distribution<int> pick(0, 15);
    const int16_t units[] = {UNIT_INCH, UNIT_MM, UNIT_CM, UNIT_FEET_INCH, UNIT_M, UNIT_FOOT};
    std::vector<Value> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int r = pick(random);
        Value v;
        v.angular = r < 3;
        v.value = v.angular ? angle(random) : (r == 15 ? 0.0 : length(random));
        v.unit = units[static_cast<std::size_t>(r) % 6];
        v.precision = static_cast<int16_t>(i % 7);
        v.keepLeading = (r & 1) != 0;
        v.keepTrailing = (r & 2) != 0;
        values.push_back(v);
    }
    return values;
}

void FormatValues(benchmark::State& state) {
    const std::vector<Value> values = MixedValues(1000000);
    std::size_t oursBytes = 0;
    std::size_t referenceBytes = 0;
    auto ours = [&] {
        return bench::TimeOf([&] {
            char text[DIM_VALUE_TEXT_SIZE];
            std::size_t bytes = 0;
            for (const Value& v : values) {
                dim_FormatValue(v.unit, v.value, v.angular, v.precision, text, v.keepLeading, v.keepTrailing);
                bytes += std::strlen(text);
            }
            benchmark::DoNotOptimize(bytes);
            oursBytes = bytes;
        });
    };
    auto reference = [&] {
        return bench::TimeOf([&] {
            char text[DIM_VALUE_TEXT_SIZE];
            std::size_t bytes = 0;
            for (const Value& v : values) {
                bytes +=
                    static_cast<std::size_t>(std::snprintf(text, sizeof text, "%.*f", v.precision, v.value));
            }
            benchmark::DoNotOptimize(bytes);
            referenceBytes = bytes;
        });
    };
    ours();
    reference();
    // Both wrote text for every value; the shapes differ (zeros suppressed,
    // marks, DMS), so what is compared is that neither side skipped any.
    if (!bench::Agree(
            state, oursBytes > values.size() && referenceBytes > values.size(),
            "bytes written: " + std::to_string(oursBytes) + " and " + std::to_string(referenceBytes)))
        return;
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["values"] = static_cast<double>(values.size());
    state.counters["target_ratio"] = 4.0;
}
BENCHMARK(FormatValues)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
