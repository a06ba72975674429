// The blend tools' loop orientation on the top face of an n-sided prism (n edges in one loop):
//   OrientLoop/n        soltool_OrientEdgeLoops of the face's n edges (edge ends read, the
//                       nearest-end order through the grid of end points, the orientation);
//                       target: under 20 ms at 2,000 edges, close to linear (Complexity)
//   OrderVsFullSearch/n the nearest-end order alone against the full search of every open
//                       edge at every step (the quadratic reference) on the same records,
//                       in turn in one loop; both must give the same order
//   TypedChain50        a value typed into the first of 50 blends and chamfers stacked on a
//                       plate drilled with 50 holes (each feature rounding or bevelling the top
//                       edge of one hole, each built on the previous one's body): the
//                       re-application's rebuild of the first feature and the regeneration of
//                       the 49 after it through their builders (records found again by id,
//                       the kernel's fillet or chamfer, the check, the hand-over with ids),
//                       against the same 50 raw BRepFilletAPI_MakeFillet and
//                       BRepFilletAPI_MakeChamfer builds in sequence; target: ratio under 1.5
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <map>
#include <vector>

#include "bench/feature_entity.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/tools/blends/edge_loops.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ids.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/fingerprint.h"

namespace {

struct Prism {
    tvk::BodyPtr body;
    EdgeIdSet top;
};

Prism MakePrism(int sides) {
    Prism p;
    tvk::OpResult r = tvk::makePrism(tvk::Frame{}, 2, 50, 50, sides);
    if (!r.ok())
        return p;
    std::vector<tvk::Id> faces(static_cast<size_t>(r.body->faceCount()), tvk::kNoId);
    std::vector<tvk::Id> edges(static_cast<size_t>(r.body->edgeCount()), tvk::kNoId);
    tvk::assignIds(faces, true, tvk::globalIdCounter());
    tvk::assignIds(edges, true, tvk::globalIdCounter());
    p.body = r.body->withIds(faces, edges);
    for (int f = 0; f < p.body->faceCount(); ++f)
        if (static_cast<int>(p.body->faceEdges(f).size()) == sides) {
            for (int e : p.body->faceEdges(f))
                p.top.insert(p.body->edgeId(e));
            break;
        }
    return p;
}

// The full search: at every step every open edge is measured against the last one.
std::vector<int32_t> FullSearchOrder(const std::vector<int32_t>& raw, const EdgeEndMap& records) {
    std::vector<int32_t> ordered{raw[0]};
    std::vector<char> visited(raw.size(), 0);
    visited[0] = 1;
    size_t last = 0;
    for (size_t step = 1; step < raw.size(); ++step) {
        double best = 1e12;
        size_t chosen = raw.size();
        for (size_t i = 1; i < raw.size(); ++i) {
            if (visited[i] != 0)
                continue;
            const double gap = soltool_EdgeEndGap(records.at(raw[last]), records.at(raw[i]));
            if (gap < best) {
                best = gap;
                chosen = i;
            }
        }
        if (chosen == raw.size())
            break;
        visited[chosen] = 1;
        ordered.push_back(raw[chosen]);
        last = chosen;
    }
    return ordered;
}

void OrientLoop(benchmark::State& state) {
    const Prism p = MakePrism(static_cast<int>(state.range(0)));
    if (!p.body || p.top.size() != static_cast<size_t>(state.range(0))) {
        state.SkipWithError("no prism");
        return;
    }
    for (auto _ : state) {
        EdgeReversedMap flags;
        benchmark::DoNotOptimize(soltool_OrientEdgeLoops(*p.body, p.top, &flags));
    }
    state.SetComplexityN(state.range(0));
}

void OrderVsFullSearch(benchmark::State& state) {
    const Prism p = MakePrism(static_cast<int>(state.range(0)));
    if (!p.body) {
        state.SkipWithError("no prism");
        return;
    }
    // The records in the kernel's order, as the orientation reads them.
    EdgeEndMap records;
    std::vector<int32_t> raw;
    for (int32_t id : p.top) {
        tvk::EdgeEnds ends;
        tvk::edgeEnds(*p.body, p.body->findEdge(id), ends);
        EdgeEndInfo info;
        info.start = Pt3D(ends.start.x, ends.start.y, ends.start.z);
        info.end = Pt3D(ends.end.x, ends.end.y, ends.end.z);
        records[id] = info;
        raw.push_back(id);
    }
    if (!bench::Agree(state, soltool_OrderLoop(raw, records) == FullSearchOrder(raw, records),
                      "the loop orders differ"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(soltool_OrderLoop(raw, records)); }); },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(FullSearchOrder(raw, records)); }); });
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / n, t.reference / n);
}

// ---- the typed change of a chain of features ----

using Feature = bench::BlendFeatureEntity;
using bench::Near;
using bench::VolumeOf;

constexpr int kChain = 50;

tvk::Point3 HoleCentre(int i) {
    return {10.0 * (i % 10 + 0.5), 10.0 * (i / 10 + 0.5), 10.0};
}

// A 100 x 50 x 10 plate with 10 x 5 through holes of radius 2.5.
tvk::BodyPtr DrilledPlate() {
    const tvk::BodyPtr plate = tvk::makeBlock(tvk::Frame{{50, 25, 5}}, 100, 50, 10).body;
    std::vector<tvk::BodyPtr> holes;
    std::vector<const tvk::Body*> tools;
    for (int i = 0; i < kChain; ++i) {
        const tvk::Point3 c = HoleCentre(i);
        holes.push_back(tvk::makeCylinderCone({c.x, c.y, -1}, {c.x, c.y, 11}, 2.5, 2.5, 2.5, {1, 0, 0}).body);
        tools.push_back(holes.back().get());
    }
    return tvk::booleanOp(tvk::BooleanKind::subtract, *plate, tools).body;
}

// The top circle edge of hole i in a shape.
TopoDS_Edge HoleEdge(const TopoDS_Shape& shape, int i) {
    const tvk::Point3 c = HoleCentre(i);
    for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        BRepAdaptor_Curve curve(e);
        if (curve.GetType() != GeomAbs_Circle)
            continue;
        const gp_Pnt p = curve.Circle().Location();
        if (std::fabs(p.X() - c.x) < 1e-6 && std::fabs(p.Y() - c.y) < 1e-6 && std::fabs(p.Z() - c.z) < 1e-6)
            return e;
    }
    return {};
}

void TypedChain50(benchmark::State& state) {
    auto input = std::make_unique<Feature>();
    GEI_ReplaceBody(input.get(), KernelObject::OfBody(DrilledPlate()), true);
    const tvk::BodyPtr plate = GEI_GetBody(input.get()).body;
    std::vector<std::unique_ptr<Feature>> chain;
    EntData* previous = input.get();
    for (int i = 0; i < kChain; ++i) {
        auto f = std::make_unique<Feature>(i % 2 == 0 ? GEI_EDGE_BLEND : GEI_CHAMFER_KINDS);
        BlendRecord r;
        for (int e = 0; e < plate->edgeCount(); ++e)
            if (tvk::edgeAt(*plate, e).IsSame(HoleEdge(tvk::shapeOf(*plate), i))) {
                r.key = plate->edgeId(e);
                const std::vector<int> faces = plate->edgeFaces(e);
                r.face1Id = plate->faceId(faces.at(0));
                r.face2Id = plate->faceId(faces.at(1));
            }
        r.value1 = 0.5;
        f->records.push_back(r);
        f->d1 = 0.5;
        link_Add(previous, f.get(), LINK_SOLID_FILLET, 0, 0);
        previous = f.get();
        chain.push_back(std::move(f));
    }
    // The typed value goes into the first feature; it and every feature after it build again.
    auto ours = [&] {
        chain[0]->records[0].value1 = chain[0]->d1 = 0.6;
        for (auto& f : chain)
            if (GEI_BuildBlendFeature(f.get()) != 1)
                return false;
        return true;
    };
    auto reference = [&] {
        TopoDS_Shape shape = tvk::shapeOf(*plate);
        for (int i = 0; i < kChain; ++i) {
            const double value = i == 0 ? 0.6 : 0.5;
            if (i % 2 == 0) {
                BRepFilletAPI_MakeFillet fillet(shape);
                fillet.Add(value, HoleEdge(shape, i));
                fillet.Build();
                shape = fillet.Shape();
            } else {
                BRepFilletAPI_MakeChamfer chamfer(shape);
                chamfer.Add(value, HoleEdge(shape, i));
                chamfer.Build();
                shape = chamfer.Shape();
            }
        }
        return shape;
    };
    double oursVolume = -1;
    const bool built = ours() && tvk::volume(*GEI_GetBody(chain.back().get()).body, oursVolume);
    const double refVolume = VolumeOf(reference());
    if (!bench::Agree(state, built && std::fabs(oursVolume - refVolume) <= 1e-6 * refVolume, "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { ours(); }); },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(reference()); }); });
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / n, t.reference / n);
}

}  // namespace

BENCHMARK(TypedChain50)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(OrientLoop)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(OrderVsFullSearch)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char** argv) {
    tvk::startSession();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
