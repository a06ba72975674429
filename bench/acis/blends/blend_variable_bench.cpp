// Variable-radius and fixed-width blends against raw OpenCASCADE on the same edges, in one
// run, each pair timed in turn in one loop (ours / ref in the "ratio" counter). Ours is the
// whole builder: the copy of the input's body, every record found again by its edge id,
// the kernel's fillet with its radius law, the history and the hand-over with ids.
//   TwoEndsUprights    GEI_BlendTwoEnds on the 4 upright edges of a block, radius 0.5 to 1,
//                      against BRepFilletAPI_MakeFillet::Add(R1, R2, E) on the same edges
//   FixedWidthBlock    GEI_BlendFixedWidth on all 12 edges of a block (corners filled by the
//                      kernel) against BRepFilletAPI_MakeFillet::Add(w / sqrt 2, E)
//   HoldlinePlate      GEI_BlendToHoldline on a 506-face plate (a 40 x 40 x 4 block whose top
//                      carries a 10 x 10 grid of square pockets): one top edge rounded so that
//                      the round passes through a straight holdline on the top face running
//                      from 0.3 to 0.5 inside that edge (target: under 200 ms), against
//                      BRepFilletAPI_MakeFillet on the same edge with the same 21 stations
#include <benchmark/benchmark.h>

#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/feature_entity.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/blends/variable.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"

namespace {

using Feature = bench::BlendFeatureEntity;
using bench::Near;
using bench::VolumeOf;

// The block and the edges to round: the upright ones (along z) or all.
struct Setup {
    Feature input;
    std::vector<int> edges;
};

std::unique_ptr<Setup> Block(bool uprightOnly) {
    auto s = std::make_unique<Setup>();
    GEI_ReplaceBody(&s->input, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 10, 10, 10).body), true);
    const tvk::BodyPtr body = GEI_GetBody(&s->input).body;
    for (int e = 0; e < body->edgeCount(); ++e) {
        const auto v = body->edgeVertices(e);
        const bool upright = std::abs(body->vertexPoint(v[0]).z - body->vertexPoint(v[1]).z) > 1;
        if (upright || !uprightOnly)
            s->edges.push_back(e);
    }
    return s;
}

template <typename Ours, typename Reference>
void Run(benchmark::State& state, Ours ours, Reference reference) {
    Feature result;
    if (!bench::Agree(state, ours(result) && Near(VolumeOf(&result), VolumeOf(reference())), "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            Feature out;
            return bench::TimeOf([&] { ours(out); });
        },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}

void TwoEndsUprights(benchmark::State& state) {
    auto setup = Block(true);
    const tvk::BodyPtr body = GEI_GetBody(&setup->input).body;
    Feature feature;
    feature.s1 = 4;
    for (int e : setup->edges) {
        BlendRecord r;
        r.key = body->edgeId(e);
        r.value1 = 0.5;
        r.value2 = 1.0;
        feature.records.push_back(r);
    }
    auto ours = [&](Feature& out) {
        tvk::BodyPtr work;
        if (!GEI_CopyBody(&setup->input, &work))
            return false;
        const tvk::Outcome o = GEI_BlendTwoEnds(&feature, &work);
        return o && GEI_HandOver(&out, work) == 1;
    };
    auto reference = [&] {
        BRepFilletAPI_MakeFillet fillet(tvk::shapeOf(*body));
        for (int e : setup->edges)
            fillet.Add(0.5, 1.0, tvk::edgeAt(*body, e));
        fillet.Build();
        return fillet.Shape();
    };
    Run(state, ours, reference);
}
BENCHMARK(TwoEndsUprights)->Iterations(5)->Unit(benchmark::kMillisecond);

void FixedWidthBlock(benchmark::State& state) {
    const double width = 1.0;
    auto setup = Block(false);
    const tvk::BodyPtr body = GEI_GetBody(&setup->input).body;
    Feature feature;
    for (int e : setup->edges) {
        BlendRecord r;
        r.key = body->edgeId(e);
        r.value1 = width;
        feature.records.push_back(r);
    }
    auto ours = [&](Feature& out) {
        tvk::BodyPtr work;
        if (!GEI_CopyBody(&setup->input, &work))
            return false;
        const tvk::Outcome o = GEI_BlendFixedWidth(&feature, &work, 0);
        return o && GEI_HandOver(&out, work) == 1;
    };
    auto reference = [&] {
        BRepFilletAPI_MakeFillet fillet(tvk::shapeOf(*body));
        for (int e : setup->edges)
            fillet.Add(width / std::sqrt(2.0), tvk::edgeAt(*body, e));
        fillet.Build();
        return fillet.Shape();
    };
    Run(state, ours, reference);
}
BENCHMARK(FixedWidthBlock)->Iterations(5)->Unit(benchmark::kMillisecond);

// A 40 x 40 x 4 plate about the origin whose top carries a 10 x 10 grid of 2 x 2 x 1 pockets,
// kept 7 away from the top edge along x at y = 20 (the edge rounded): 6 + 100 x 5 faces.
std::unique_ptr<Setup> PocketedPlate() {
    auto s = std::make_unique<Setup>();
    const tvk::OpResult plate = tvk::makeBlock(tvk::Frame{}, 40, 40, 4);
    std::vector<tvk::OpResult> pockets;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j)
            pockets.push_back(tvk::makeBlock(tvk::Frame{{-13.5 + 3.0 * i, -15.0 + 3.0 * j, 2.0}}, 2, 2, 2));
    }
    std::vector<const tvk::Body*> tools;
    for (const tvk::OpResult& p : pockets)
        tools.push_back(p.body.get());
    const tvk::OpResult cut = tvk::booleanOp(tvk::BooleanKind::subtract, *plate.body, tools);
    if (!cut.ok())
        return s;
    GEI_ReplaceBody(&s->input, KernelObject::OfBody(cut.body), true);
    const tvk::BodyPtr body = GEI_GetBody(&s->input).body;
    for (int e = 0; e < body->edgeCount(); ++e) {
        const auto v = body->edgeVertices(e);
        const tvk::Point3 a = body->vertexPoint(v[0]), b = body->vertexPoint(v[1]);
        if (std::abs(a.y - 20) < 1e-9 && std::abs(b.y - 20) < 1e-9 && std::abs(a.z - 2) < 1e-9 &&
            std::abs(b.z - 2) < 1e-9)
            s->edges.push_back(e);
    }
    return s;
}

void HoldlinePlate(benchmark::State& state) {
    auto setup = PocketedPlate();
    if (!bench::Agree(state, setup->edges.size() == 1, "the plate or its top edge could not be made"))
        return;
    const tvk::BodyPtr body = GEI_GetBody(&setup->input).body;
    const int edge = setup->edges.front();
    state.counters["faces"] = body->faceCount();
    // The holdline's distance inside the rounded edge at x: 0.3 at x = -20, 0.5 at x = 20.
    // On this right-angled edge the round's radius at a section is that distance.
    const auto inset = [](double x) { return 0.4 + 0.1 * x / 20.0; };
    const Pt3D ends[2] = {{-21, 20 - inset(-21), 2}, {21, 20 - inset(21), 2}};
    LineClass holdline(ends, 2);
    Feature feature;
    BlendRecord record;
    record.key = body->edgeId(edge);
    record.value1 = 0.4;
    feature.records.push_back(record);

    auto ours = [&](Feature& out) {
        tvk::BodyPtr work;
        if (!GEI_CopyBody(&setup->input, &work))
            return false;
        const tvk::Outcome o = GEI_BlendToHoldline(&feature, &holdline, &setup->input, &work, 1);
        return o && GEI_HandOver(&out, work) == 1;
    };
    auto reference = [&] {
        const TopoDS_Edge& e = tvk::edgeAt(*body, edge);
        BRepFilletAPI_MakeFillet fillet(tvk::shapeOf(*body));
        fillet.Add(e);
        // The stations at every twentieth of the edge, placed along the fillet's spine.
        const double x0 = BRep_Tool::Pnt(fillet.FirstVertex(1)).X();
        const double x1 = BRep_Tool::Pnt(fillet.LastVertex(1)).X();
        std::vector<gp_Pnt2d> law;
        for (int k = 0; k <= 20; ++k) {
            const double x = -20.0 + 2.0 * k;
            law.emplace_back((x - x0) / (x1 - x0), inset(x));
        }
        std::sort(law.begin(), law.end(), [](const gp_Pnt2d& a, const gp_Pnt2d& b) { return a.X() < b.X(); });
        TColgp_Array1OfPnt2d array(1, static_cast<int>(law.size()));
        for (size_t i = 0; i < law.size(); ++i)
            array.SetValue(static_cast<int>(i) + 1, law[i]);
        fillet.SetRadius(array, 1, 1);
        fillet.Build();
        return fillet.Shape();
    };
    Run(state, ours, reference);
}
BENCHMARK(HoldlinePlate)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
