// Reading INI settings files of 10,000 to 1,000,000 keys through IniFile.
//
// Two layouts: every key in one section (each key is looked up among all keys
// read before it), and sections of 100 keys (each section looked up among all
// sections before it). The key count is the complexity argument, so Google
// Benchmark fits how the time grows with it (target: linear).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/temp_path.h"
#include "modeling/base/iniutils.h"

namespace {

std::string WriteFile(int64_t keys, int64_t keysPerSection) {
    const std::string path = bench::TempPath("ini_bench", "_" + std::to_string(keysPerSection) + ".ini");
    FILE* f = std::fopen(path.c_str(), "wb");
    for (int64_t k = 0; k < keys; ++k) {
        if (k % keysPerSection == 0)
            std::fprintf(f, "[Section%lld]\r\n", static_cast<long long>(k / keysPerSection));
        std::fprintf(f, "Key%lld=%lld\r\n", static_cast<long long>(k), static_cast<long long>(k * 7));
    }
    std::fclose(f);
    return path;
}

void Read(benchmark::State& state, int64_t keysPerSection) {
    const int64_t keys = state.range(0);
    const std::string path = WriteFile(keys, keysPerSection == 0 ? keys : keysPerSection);
    for (auto _ : state) {
        // A new handle on a file no handle holds reads it whole.
        IniFile ini(path, false);
        benchmark::DoNotOptimize(ini.GetText("Section0", "Key0"));
    }
    std::remove(path.c_str());
    state.SetComplexityN(keys);
    state.counters["keys_per_second"] =
        benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_IniReadOneSection(benchmark::State& state) {
    Read(state, 0);
}
void BM_IniReadSectionsOf100(benchmark::State& state) {
    Read(state, 100);
}

BENCHMARK(BM_IniReadOneSection)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_IniReadSectionsOf100)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
