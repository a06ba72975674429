// The hatch's scan-line fill on a region of 1,000 line segments (a regular
// 1,000-gon of radius 10, closed through the chain search) with three
// families (0, 45 and 90 degrees, one of them dashed) that make 5,000 scan
// lines in all.
//
// What it shows:
//   HatchFill          HatchDef::GenerateLines: the frame, the chain search,
//                      the families' scan lines, their crossings, the dashes
//                      (target: under 20 ms)
//   HatchFloor         the reference: the same 5,000 lines cut by
//                      curve_Intersect against only the segments each one
//                      crosses (found beforehand), the crossings sorted along
//                      the line; no chain search, no entity made
//   HatchFillVsFloor   both in turn in one loop: their ratio (target: within 1.5x)
//   ClosedSearchOpen   the chain search over ten open segments that never
//                      close (target: under 1 ms)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/hatches/hatch_def.h"

namespace {

constexpr int kSegments = 1000;
constexpr double kRadius = 10;
constexpr int kScanLines = 5000;

struct Region {
    std::vector<std::unique_ptr<LineClass>> owned;
    std::vector<EntData*> boundaries;
    Region() {
        for (int i = 0; i < kSegments; ++i) {
            const double a0 = 2 * std::numbers::pi * i / kSegments;
            const double a1 = 2 * std::numbers::pi * (i + 1) / kSegments;
            Pt3D p(kRadius * std::cos(a0), kRadius * std::sin(a0), 0);
            Pt3D q(kRadius * std::cos(a1), kRadius * std::sin(a1), 0);
            if (i + 1 == kSegments)
                q = Pt3D(kRadius, 0, 0);
            owned.push_back(std::make_unique<LineClass>(&p, &q));
            boundaries.push_back(owned.back().get());
        }
    }
};

Region& TheRegion() {
    static Region region;
    return region;
}

// Three families whose heights give 5,000 scan lines over the region.
HatchDef Families() {
    HatchDef def;
    const double half = 0.6 * std::sqrt(2.0) * 2 * kRadius;  // 0.6 times the box diagonal
    const double height = 3 * 2 * half / kScanLines;
    for (double angle : {0.0, 45.0, 90.0}) {
        HLayer layer;
        layer.LayerRotation = angle;
        layer.LayerHeight = height;
        layer.SetDashSpec(angle == 45.0 ? "DASHED" : "SOLID");
        def.layers.push_back(layer);
    }
    return def;
}

// One scan line of the reference and the segments it crosses.
struct ScanLine {
    Pt3D a, b;
    std::vector<EntData*> crossed;
};

// The scan lines the generator lays, each with the segments it crosses.
std::vector<ScanLine> FloorLines() {
    Region& region = TheRegion();
    HatchDef def = Families();
    def.SetupFrame(region.boundaries);
    std::vector<ScanLine> lines;
    Pt3D out[CURVE_INTERSECT_CAPACITY];
    for (const HLayer& layer : def.layers) {
        Pt3D u, v, min, max;
        def.GetLayerAxes(layer, &u, &v);
        def.ComputeBounds(region.boundaries, u, v, &min, &max);
        const Pt3D centre = def.ComputeCenter(layer, u, v, min, max);
        // The generator's own line positions.
        const Pt3D middle = def.origin + u * ((min.x + max.x) / 2) + v * ((min.y + max.y) / 2);
        const double shift = std::fabs((centre - middle) * u) + std::fabs((centre - middle) * v);
        const double half = 0.6 * (max - min).Length() + shift;
        const double H = layer.LayerHeight * def.scale;
        const int64_t last = static_cast<int64_t>(std::trunc(half / H)) + 1;
        const int64_t first = static_cast<int64_t>(std::trunc(-half / H)) - 1;
        for (int64_t k = first; k < last; ++k) {
            const Pt3D R = centre + v * (k * H);
            ScanLine line{R + u * half, R - u * half, {}};
            LineClass scan(&line.a, &line.b);
            for (EntData* segment : region.boundaries) {
                int count = 0;
                curve_Intersect(&scan, segment, 0, out, &count);
                if (count > 0)
                    line.crossed.push_back(segment);
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

void RunFill(std::vector<Pt3D>* out) {
    HatchDef def = Families();
    out->clear();
    def.GenerateLines(TheRegion().boundaries, out);
}

void RunFloor(const std::vector<ScanLine>& lines, std::vector<std::pair<double, Pt3D>>* sorted) {
    Pt3D out[CURVE_INTERSECT_CAPACITY];
    Pt3D a, b;
    LineClass scan(&a, &b);
    for (const ScanLine& line : lines) {
        scan.SetPts(0, line.a.x, line.a.y, line.a.z);
        scan.SetPts(1, line.b.x, line.b.y, line.b.z);
        sorted->clear();
        const Pt3D d = line.b - line.a;
        for (EntData* segment : line.crossed) {
            int count = 0;
            curve_Intersect(&scan, segment, 0, out, &count);
            for (int i = 0; i < count; ++i)
                sorted->emplace_back((out[i] - line.a) * d, out[i]);
        }
        std::stable_sort(sorted->begin(), sorted->end(),
                         [](const auto& p, const auto& q) { return p.first < q.first; });
        benchmark::DoNotOptimize(sorted->data());
    }
}

void HatchFill(benchmark::State& state) {
    std::vector<Pt3D> out;
    for (auto _ : state) {
        RunFill(&out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["segments"] = static_cast<double>(out.size() / 2);
}
BENCHMARK(HatchFill)->Unit(benchmark::kMillisecond);

void HatchFloor(benchmark::State& state) {
    const std::vector<ScanLine> lines = FloorLines();
    std::vector<std::pair<double, Pt3D>> sorted;
    for (auto _ : state)
        RunFloor(lines, &sorted);
    state.counters["scanLines"] = static_cast<double>(lines.size());
}
BENCHMARK(HatchFloor)->Unit(benchmark::kMillisecond);

void HatchFillVsFloor(benchmark::State& state) {
    const std::vector<ScanLine> lines = FloorLines();
    std::vector<std::pair<double, Pt3D>> sorted;
    std::vector<Pt3D> out;
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        RunFill(&out);
        const auto t1 = std::chrono::steady_clock::now();
        RunFloor(lines, &sorted);
        const auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        floor += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = floor > 0 ? ours / floor : 0;
}
BENCHMARK(HatchFillVsFloor)->Unit(benchmark::kMillisecond);

void ClosedSearchOpen(benchmark::State& state) {
    // Ten segments in a zigzag: every one joins the next, none closes.
    std::vector<std::unique_ptr<LineClass>> owned;
    std::vector<EntData*> segments;
    for (int i = 0; i < 10; ++i) {
        Pt3D p(i, i % 2, 0), q(i + 1, (i + 1) % 2, 0);
        owned.push_back(std::make_unique<LineClass>(&p, &q));
        segments.push_back(owned.back().get());
    }
    for (auto _ : state) {
        const std::vector<char> closed = hatch_ClosedBoundaries(segments);
        benchmark::DoNotOptimize(closed.data());
    }
}
BENCHMARK(ClosedSearchOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
