// Polygons: gathering a polygon from a chain of curves, and redrawing filled
// polygons against plain outlines, in one run (Qt's offscreen platform or
// Xvfb, a 1000 x 800 image port seen through one view).
//
// What it shows:
//   FromCurves/n            PolyClass::FromCurves on the n lines of a closed
//                           n-gon given in a shuffled order and directions:
//                           sampling, chaining by nearest ends, linking and
//                           the outline (target: under 10 ms at 500; growth
//                           at most n log n from 500 to 5,000, the fitted
//                           complexity reported)
//   FromCurvesCold/n        the same, every iteration from cold caches: the
//                           growth of the gathering itself (a command on a
//                           user's selection starts cold), fitted to n log n
//   FilledVsOutlines        a redraw of 10,000 rectangles filled with pattern
//                           3 and outlined, against 10,000 outlines of four
//                           separate lines each, alternating in one loop on
//                           the same port and view ("ratio" = filled / lines,
//                           target: at most 2)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "bench/image_port.h"
#include "bench/ours_vs_reference.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/polygons/poly.h"

namespace {

struct Scene {
    Scene() {
        // 10,000 rectangles of 8 x 6 in a grid of 100 x 100, and the same
        // rectangles as four lines each.
        for (int i = 0; i < 10000; ++i) {
            const Pt3D a(10 * (i % 100), 8 * (i / 100), 0);
            const Pt3D c = a + Pt3D(8, 6, 0);
            auto polygon = std::make_unique<PolyClass>();
            polygon->SetSubType(POLY_RECT_CORNERS);
            polygon->SetPtsArray({a, c});
            polygon->Block().fillPattern = 3;
            polygon->Block().fillColor = Color8(0, 0, 255);
            polygon->Update();
            filled.push_back(std::move(polygon));
            const Pt3D corners[5] = {a, Pt3D(c.x, a.y, 0), c, Pt3D(a.x, c.y, 0), a};
            for (int k = 0; k < 4; ++k)
                lines.push_back(std::make_unique<LineClass>(&corners[k], &corners[k + 1]));
        }
    }
    bench::ImagePortView shown{"polygon_bench"};
    std::vector<std::unique_ptr<PolyClass>> filled;
    std::vector<std::unique_ptr<LineClass>> lines;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The lines of a closed regular n-gon of radius 100, shuffled, every other one reversed.
std::vector<std::unique_ptr<LineClass>> Chain(int n) {
    std::vector<Pt3D> corners;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        corners.emplace_back(100 * std::cos(a), 100 * std::sin(a), 0);
    }
    std::vector<std::unique_ptr<LineClass>> out;
    for (int i = 0; i < n; ++i) {
        const Pt3D& p = corners[static_cast<size_t>(i)];
        const Pt3D& q = corners[static_cast<size_t>((i + 1) % n)];
        out.push_back(i % 2 == 0 ? std::make_unique<LineClass>(&p, &q) : std::make_unique<LineClass>(&q, &p));
    }
    std::mt19937 random(12345);
    std::shuffle(out.begin(), out.end(), random);
    return out;
}

// Writes through a buffer larger than the processor's caches, so that the
// next step starts from memory as a command on a user's selection does.
void EvictCaches() {
    static std::vector<char> buffer(64 << 20);
    static char round = 0;
    ++round;
    for (std::size_t i = 0; i < buffer.size(); i += 64)
        buffer[i] = round;
    benchmark::DoNotOptimize(buffer.data());
}

// PolyClass::FromCurves on the lines of Chain(n); with cold, every iteration
// starts from cold caches: the growth of the algorithm itself, without the
// step in cost when n curves stop fitting in the caches between iterations.
void GatherFromCurves(benchmark::State& state, bool cold) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<LineClass>> lines = Chain(n);
    std::vector<EntData*> curves;
    for (const auto& l : lines)
        curves.push_back(l.get());
    int points = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            EvictCaches();
            state.ResumeTiming();
        }
        std::unique_ptr<PolyClass> polygon(PolyClass::FromCurves(curves));
        if (polygon == nullptr) {
            state.SkipWithError("the chain did not close");
            break;
        }
        points = polygon->NumDefPts();
        state.PauseTiming();
        link_RemoveAll(polygon.get(), 0, 0);
        polygon.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = points;
    state.SetComplexityN(n);
}

void BM_FromCurvesCold(benchmark::State& state) {
    GatherFromCurves(state, true);
}
BENCHMARK(BM_FromCurvesCold)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void BM_FromCurves(benchmark::State& state) {
    GatherFromCurves(state, false);
}
BENCHMARK(BM_FromCurves)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_FilledVsOutlines(benchmark::State& state) {
    Scene& s = TheScene();
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                for (const auto& p : s.filled)
                    p->Draw(1);
            });
        },
        [&] {
            return bench::TimeOf([&] {
                for (const auto& l : s.lines)
                    l->Draw(1);
            });
        });
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / n, totals.reference / n);
}
BENCHMARK(BM_FilledVsOutlines)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
