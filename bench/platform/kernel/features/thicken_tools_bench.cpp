// The thicken tool's kernel step against OpenCASCADE used raw, on the same sheet in one run.
//
// What it shows:
//   ThickenSheet500   a flat sheet of 25 x 20 square faces (500 faces, sewn into one shell)
//                     thickened by 0.1: our thickenSheet (the offset builder in thickening mode,
//                     the indexing and the id carry-over through the history) against
//                     OpenCASCADE's offset builder in thickening mode on the same shell, with the
//                     same offset, tolerance and join: the builder BRepOffsetAPI_MakeThickSolid
//                     wraps (whose MakeThickSolidByJoin, given an open sheet and no faces to
//                     remove, answers only the offset sheet, of no volume); target: within 1.2x
//   ThickenSheet500Checked  the same with the kernel's validity check of the result, as the
//                     thicken tool's build runs it, for what the check costs
// Before timing, both sides run once and must agree (volume), else the benchmark is skipped
// with the difference named.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <GProp_GProps.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <string>

#include "bench/ours_vs_reference.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/features/local_ops.h"

namespace {

using namespace tvk;

constexpr int kColumns = 25;
constexpr int kRows = 20;
constexpr double kThickness = 0.1;

double volumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// The sheet: unit squares in the XY plane, sewn into one shell.
const BodyPtr& sheet() {
    static BodyPtr made = [] {
        BRepBuilderAPI_Sewing sewing(1e-6);
        const gp_Pln plane;
        for (int i = 0; i < kColumns; ++i)
            for (int j = 0; j < kRows; ++j)
                sewing.Add(BRepBuilderAPI_MakeFace(plane, i, i + 1.0, j, j + 1.0).Face());
        sewing.Perform();
        return makeBody(sewing.SewedShape());
    }();
    return made;
}

void thickenSheet500(benchmark::State& state, bool checked) {
    const BodyPtr& body = sheet();
    state.counters["faces"] = body->faceCount();
    auto ours = [&](OpResult* out) {
        LocalOptions options;
        options.check = checked;
        OpResult r = thickenSheet(*body, kThickness, false, options);
        benchmark::DoNotOptimize(r.body);
        if (out != nullptr)
            *out = r;
    };
    auto reference = [&](TopoDS_Shape* out) {
        BRepOffset_MakeOffset op;
        op.Initialize(shapeOf(*body), kThickness, 1e-7, BRepOffset_Skin, Standard_False, Standard_False,
                      GeomAbs_Intersection, Standard_True);
        op.MakeOffsetShape();
        if (op.IsDone() && out != nullptr)
            *out = op.Shape();
    };
    OpResult o;
    TopoDS_Shape r;
    ours(&o);
    reference(&r);
    const double expected = kColumns * kRows * kThickness;
    const double mine = o.ok() ? volumeOf(shapeOf(*o.body)) : -1.0;
    const double theirs = r.IsNull() ? -1.0 : std::abs(volumeOf(r));
    if (!bench::Agree(state, std::abs(mine - expected) < 1e-6 && std::abs(theirs - expected) < 1e-6,
                      "the volumes (ours " + std::to_string(mine) + ", the reference's " +
                          std::to_string(theirs) + "; " + o.outcome.message + ")"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { ours(nullptr); }); },
        [&] { return bench::TimeOf([&] { reference(nullptr); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
void ThickenSheet500(benchmark::State& state) {
    thickenSheet500(state, false);
}
void ThickenSheet500Checked(benchmark::State& state) {
    thickenSheet500(state, true);
}
BENCHMARK(ThickenSheet500)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ThickenSheet500Checked)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
