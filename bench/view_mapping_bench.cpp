// The view's point conversions over 1,000,000 points, against two references
// on the same points in the same run.
//
// What it shows:
//   Floor              an inline 4 x 4 row-vector multiply with the homogeneous
//                      divide, in place: the least any conversion can cost
//   EigenBatched       Eigen's Matrix4d times a 4 x N matrix of homogeneous
//                      points, then the divide by w
//   WorldToView        ViewClass::WorldToViewPoints on the whole array, with a
//                      parallel (isometric) and a perspective camera
//   PointToScreen      ViewClass::PointToScreen point by point into 16-bit pixels
//   VsFloor            ours and a floor doing the same conversion inline (the
//                      perspective divide and, to pixels, the window mapping
//                      included) in turn in one loop: their time ratio, robust
//                      to the load of the moment; before timing, both sides'
//                      points (or pixels) must agree
// Every conversion reports points per second ("items_per_second") and the
// number of allocations made while it ran ("allocations", counted by the
// global operator new of this program): the view converts without allocating.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/ours_vs_reference.h"
#include "modeling/display/view/view.h"

namespace {

constexpr int kPoints = 1'000'000;

// Points in a 200-unit cube around the origin.
const std::vector<Pt3D>& Source() {
    static const std::vector<Pt3D> points = [] {
        std::vector<Pt3D> p(kPoints);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
        for (Pt3D& q : p)
            q = Pt3D(coordinate(random), coordinate(random), coordinate(random));
        return p;
    }();
    return points;
}

// The isometric camera on a 1000 x 800 window; perspective with the eye 1000 away.
ViewClass& Camera(bool perspective) {
    static ViewClass* views[2] = {nullptr, nullptr};
    ViewClass*& v = views[perspective ? 1 : 0];
    if (v == nullptr) {
        v = new ViewClass();
        v->SetStandardView(7, 0);
        v->SetScreenExtents(0, 0, 1000, 800);
        v->SetViewWindow(-150, -150, 0, 150, 150, 0);
        v->Data().perspectiveDistance = perspective ? 1000.0 : -1000.0;
    }
    return *v;
}

// The floor: p x M with the divide by w, in place.
void Floor(std::vector<Pt3D>& points, const Matrix3D& matrix) {
    const double(&m)[4][4] = matrix.m;
    for (Pt3D& p : points) {
        const double x = p.x, y = p.y, z = p.z;
        const double w = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
        const double r = 1.0 / w;
        p.x = (x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0]) * r;
        p.y = (x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1]) * r;
        p.z = (x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2]) * r;
    }
}

// Counts the allocations made by one timed call.
template <typename Call>
void Counted(long* allocations, Call call) {
    gAllocations = 0;
    gCounting = true;
    call();
    gCounting = false;
    *allocations += gAllocations;
}

void Report(benchmark::State& state, long allocations) {
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["allocations"] = static_cast<double>(allocations);
}

void BM_Floor(benchmark::State& state) {
    std::vector<Pt3D> points = Source();
    const Matrix3D& m = Camera(false).Data().matrix;
    long allocations = 0;
    for (auto _ : state) {
        Counted(&allocations, [&] { Floor(points, m); });
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    Report(state, allocations);
}

void BM_EigenBatched(benchmark::State& state) {
    const std::vector<Pt3D>& source = Source();
    Eigen::Matrix<double, 4, Eigen::Dynamic> in(4, kPoints);
    Eigen::Matrix<double, 4, Eigen::Dynamic> out(4, kPoints);
    for (int i = 0; i < kPoints; ++i)
        in.col(i) << source[static_cast<std::size_t>(i)].x, source[static_cast<std::size_t>(i)].y,
            source[static_cast<std::size_t>(i)].z, 1.0;
    Eigen::Matrix4d mt;
    const Matrix3D& m = Camera(false).Data().matrix;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            mt(c, r) = m.m[r][c];  // column vectors: the transpose
    long allocations = 0;
    for (auto _ : state) {
        Counted(&allocations, [&] {
            out.noalias() = mt * in;
            out.array().rowwise() /= out.row(3).array();
        });
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state, allocations);
}

void BM_WorldToView(benchmark::State& state) {
    const bool perspective = state.range(0) != 0;
    std::vector<Pt3D> points = Source();
    const ViewClass& view = Camera(perspective);
    long allocations = 0;
    for (auto _ : state) {
        Counted(&allocations, [&] { view.WorldToViewPoints(kPoints, points.data()); });
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    Report(state, allocations);
}

void BM_PointToScreen(benchmark::State& state) {
    const bool perspective = state.range(0) != 0;
    const std::vector<Pt3D>& points = Source();
    std::vector<int16_t> xs(kPoints);
    std::vector<int16_t> ys(kPoints);
    const ViewClass& view = Camera(perspective);
    long allocations = 0;
    for (auto _ : state) {
        Counted(&allocations, [&] {
            for (int i = 0; i < kPoints; ++i)
                view.PointToScreen(points[static_cast<std::size_t>(i)], &xs[static_cast<std::size_t>(i)],
                                   &ys[static_cast<std::size_t>(i)]);
        });
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
        benchmark::ClobberMemory();
    }
    Report(state, allocations);
}

// The floor of one conversion, inline, in place: p x M, the divide by w
// (skipped for an affine matrix), and for a perspective camera the divide
// towards the window centre for the eye at its distance (points level with the
// eye or behind it undivided), as the view computes it.
template <bool Affine>
void FloorPass(std::vector<Pt3D>& points, const ViewClass& view) {
    const ViewData& v = view.Data();
    const double(&m)[4][4] = v.matrix.m;
    const bool perspective = view.IsPerspective();
    const double d = v.perspectiveDistance;
    const double cx = (v.viewMax.x + v.viewMin.x) / 2.0, cy = (v.viewMax.y + v.viewMin.y) / 2.0;
    for (Pt3D& p : points) {
        const double px = p.x, py = p.y, pz = p.z;
        double x = px * m[0][0] + py * m[1][0] + pz * m[2][0] + m[3][0];
        double y = px * m[0][1] + py * m[1][1] + pz * m[2][1] + m[3][1];
        double z = px * m[0][2] + py * m[1][2] + pz * m[2][2] + m[3][2];
        if constexpr (!Affine) {
            const double r = 1.0 / (px * m[0][3] + py * m[1][3] + pz * m[2][3] + m[3][3]);
            x *= r;
            y *= r;
            z *= r;
        }
        if (perspective && z - d < -0.001) {
            const double rz = 1.0 / (z - d);
            x = (cx * z - d * x) * rz;
            y = (cy * z - d * y) * rz;
        }
        p.x = x;
        p.y = y;
        p.z = z;
    }
}

void FloorConvert(std::vector<Pt3D>& points, const ViewClass& view) {
    const double(&m)[4][4] = view.Data().matrix.m;
    if (m[0][3] == 0.0 && m[1][3] == 0.0 && m[2][3] == 0.0 && m[3][3] == 1.0)
        FloorPass<true>(points, view);
    else
        FloorPass<false>(points, view);
}

// The floor of the conversion to pixels: the same, then the window mapping,
// rounded and held within 16 bits.
void FloorToScreen(std::vector<Pt3D>& points, const ViewClass& view, std::vector<int16_t>& xs,
                   std::vector<int16_t>& ys) {
    FloorConvert(points, view);
    const ViewData& v = view.Data();
    auto pixel = [](double f) { return static_cast<int16_t>(std::clamp(f, -32000.0, 32000.0)); };
    for (std::size_t i = 0; i < points.size(); ++i) {
        xs[i] = pixel(v.sMinX + ((points[i].x - v.viewMin.x) * v.xScale + 0.5));
        ys[i] = pixel(v.sMaxY - ((points[i].y - v.viewMin.y) * v.yScale + 0.5));
    }
}

// Ours and the floor in turn (which goes first alternates) on fresh copies of
// the same points, made outside the timing: the ratio of their times. Both
// produce the view points (or the pixels) of the source points; before timing
// they must agree (view points within 1e-9 of their size, pixels exactly).
void BM_VsFloor(benchmark::State& state) {
    const bool perspective = state.range(0) != 0;
    const bool screen = state.range(1) != 0;
    const std::vector<Pt3D>& source = Source();
    std::vector<Pt3D> ours = source, floor = source;
    std::vector<int16_t> xs(kPoints), ys(kPoints), floorXs(kPoints), floorYs(kPoints);
    const ViewClass& view = Camera(perspective);
    auto runOurs = [&] {
        ours = source;
        return bench::TimeOf([&] {
            if (screen) {
                for (int i = 0; i < kPoints; ++i)
                    view.PointToScreen(ours[static_cast<std::size_t>(i)], &xs[static_cast<std::size_t>(i)],
                                       &ys[static_cast<std::size_t>(i)]);
                benchmark::DoNotOptimize(xs.data());
            } else {
                view.WorldToViewPoints(kPoints, ours.data());
                benchmark::DoNotOptimize(ours.data());
            }
            benchmark::ClobberMemory();
        });
    };
    auto runFloor = [&] {
        floor = source;
        return bench::TimeOf([&] {
            if (screen)
                FloorToScreen(floor, view, floorXs, floorYs);
            else
                FloorConvert(floor, view);
            benchmark::DoNotOptimize(floor.data());
            benchmark::ClobberMemory();
        });
    };
    runOurs();
    runFloor();
    long differing = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (screen) {
            differing += xs[i] != floorXs[i] || ys[i] != floorYs[i] ? 1 : 0;
        } else {
            const double size =
                std::max({1.0, std::abs(floor[i].x), std::abs(floor[i].y), std::abs(floor[i].z)});
            differing += std::abs(ours[i].x - floor[i].x) > 1e-9 * size ||
                                 std::abs(ours[i].y - floor[i].y) > 1e-9 * size ||
                                 std::abs(ours[i].z - floor[i].z) > 1e-9 * size
                             ? 1
                             : 0;
        }
    }
    if (!bench::Agree(state, differing == 0, std::to_string(differing) + " points convert differently"))
        return;
    const bench::Totals t = bench::Interleaved(state, runOurs, runFloor);
    state.counters["ratio"] = t.ours / t.reference;
}

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EigenBatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldToView)->ArgName("perspective")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointToScreen)->ArgName("perspective")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VsFloor)
    ->ArgNames({"perspective", "screen"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
