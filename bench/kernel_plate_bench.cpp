// A 100 x 100 x 10 plate drilled by a grid of n x n cylinders in one Boolean, then faceted at chord
// 0.1, for n = 10, 20 and 40 (100, 400 and 1,600 holes).
//
// What it shows:
//   PlateSubtract        our subtraction (with the id and attribute carry-over through its history)
//   PlateSubtractNoMerge the same without merging coplanar faces afterwards
//   PlateSubtractOcct    OpenCASCADE's own BRepAlgoAPI_Cut on the same shapes: the reference for the
//                        "within 1.1x" target
//   PlateFacet           our faceting of the drilled plate (planar faces by the planar triangulator)
//   PlateFacetOcctMesh   BRepMesh on the whole drilled plate at the same chord, for comparison
// Each reports the hole count as its complexity argument, so Google Benchmark fits how the time
// grows with it (oN, oNLogN, ...).
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <IMeshTools_Parameters.hxx>
#include <TopTools_ListOfShape.hxx>

#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/kernel/body_occt.h"
#include "platform/kernel/booleans.h"
#include "platform/kernel/mesh.h"
#include "platform/kernel/primitives.h"

namespace {

using namespace tvk;

constexpr double kChord = 0.1;

struct PlateInput {
    BodyPtr plate;
    std::vector<BodyPtr> holes;
};

// The plate and its n x n hole cylinders (radius a quarter of the pitch, through the whole plate).
const PlateInput& plateInput(int n) {
    static std::map<int, PlateInput> cache;
    auto it = cache.find(n);
    if (it != cache.end())
        return it->second;
    PlateInput in;
    in.plate = makeBlock(Frame{{50.0, 50.0, 5.0}}, 100.0, 100.0, 10.0).body;
    const double pitch = 100.0 / n;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double x = pitch * (i + 0.5), y = pitch * (j + 0.5);
            in.holes.push_back(
                makeCylinderCone({x, y, -1.0}, {x, y, 11.0}, pitch / 4, pitch / 4, pitch / 4, {1, 0, 0})
                    .body);
        }
    }
    return cache.emplace(n, std::move(in)).first->second;
}

const BodyPtr& drilledPlate(int n) {
    static std::map<int, BodyPtr> cache;
    auto it = cache.find(n);
    if (it != cache.end())
        return it->second;
    const PlateInput& in = plateInput(n);
    std::vector<const Body*> tools;
    for (const BodyPtr& h : in.holes)
        tools.push_back(h.get());
    return cache.emplace(n, booleanOp(BooleanKind::subtract, *in.plate, tools).body).first->second;
}

void PlateSubtract(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const PlateInput& in = plateInput(n);
    std::vector<const Body*> tools;
    for (const BodyPtr& h : in.holes)
        tools.push_back(h.get());
    for (auto _ : state) {
        OpResult r = booleanOp(BooleanKind::subtract, *in.plate, tools);
        if (!r.ok())
            state.SkipWithError(r.outcome.message.c_str());
        benchmark::DoNotOptimize(r.body);
    }
    state.SetComplexityN(n * n);
}

// The same without merging coplanar faces afterwards: shows what the merge step costs.
void PlateSubtractNoMerge(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const PlateInput& in = plateInput(n);
    std::vector<const Body*> tools;
    for (const BodyPtr& h : in.holes)
        tools.push_back(h.get());
    BooleanOptions options;
    options.mergeFaces = false;
    for (auto _ : state) {
        OpResult r = booleanOp(BooleanKind::subtract, *in.plate, tools, options);
        if (!r.ok())
            state.SkipWithError(r.outcome.message.c_str());
        benchmark::DoNotOptimize(r.body);
    }
    state.SetComplexityN(n * n);
}

void PlateSubtractOcct(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const PlateInput& in = plateInput(n);
    for (auto _ : state) {
        TopTools_ListOfShape args, tools;
        args.Append(shapeOf(*in.plate));
        for (const BodyPtr& h : in.holes)
            tools.Append(shapeOf(*h));
        BRepAlgoAPI_Cut cut;
        cut.SetArguments(args);
        cut.SetTools(tools);
        cut.SetRunParallel(false);
        cut.Build();
        if (!cut.IsDone())
            state.SkipWithError("BRepAlgoAPI_Cut failed");
        benchmark::DoNotOptimize(cut.Shape());
    }
    state.SetComplexityN(n * n);
}

// Counts what the sink receives, as a display list builder would copy it.
struct CountingSink : FacetSink {
    size_t triangles = 0;
    bool addFace(const FacetFace& f) override {
        triangles += f.triangles.size() / 3;
        return true;
    }
};

void PlateFacet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const BodyPtr& body = drilledPlate(n);
    if (!body) {
        state.SkipWithError("the drilled plate could not be made");
        return;
    }
    FacetParams params;
    params.surfaceTolerance = kChord;
    FacetStats stats;
    for (auto _ : state) {
        CountingSink sink;
        const Outcome o = facetBody(*body, params, sink, &stats);
        if (!o.ok())
            state.SkipWithError(o.message.c_str());
        benchmark::DoNotOptimize(sink.triangles);
    }
    state.counters["triangles"] = stats.triangles;
    state.counters["fallbackFaces"] = stats.fallbackFaces;
    state.SetComplexityN(n * n);
}

void PlateFacetOcctMesh(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const BodyPtr& body = drilledPlate(n);
    if (!body) {
        state.SkipWithError("the drilled plate could not be made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const TopoDS_Shape copy = BRepBuilderAPI_Copy(shapeOf(*body), false, false).Shape();
        state.ResumeTiming();
        IMeshTools_Parameters mp;
        mp.Deflection = kChord;
        mp.Angle = 20.0 * std::numbers::pi / 180.0;
        mp.InParallel = false;
        BRepMesh_IncrementalMesh mesh(copy, mp);
        benchmark::DoNotOptimize(mesh.IsDone());
    }
    state.SetComplexityN(n * n);
}

}  // namespace

BENCHMARK(PlateSubtract)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(PlateSubtractNoMerge)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(PlateSubtractOcct)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(PlateFacet)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(PlateFacetOcctMesh)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

BENCHMARK_MAIN();
