// A 100 x 100 x 10 plate drilled by a grid of n x n cylinders in one Boolean, then faceted at chord
// 0.1, for n = 10, 20 and 40 (100, 400 and 1,600 holes).
//
// What it shows:
//   PlateSubtract        our subtraction (with the id and attribute carry-over through its history)
//   PlateSubtractMerging the same on a plate whose holes are drilled from both sides by two coaxial
//                        cylinders: each wall comes out in two faces on one cylinder, and the merge
//                        after the Boolean joins them
//   PlateSubtractNoMerge that plate without the merge: the difference is what merging costs
//   PlateSubtractOcct    OpenCASCADE's own BRepAlgoAPI_Cut on the same shapes: the reference for the
//                        "within 1.1x" target
//   PlateSubtractVsOcct  ours and the reference in turn in one loop: their ratio, robust to load;
//                        both make the drilled plate, and before timing the two results must
//                        have as many faces and the same volume, else the benchmark is skipped
//   PlateSubtractMergingVsOcct  the same on the plate drilled from both sides, the reference being
//                        OpenCASCADE's cut followed by its own merge (SimplifyResult)
//   PlateFacet           our faceting of the drilled plate (planar faces by the planar triangulator)
//   PlateFacetOcctMesh   BRepMesh on the whole drilled plate at the same chord, for comparison
// Each reports the hole count as its complexity argument, so Google Benchmark fits how the time
// grows with it (oN, oNLogN, ...).
//
// The Booleans run three times each and also report their fastest run ("_min"): on a busy machine
// the mean and median drift with the load of the moment by more than the difference being measured.
// Both sides do the same Boolean; what ours adds is the non-destructive mode, the merge test, the
// indexing of the result and the id carry-over: counted in instructions (callgrind, one run each),
// about 1% over the reference at 10 x 10 and at 20 x 20, of which the merge test and the indexing
// are 0.2% each and the carry-over well under 0.1%.
// --benchmark_enable_random_interleaving=true spreads the load further across them.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <GProp_GProps.hxx>
#include <IMeshTools_Parameters.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <vector>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/mesh/faceting.h"

namespace {

using namespace tvk;

constexpr double kChord = 0.1;

struct PlateInput {
    BodyPtr plate;
    std::vector<BodyPtr> holes;
};

// How the holes are drilled: each by one cylinder through the whole plate, or
// each by two coaxial cylinders of the same radius, one from the top and one from
// the bottom, overlapping in the middle. The second leaves each hole's wall in
// two faces on one cylinder, which the merge after the Boolean joins.
enum class Drill { through, fromBothSides };

// The plate and its n x n hole tools (radius a quarter of the pitch).
const PlateInput& plateInput(int n, Drill drill = Drill::through) {
    static std::map<std::pair<int, Drill>, PlateInput> cache;
    auto it = cache.find({n, drill});
    if (it != cache.end())
        return it->second;
    PlateInput in;
    in.plate = makeBlock(Frame{{50.0, 50.0, 5.0}}, 100.0, 100.0, 10.0).body;
    const double pitch = 100.0 / n;
    const double r = pitch / 4;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double x = pitch * (i + 0.5), y = pitch * (j + 0.5);
            if (drill == Drill::through) {
                in.holes.push_back(makeCylinderCone({x, y, -1.0}, {x, y, 11.0}, r, r, r, {1, 0, 0}).body);
            } else {
                in.holes.push_back(makeCylinderCone({x, y, -1.0}, {x, y, 5.5}, r, r, r, {1, 0, 0}).body);
                in.holes.push_back(makeCylinderCone({x, y, 4.5}, {x, y, 11.0}, r, r, r, {1, 0, 0}).body);
            }
        }
    }
    return cache.emplace(std::make_pair(n, drill), std::move(in)).first->second;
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

void subtractPlate(benchmark::State& state, Drill drill, bool merge) {
    const int n = static_cast<int>(state.range(0));
    const PlateInput& in = plateInput(n, drill);
    std::vector<const Body*> tools;
    for (const BodyPtr& h : in.holes)
        tools.push_back(h.get());
    BooleanOptions options;
    options.mergeFaces = merge;
    int faces = 0;
    for (auto _ : state) {
        OpResult r = booleanOp(BooleanKind::subtract, *in.plate, tools, options);
        if (!r.ok())
            state.SkipWithError(r.outcome.message.c_str());
        faces = r.body ? r.body->faceCount() : 0;
        benchmark::DoNotOptimize(r.body);
    }
    state.counters["faces"] = faces;
    state.SetComplexityN(n * n);
}

void PlateSubtract(benchmark::State& state) {
    subtractPlate(state, Drill::through, true);
}

// Holes drilled from both sides, whose walls the merge joins: with the merge and
// without it. Their difference is what the merge costs where it has work to do
// (on the plain plate the quick check finds nothing to merge and skips it).
void PlateSubtractMerging(benchmark::State& state) {
    subtractPlate(state, Drill::fromBothSides, true);
}
void PlateSubtractNoMerge(benchmark::State& state) {
    subtractPlate(state, Drill::fromBothSides, false);
}

// The reference runs in OpenCASCADE's default (destructive) mode, which may change its input shapes
// (tolerances, curves on faces) and so make a later run on the same shapes cheaper: every run gets
// fresh copies, made outside the timing, and the bodies the other benchmarks use stay as made.
struct OcctInput {
    TopoDS_Shape plate;
    TopTools_ListOfShape holes;
};

OcctInput freshCopies(const PlateInput& in) {
    OcctInput out;
    out.plate = BRepBuilderAPI_Copy(shapeOf(*in.plate)).Shape();
    for (const BodyPtr& h : in.holes)
        out.holes.Append(BRepBuilderAPI_Copy(shapeOf(*h)).Shape());
    return out;
}

// OpenCASCADE's cut; with `merge`, followed by its own joining of faces and edges
// on one surface or curve (what our merge step runs when it has work to do).
bool occtCut(const OcctInput& in, bool merge = false, TopoDS_Shape* result = nullptr) {
    TopTools_ListOfShape args;
    args.Append(in.plate);
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(args);
    cut.SetTools(in.holes);
    cut.SetRunParallel(false);
    cut.Build();
    if (merge && cut.IsDone())
        cut.SimplifyResult();
    benchmark::DoNotOptimize(cut.Shape());
    if (result != nullptr && cut.IsDone())
        *result = cut.Shape();
    return cut.IsDone();
}

double volumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

int faceCountOf(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

void PlateSubtractOcct(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const PlateInput& in = plateInput(n);
    for (auto _ : state) {
        state.PauseTiming();
        const OcctInput copies = freshCopies(in);
        state.ResumeTiming();
        if (!occtCut(copies))
            state.SkipWithError("BRepAlgoAPI_Cut failed");
    }
    state.SetComplexityN(n * n);
}

// Ours and the reference in turn within each iteration (which goes first alternates), each timed on
// its own: both see the same load of the moment, so their ratio holds on a busy machine where the
// separate benchmarks above drift. Reports the fastest run of each and their ratio ("ratio" is
// ours over OpenCASCADE's; the target is at most 1.1), and the ratio of the summed times.
void subtractVsOcct(benchmark::State& state, Drill drill) {
    using Clock = std::chrono::steady_clock;
    const int n = static_cast<int>(state.range(0));
    const PlateInput& in = plateInput(n, drill);
    // Where the result needs merging, the reference merges too.
    const bool merge = drill == Drill::fromBothSides;
    std::vector<const Body*> tools;
    for (const BodyPtr& h : in.holes)
        tools.push_back(h.get());
    // Both make the same drilled plate: before timing, the two results must have
    // as many faces and the same volume (1e-9 of it).
    {
        const OpResult r = booleanOp(BooleanKind::subtract, *in.plate, tools);
        TopoDS_Shape occt;
        if (!r.ok() || !occtCut(freshCopies(in), merge, &occt)) {
            state.SkipWithError("a Boolean failed");
            return;
        }
        const double ours = volumeOf(shapeOf(*r.body)), reference = volumeOf(occt);
        if (faceCountOf(shapeOf(*r.body)) != faceCountOf(occt) ||
            !(std::abs(ours - reference) <= 1e-9 * reference)) {
            state.SkipWithError("ours and the reference disagree: the drilled plates differ");
            return;
        }
        state.counters["faces"] = faceCountOf(occt);
    }
    auto runOurs = [&] {
        const auto start = Clock::now();
        {
            OpResult r = booleanOp(BooleanKind::subtract, *in.plate, tools);
            if (!r.ok())
                state.SkipWithError(r.outcome.message.c_str());
            benchmark::DoNotOptimize(r.body);
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    auto runOcct = [&] {
        const OcctInput copies = freshCopies(in);
        const auto start = Clock::now();
        if (!occtCut(copies, merge))
            state.SkipWithError("BRepAlgoAPI_Cut failed");
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> ours, occt;
    for (auto _ : state) {
        if (ours.size() % 2 == 0) {
            ours.push_back(runOurs());
            occt.push_back(runOcct());
        } else {
            occt.push_back(runOcct());
            ours.push_back(runOurs());
        }
    }
    if (ours.empty())
        return;
    const double oursMin = *std::min_element(ours.begin(), ours.end());
    const double occtMin = *std::min_element(occt.begin(), occt.end());
    state.counters["ours_ms"] = oursMin;
    state.counters["occt_ms"] = occtMin;
    state.counters["ratio"] = oursMin / occtMin;
    state.counters["ratio_total"] =
        std::accumulate(ours.begin(), ours.end(), 0.0) / std::accumulate(occt.begin(), occt.end(), 0.0);
    state.SetComplexityN(n * n);
}

void PlateSubtractVsOcct(benchmark::State& state) {
    subtractVsOcct(state, Drill::through);
}
// Holes drilled from both sides: ours (Boolean, merge, indexing, id carry-over)
// against OpenCASCADE's cut followed by its own merge.
void PlateSubtractMergingVsOcct(benchmark::State& state) {
    subtractVsOcct(state, Drill::fromBothSides);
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

// The fastest of a benchmark's repetitions.
double fastest(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// The settings shared by the Boolean benchmarks.
void plateBoolean(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Repetitions(3);
    b->ComputeStatistics("min", fastest)->Complexity();
}

}  // namespace

BENCHMARK(PlateSubtract)->Apply(plateBoolean);
BENCHMARK(PlateSubtractMerging)->Apply(plateBoolean);
BENCHMARK(PlateSubtractNoMerge)->Apply(plateBoolean);
BENCHMARK(PlateSubtractOcct)->Apply(plateBoolean);
BENCHMARK(PlateSubtractVsOcct)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(PlateSubtractMergingVsOcct)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK(PlateFacet)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(PlateFacetOcctMesh)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

BENCHMARK_MAIN();
