// The dimension tools' pick resolution on a large solid.
//
//   ResolveOnSolid   the smart tool's resolution of a pick on a solid of
//                    about 5,000 edges (a compound of 440 boxes of 12 edges
//                    each, as an imported body): dimtool_ResolvePick with the
//                    snap on the solid and no curve, which finds the point
//                    entities on the solid and then the edge through the
//                    point (dimtool_EdgeCurveAt); against
//                    BRepExtrema_DistShapeShape from a vertex at the point to
//                    the compound of the solid's edges. The point lies on the
//                    middle of an edge near the end of the edge list. Targets:
//                    "ours_ms" under 2 ms, "ratio" at most 0.1 (ten times
//                    faster).
// Before timing, both must find an edge at distance 0 through the point.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <QApplication>
#include <memory>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/dimensions/dimtool_smart.h"
#include "platform/kernel/body_occt.h"

namespace {

constexpr int kBoxes = 440;

TopoDS_Shape Boxes() {
    BRep_Builder b;
    TopoDS_Compound c;
    b.MakeCompound(c);
    for (int i = 0; i < kBoxes; ++i)
        b.Add(c, BRepPrimAPI_MakeBox(gp_Pnt(4.0 * (i % 20), 4.0 * (i / 20), 0.0), 2.0, 2.0, 2.0).Shape());
    return c;
}

struct Scene {
    TopoDS_Shape shape;
    TopoDS_Compound edges;
    std::unique_ptr<SolidClass> solid;
    EntListClass model;
    SCData snap;
    Pt3D point;
    int edgeCount = 0;
};

Scene& TheScene() {
    static Scene s;
    if (s.solid)
        return s;
    s.shape = Boxes();
    BRep_Builder b;
    b.MakeCompound(s.edges);
    for (TopExp_Explorer e(s.shape, TopAbs_EDGE); e.More(); e.Next())
        b.Add(s.edges, e.Current());
    s.solid = std::make_unique<SolidClass>();
    s.solid->SetSubType(solidsub::plain);
    GEI_ReplaceBody(s.solid.get(), KernelObject::OfBody(tvk::makeBody(s.shape)), true);
    s.solid->RefreshSubEntityIds(false);
    s.solid->data.BuildState = 1;
    s.solid->ComputeExtents(17);
    s.solid->TessellateCurves(0);
    s.edgeCount = static_cast<int>(s.solid->EdgeCurves().size());
    // The middle of an edge near the end of the list.
    if (s.edgeCount > 10) {
        CurveClass* target = s.solid->EdgeCurves()[static_cast<size_t>(s.edgeCount - 7)].get();
        target->Evaluate(0, 0.5, &s.point, nullptr);
    }
    return s;
}

void BM_ResolveOnSolid(benchmark::State& state) {
    Scene& s = TheScene();
    EntListClass* savedModel = ModelList;
    SCData* savedSnap = gSCData;
    ModelList = &s.model;
    gSCData = &s.snap;
    s.model.Append(s.solid.get());
    s.snap.snapEntity = s.solid.get();
    s.snap.snapCurve = nullptr;
    s.snap.snap.point = s.point;
    const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(gp_Pnt(s.point.x, s.point.y, s.point.z));

    EntData *entity = nullptr, *curve = nullptr;
    Pt3D at;
    auto ours = [&] {
        return bench::TimeOf([&] { dimtool_ResolvePick(&entity, &curve, &at); });
    };
    double distance = -1.0;
    auto reference = [&] {
        return bench::TimeOf([&] {
            BRepExtrema_DistShapeShape d(vertex, s.edges);
            distance = d.IsDone() ? d.Value() : -1.0;
        });
    };
    ours();
    reference();
    Pt3D foot;
    const bool found = curve != nullptr && dynamic_cast<CurveClass*>(curve) != nullptr &&
                       dynamic_cast<CurveClass*>(curve)->ClosestPoint(0, s.point, &foot, nullptr, nullptr) &&
                       Pt3D_Distance(foot, s.point) < 1e-6;
    if (bench::Agree(state, found && distance >= 0.0 && distance < 1e-6 && s.edgeCount >= 5000,
                     "an edge through the point (ours found " + std::to_string(found) + ", reference " +
                         std::to_string(distance) + ", edges " + std::to_string(s.edgeCount) + ")")) {
        const bench::Totals t = bench::Interleaved(state, ours, reference);
        const double n = static_cast<double>(state.iterations());
        bench::ReportRatio(state, t.ours / n, t.reference / n);
        state.counters["edges"] = s.edgeCount;
    }
    s.model.Reset();
    ModelList = savedModel;
    gSCData = savedSnap;
}
BENCHMARK(BM_ResolveOnSolid)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    AppSettings::CreateGlobals();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheScene().solid.reset();
    return 0;
}
