// The blend and chamfer builders against raw OpenCASCADE on the same edges, in one run, each
// pair timed in turn in one loop (ours / ref in the "ratio" counter):
//   EdgeBlend/Block12      GEI_BuildEdgeBlend of the 12 edges of a block (the whole builder:
//                          records found again by id, the kernel fillet with its history, the
//                          result check, the hand-over with ids) against one
//                          BRepFilletAPI_MakeFillet of the same edges
//   EdgeBlend/Chain48      one record grown to its 48-edge tangent chain (the top of a 24-sided
//                          prism with rounded sides) against MakeFillet of one edge of it, which
//                          follows the chain itself
//   EdgeBlend/Plate100     the 100 top edges of a plate drilled with 10 x 10 holes
//   Chamfer/Block12, Chamfer/Plate100
//                          GEI_BuildChamfer (equal distances) against BRepFilletAPI_MakeChamfer
//   ResolveRecords         1,000 records (half of them with their edge id gone, found by their
//                          two faces) resolved on a body of about 10,000 edges; its time alone,
//                          under the 5 ms budget
#include <benchmark/benchmark.h>

#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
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
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/facet_body.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace {

constexpr double kPi = std::numbers::pi;

using Feature = bench::BlendFeatureEntity;
using bench::Near;
using bench::VolumeOf;

// ---- fixtures ----------------------------------------------------------------------------

tvk::BodyPtr Block() {
    return tvk::makeBlock(tvk::Frame{{20, 15, 10}}, 40, 30, 20).body;
}

// A 24-sided prism whose side edges are rounded: its top is a tangent chain of 48 edges.
tvk::BodyPtr RoundedPrism() {
    std::vector<tvk::Point3> ring;
    for (int i = 0; i < 24; ++i)
        ring.push_back({20 * std::cos(2 * kPi * i / 24), 20 * std::sin(2 * kPi * i / 24), 0});
    ring.push_back(ring.front());
    const tvk::BodyPtr wire = tvk::geom::makePolylineWire(ring, true).body;
    const tvk::BodyPtr face = tvk::geom::coverPlanarWire(*wire, {0, 0, 1}).body;
    const tvk::BodyPtr prism = tvk::sweepFaceAlongVector(*face, 0, {0, 0, 10}, 0).body;
    std::vector<int> sides;
    for (int e = 0; e < prism->edgeCount(); ++e) {
        const std::array<int, 2> v = prism->edgeVertices(e);
        const tvk::Point3 a = prism->vertexPoint(v[0]), b = prism->vertexPoint(v[1]);
        if (std::abs(a.x - b.x) + std::abs(a.y - b.y) < 1e-9)
            sides.push_back(e);
    }
    return tvk::filletEdges(*prism, sides, 1.5).body;
}

// A 100 x 100 x 10 plate with 10 x 10 through holes.
tvk::BodyPtr DrilledPlate() {
    const tvk::BodyPtr plate = tvk::makeBlock(tvk::Frame{{50, 50, 5}}, 100, 100, 10).body;
    std::vector<tvk::BodyPtr> holes;
    std::vector<const tvk::Body*> tools;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            const double x = 10 * (i + 0.5), y = 10 * (j + 0.5);
            holes.push_back(tvk::makeCylinderCone({x, y, -1}, {x, y, 11}, 2.5, 2.5, 2.5, {1, 0, 0}).body);
            tools.push_back(holes.back().get());
        }
    }
    return tvk::booleanOp(tvk::BooleanKind::subtract, *plate, tools).body;
}

// The edges of the body whose vertices all lie at height z (a closed edge: its one vertex).
std::vector<int> EdgesAtHeight(const tvk::Body& body, double z, bool closedOnly) {
    std::vector<int> out;
    for (int e = 0; e < body.edgeCount(); ++e) {
        const std::array<int, 2> v = body.edgeVertices(e);
        if (closedOnly && v[0] != v[1])
            continue;
        if (std::abs(body.vertexPoint(v[0]).z - z) < 1e-9 && std::abs(body.vertexPoint(v[1]).z - z) < 1e-9)
            out.push_back(e);
    }
    return out;
}

BlendRecord RecordOf(const tvk::Body& body, int edge, double value, int16_t chain = 0) {
    BlendRecord r;
    r.key = body.edgeId(edge);
    const std::vector<int> faces = body.edgeFaces(edge);
    r.face1Id = body.faceId(faces.at(0));
    r.face2Id = body.faceId(faces.at(1));
    r.value1 = value;
    r.chain = chain;
    return r;
}

// The input entity and a feature linked to it with one record per edge.
struct Setup {
    std::unique_ptr<Feature> input;
    std::unique_ptr<Feature> feature;
};

Setup Make(const tvk::BodyPtr& body, uint8_t subtype, const std::vector<int>& edges, double value,
           int16_t chain = 0) {
    Setup s{bench::Holding<Feature>(body), std::make_unique<Feature>(subtype)};
    const tvk::Body& b = *GEI_GetBody(s.input.get()).body;
    for (int e : edges)
        s.feature->records.push_back(RecordOf(b, e, value, chain));
    link_Add(s.input.get(), s.feature.get(), LINK_SOLID_FILLET, 0, 0);
    return s;
}

// ---- rounds and chamfers ---------------------------------------------------------------------

enum class Kind { fillet, chamfer };

void Run(benchmark::State& state, Kind kind, const tvk::BodyPtr& body, const std::vector<int>& edges,
         double value, int16_t chain) {
    Setup s = Make(body, kind == Kind::fillet ? GEI_EDGE_BLEND : GEI_CHAMFER_KINDS, edges, value, chain);
    const tvk::Body& in = *GEI_GetBody(s.input.get()).body;
    const TopoDS_Shape& shape = tvk::shapeOf(in);
    auto reference = [&] {
        if (kind == Kind::fillet) {
            BRepFilletAPI_MakeFillet fillet(shape);
            for (int e : edges)
                fillet.Add(value, tvk::edgeAt(in, e));
            fillet.Build();
            return fillet.Shape();
        }
        BRepFilletAPI_MakeChamfer chamfer(shape);
        for (int e : edges)
            chamfer.Add(value, tvk::edgeAt(in, e));
        chamfer.Build();
        return chamfer.Shape();
    };
    auto ours = [&](Feature* f) {
        return kind == Kind::fillet ? GEI_BuildEdgeBlend(f) : GEI_BuildChamfer(f);
    };
    if (!bench::Agree(state,
                      ours(s.feature.get()) == 1 && Near(VolumeOf(s.feature.get()), VolumeOf(reference())),
                      "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { ours(s.feature.get()); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}

void EdgeBlendBlock12(benchmark::State& state) {
    const tvk::BodyPtr b = Block();
    std::vector<int> all(b->edgeCount());
    for (int e = 0; e < b->edgeCount(); ++e)
        all[e] = e;
    Run(state, Kind::fillet, b, all, 2.0, 0);
}
BENCHMARK(EdgeBlendBlock12)->Name("EdgeBlend/Block12")->Iterations(20)->Unit(benchmark::kMillisecond);

void EdgeBlendChain48(benchmark::State& state) {
    const tvk::BodyPtr b = RoundedPrism();
    const std::vector<int> top = EdgesAtHeight(*b, 10, false);
    if (top.size() != 48) {
        state.SkipWithError(
            ("the prism's top is not a chain of 48 edges: " + std::to_string(top.size())).c_str());
        return;
    }
    Run(state, Kind::fillet, b, {top.front()}, 0.5, 1);
}
BENCHMARK(EdgeBlendChain48)->Name("EdgeBlend/Chain48")->Iterations(10)->Unit(benchmark::kMillisecond);

void EdgeBlendPlate100(benchmark::State& state) {
    const tvk::BodyPtr b = DrilledPlate();
    Run(state, Kind::fillet, b, EdgesAtHeight(*b, 10, true), 0.5, 0);
}
BENCHMARK(EdgeBlendPlate100)->Name("EdgeBlend/Plate100")->Iterations(5)->Unit(benchmark::kMillisecond);

void ChamferBlock12(benchmark::State& state) {
    const tvk::BodyPtr b = Block();
    std::vector<int> all(b->edgeCount());
    for (int e = 0; e < b->edgeCount(); ++e)
        all[e] = e;
    Run(state, Kind::chamfer, b, all, 2.0, 0);
}
BENCHMARK(ChamferBlock12)->Name("Chamfer/Block12")->Iterations(20)->Unit(benchmark::kMillisecond);

void ChamferPlate100(benchmark::State& state) {
    const tvk::BodyPtr b = DrilledPlate();
    Run(state, Kind::chamfer, b, EdgesAtHeight(*b, 10, true), 0.5, 0);
}
BENCHMARK(ChamferPlate100)->Name("Chamfer/Plate100")->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- records -------------------------------------------------------------------------------

// A closed triangle mesh of a sphere, sewn into a solid of planar faces: about 10,000 edges.
tvk::BodyPtr FacetedSphere() {
    const int lon = 100, lat = 35;
    std::vector<tvk::Point3> points{{0, 0, 10}, {0, 0, -10}};
    for (int i = 1; i < lat; ++i) {
        const double t = kPi * i / lat;
        for (int j = 0; j < lon; ++j) {
            const double p = 2 * kPi * j / lon;
            points.push_back(
                {10 * std::sin(t) * std::cos(p), 10 * std::sin(t) * std::sin(p), 10 * std::cos(t)});
        }
    }
    auto at = [&](int i, int j) { return 2 + (i - 1) * lon + (j % lon); };
    std::vector<std::array<int32_t, 3>> triangles;
    for (int j = 0; j < lon; ++j) {
        triangles.push_back({0, at(1, j), at(1, j + 1)});
        triangles.push_back({1, at(lat - 1, j + 1), at(lat - 1, j)});
    }
    for (int i = 1; i + 1 < lat; ++i) {
        for (int j = 0; j < lon; ++j) {
            triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return tvk::sewTriangles(points, triangles).body;
}

void ResolveRecords(benchmark::State& state) {
    auto input = bench::Holding<Feature>(FacetedSphere());
    const tvk::Body& body = *GEI_GetBody(input.get()).body;
    Feature feature(GEI_EDGE_BLEND);
    const int step = body.edgeCount() / 1000;
    for (int k = 0; k < 1000; ++k) {
        BlendRecord r = RecordOf(body, k * step, 0.1);
        if (k % 2 == 1)
            r.key += 10000000;  // gone: found by its faces
        feature.records.push_back(r);
    }
    EdgeSet edges;
    double radius = 0;
    GEI_CollectBlendEdges(&feature, body, &edges, &radius);
    if (!bench::Agree(state, edges.size() == 1000, "records found: " + std::to_string(edges.size())))
        return;
    double total = 0;
    for (auto _ : state) {
        total += bench::TimeOf([&] {
            EdgeSet out;
            GEI_CollectBlendEdges(&feature, body, &out, &radius);
            benchmark::DoNotOptimize(out.data());
        });
    }
    state.counters["edges"] = body.edgeCount();
    state.counters["ours_ms"] = 1000.0 * total / state.iterations();
    state.counters["budget_ms"] = 5.0;
}
BENCHMARK(ResolveRecords)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    tvk::startSession();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
