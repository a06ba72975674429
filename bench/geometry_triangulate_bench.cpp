// Polygon triangulation cost as the outline grows from 10 to 10,000 vertices,
// on a star (half its vertices reflex) and a comb (long narrow teeth, reflex
// corners in a row). Google Benchmark fits the growth; it must not come out
// worse than n^2.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "modeling/base/mem.h"
#include "modeling/math/triangulate.h"

namespace {

std::vector<Pt3D> Star(int n) {
    std::vector<Pt3D> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        const double r = (i % 2 == 0) ? 1000.0 : 600.0 + 100.0 * std::sin(i * 0.37);
        pts.push_back(Pt3D(r * std::cos(a), r * std::sin(a), 0.0));
    }
    pts.push_back(pts.front());  // closed, as callers pass outlines
    return pts;
}

std::vector<Pt3D> Comb(int n) {
    // n / 4 teeth of width 1 and height 50 on a base, n vertices in all.
    const int teeth = std::max(1, n / 4);
    std::vector<Pt3D> pts;
    pts.push_back(Pt3D(0, 0, 0));
    for (int i = 0; i < teeth; ++i) {
        pts.push_back(Pt3D(2.0 * i, 50, 0));
        pts.push_back(Pt3D(2.0 * i + 1, 50, 0));
        pts.push_back(Pt3D(2.0 * i + 1, 1, 0));
        pts.push_back(Pt3D(2.0 * i + 2, 1, 0));
    }
    pts.back().y = 0;
    return pts;
}

void Run(benchmark::State& state, const std::vector<Pt3D>& pts) {
    const Pt3D normal(0, 0, 1);
    int facets = 0;
    for (auto _ : state) {
        FacetRecord* f = nullptr;
        int n = 0;
        const int answer = GEOM_TriangulatePolygon(pts.data(), static_cast<int>(pts.size()), normal, &f, &n);
        if (answer != GEOM_TRI_COMPLETE)
            state.SkipWithError("triangulation incomplete");
        facets = n;
        MEM_Free(f);
        benchmark::DoNotOptimize(facets);
    }
    state.SetComplexityN(state.range(0));
    state.counters["facets"] = facets;
}

void BM_TriangulateStar(benchmark::State& state) {
    Run(state, Star(static_cast<int>(state.range(0))));
}

void BM_TriangulateComb(benchmark::State& state) {
    Run(state, Comb(static_cast<int>(state.range(0))));
}

}  // namespace

BENCHMARK(BM_TriangulateStar)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();
BENCHMARK(BM_TriangulateComb)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

BENCHMARK_MAIN();
