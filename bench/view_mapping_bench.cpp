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
//   VsFloor            ours and the floor in turn in one loop: their time ratio,
//                      robust to the load of the moment
// Every conversion reports points per second ("items_per_second") and the
// number of allocations made while it ran ("allocations", counted by the
// global operator new of this program): the view converts without allocating.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "bench/alloc_count.h"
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
    const double (&m)[4][4] = matrix.m;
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

// Ours and the floor in turn on equal copies of the points: the ratio of their times.
void BM_VsFloor(benchmark::State& state) {
    const bool perspective = state.range(0) != 0;
    const bool screen = state.range(1) != 0;
    std::vector<Pt3D> ours = Source();
    std::vector<Pt3D> floor = Source();
    std::vector<int16_t> xs(kPoints);
    std::vector<int16_t> ys(kPoints);
    const ViewClass& view = Camera(perspective);
    double oursSeconds = 0.0;
    double floorSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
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
        const auto t1 = Clock::now();
        Floor(floor, view.Data().matrix);
        benchmark::DoNotOptimize(floor.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = oursSeconds / floorSeconds;
}

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EigenBatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldToView)->ArgName("perspective")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointToScreen)->ArgName("perspective")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VsFloor)->ArgNames({"perspective", "screen"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
