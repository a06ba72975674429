// Writing 100,000 polylines into a metafile, against copying the same element
// bytes into a buffer sized in advance and writing that once, in the same run.
//
// What it shows:
//   CgmPolylines   a picture created, 100,000 polylines of 8 points added,
//                  the metafile written to a temporary file
//   CopiedBytes    the finished metafile's bytes copied element by element
//                  into a reserved buffer and written to a temporary file
//                  once, through the same file write (beside, synced,
//                  renamed), so that the ratio weighs the element writing
//   CgmOverCopy    both timed in each iteration; the counter "ratio" is the
//                  writer's time over the copy's, which should stay below 1.5,
//                  and "writer_s" the writer's time, which should stay below 0.5
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/files/cgm/cgm_writer.h"
#include "platform/filesys/tempbeside.h"

namespace {

constexpr int kPolylines = 100000;
constexpr int kPoints = 8;

std::string TempPath() {
    return "/tmp/cgm_bench_" + std::to_string(::getpid()) + ".cgm";
}

std::vector<CgmPoint> Points(int i) {
    std::vector<CgmPoint> p;
    for (int k = 0; k < kPoints; ++k)
        p.push_back({(i * 7 + k * 13) % 30000, (i * 11 + k * 17) % 30000, 0});
    return p;
}

double WriteWithWriter(std::string* bytes) {
    const auto start = std::chrono::steady_clock::now();
    auto picture = CGM_Create(32000, 32000);
    for (int i = 0; i < kPolylines; ++i) {
        const std::vector<CgmPoint> p = Points(i);
        cdPolyLine(*picture, p.data(), kPoints);
    }
    CGM_WriteFile(*picture, TempPath());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *bytes = picture->bytes;
    return seconds;
}

// The same bytes, element by element (each polyline is 36 octets), copied into
// a buffer sized once and written in one call.
double WriteCopied(const std::string& bytes) {
    const auto start = std::chrono::steady_clock::now();
    std::string buffer;
    buffer.reserve(bytes.size());
    constexpr std::size_t kElement = 2 + 4 * kPoints + 2;
    std::size_t at = 0;
    for (; at + kElement <= bytes.size(); at += kElement) {
        const std::vector<CgmPoint> p = Points(static_cast<int>(at / kElement));
        benchmark::DoNotOptimize(p.data());
        buffer.append(bytes, at, kElement);
    }
    buffer.append(bytes, at, std::string::npos);
    // Written once the way every writer of the program writes a file: beside
    // the target, synced and renamed over it.
    FILE_WriteReplacing(TempPath(), buffer);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void CgmOverCopy(benchmark::State& state) {
    double writer = 0.0, copy = 0.0;
    for (auto _ : state) {
        std::string bytes;
        writer += WriteWithWriter(&bytes);
        copy += WriteCopied(bytes);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["writer_s"] = writer / n;
    state.counters["ratio"] = copy > 0.0 ? writer / copy : 0.0;
    std::remove(TempPath().c_str());
}
BENCHMARK(CgmOverCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
