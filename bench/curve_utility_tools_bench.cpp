// The curve-utilities tools on large inputs, ours against the reference in one
// loop on the same inputs.
//
//   ChainOffset   Offset Curve's chain offset (crvutil_OffsetChain: the copies,
//                 the chain sorting, the wire built from the curves' edges, the
//                 kernel offset, the side test and the curves made back) of a
//                 closed outline of 1,000 lines and 1,000 arcs, against
//                 BRepOffsetAPI_MakeOffset alone on the same wire, built once.
//                 Target: ours within 1.2x of the kernel's offset.
//   ExtrudePairs  the joining lines of an extrusion of 10,000 curves that share
//                 their ends (20,000 end pairs, 10,001 distinct): the duplicate
//                 test with the pairs hashed into cells of the tolerance against
//                 the comparison of every pair with every earlier one; the same
//                 pairs kept. Target: at least 50x.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <GeomAbs_JoinType.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/tools/curves/curvetool_offset.h"
#include "modeling/tools/curves/curvetool_state.h"
#include "modeling/tools/curves/curvetool_sweep.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/core.h"

namespace {

constexpr int kSides = 1000;
constexpr double kRadius = 100.0;
constexpr double kDistance = 0.1;

// A closed outline about the origin: each of 1,000 polygon sides is a line along
// its first half and an arc bulging outwards over its second half.
struct Outline {
    Outline() {
        for (int i = 0; i < kSides; ++i) {
            const double a0 = 2 * std::numbers::pi * i / kSides;
            const double a1 = 2 * std::numbers::pi * (i + 1) / kSides;
            const Pt3D p(kRadius * std::cos(a0), kRadius * std::sin(a0), 0);
            const Pt3D q(kRadius * std::cos(a1), kRadius * std::sin(a1), 0);
            const Pt3D m = (p + q) * 0.5;
            Pt3D out = (m + q) * 0.5;
            Pt3D radial = out;
            radial.Normalize();
            const Pt3D passed = out + radial * (0.05 * Pt3D_Distance(p, q));
            auto* line = new LineClass(&p, &m);
            line->Update();
            curves.push_back(line);
            auto* arc = new CircleClass(CIRCLE_ARC_THREE_POINTS, passed, Pt3D(), m, q, Pt3D(0, 0, 1));
            arc->Update();
            curves.push_back(arc);
        }
    }
    ~Outline() {
        for (EntData* e : curves)
            delete e;
    }
    // The wire the kernel offsets: the curves' edges joined in order.
    TopoDS_Wire Wire() const {
        BRepBuilderAPI_MakeWire wire;
        for (EntData* e : curves) {
            tvk::BodyPtr body;
            if (GEI_MakeCurveWire(e, &body) != 0 && body != nullptr)
                for (int i = 0; i < body->edgeCount(); ++i)
                    wire.Add(tvk::edgeAt(*body, i));
        }
        return wire.Wire();
    }
    std::vector<EntData*> curves;
};

// The kernel's curves and the program's model for the life of the benchmark.
class KernelCurves {
  public:
    KernelCurves() {
        tvk::startSession();
        curve_SetKernel(&acis_CurveKernel());
        acis_RegisterAnalyticCurves();
        previous_ = ModelList;
        ModelList = &model_;
    }
    ~KernelCurves() {
        model_.Clear(1);
        ModelList = previous_;
        acis_UnregisterAnalyticCurves();
        curve_SetKernel(nullptr);
    }
    // Deletes what a run added to the model.
    void Drop() { model_.Clear(1); }
    int32_t Count() const { return model_.Count(); }

  private:
    AppSettingsScope app_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* previous_ = nullptr;
};

void ChainOffset(benchmark::State& state) {
    KernelCurves kernel;
    Outline outline;
    const TopoDS_Wire wire = outline.Wire();
    const Pt3D side(2 * kRadius, 0, 0);
    // Both sides make one closed offset of the same number of edges.
    const bool ours = crvutil_OffsetChain(outline.curves, kDistance, side) != 0;
    const int32_t made = kernel.Count();
    kernel.Drop();
    BRepOffsetAPI_MakeOffset reference(wire, GeomAbs_Arc, Standard_False);
    reference.Perform(kDistance);
    int referenceEdges = 0;
    if (reference.IsDone())
        for (TopExp_Explorer e(reference.Shape(), TopAbs_EDGE); e.More(); e.Next())
            ++referenceEdges;
    if (!bench::Agree(state, ours && made == referenceEdges && made >= 2 * kSides,
                      "edges " + std::to_string(made) + " against " + std::to_string(referenceEdges)))
        return;
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            const double seconds = bench::TimeOf(
                [&] { benchmark::DoNotOptimize(crvutil_OffsetChain(outline.curves, kDistance, side)); });
            kernel.Drop();
            return seconds;
        },
        [&] {
            return bench::TimeOf([&] {
                BRepOffsetAPI_MakeOffset offset(wire, GeomAbs_Arc, Standard_False);
                offset.Perform(kDistance);
                benchmark::DoNotOptimize(offset.Shape());
            });
        });
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / n, totals.reference / n);
}
BENCHMARK(ChainOffset)->Unit(benchmark::kMillisecond)->Iterations(4);

void ExtrudePairs(benchmark::State& state) {
    constexpr int kCurves = 10000;
    const Pt3D v(0, 0, 1);
    std::vector<PointPair> pairs;
    for (int i = 0; i < kCurves; ++i) {
        const Pt3D a(i * 0.5, std::sin(i * 0.01), 0), b((i + 1) * 0.5, std::sin((i + 1) * 0.01), 0);
        pairs.emplace_back(a, a + v);
        pairs.emplace_back(b, b + v);
    }
    const std::vector<int32_t> ours = crvutil_DistinctPairs(pairs);
    const std::vector<int32_t> reference = crvutil_DistinctPairsByScan(pairs);
    if (!bench::Agree(state, ours == reference && ours.size() == kCurves + 1u,
                      "kept " + std::to_string(ours.size()) + " against " + std::to_string(reference.size())))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(crvutil_DistinctPairs(pairs)); }); },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(crvutil_DistinctPairsByScan(pairs)); }); });
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000.0 * totals.ours / n;
    state.counters["ref_ms"] = 1000.0 * totals.reference / n;
    state.counters["speedup"] = totals.ours > 0.0 ? totals.reference / totals.ours : 0.0;
}
BENCHMARK(ExtrudePairs)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
