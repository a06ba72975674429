// Curves on bodies against raw OpenCASCADE on the same shapes, in one run, each pair timed
// in turn in one loop (ours / ref in the "ratio" counter):
//   SplitByTools      GEI_SplitByTools of a 200-face prism by 50 lines lying on its top (the
//                     samples that find them on the body, their wires, one imprint with its
//                     history and check, one sheet per face with fresh ids) against one
//                     BRepAlgoAPI_Splitter of the prism by the same 50 edges; target 1.3
//   IntersectEntities GEI_IntersectEntities of two 1,000-face prisms crossing each other (the
//                     section with the face of each curve, the program curves tagged with
//                     their face ids) against one BRepAlgoAPI_Section of the two; target 1.2
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/feature_entity.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/aciscrv_analytic.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/acis/acisimprint.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "platform/kernel/body_occt.h"
#include "platform/kernel/primitives.h"

namespace {

using Feature = bench::FeatureEntity;

// A prism of `sides` sides (sides + 2 faces) of radius 50 and height 10 from z = z0,
// its outline turned by `turn` and moved along x by `shift`.
tvk::BodyPtr Prism(int sides, double z0, double shift, double turn) {
    std::vector<tvk::Point3> outline;
    for (int i = 0; i < sides; ++i) {
        const double a = turn + 2 * std::numbers::pi * i / sides;
        outline.push_back({shift + 50 * std::cos(a), 50 * std::sin(a), z0});
    }
    return tvk::makeSlab(outline, {0, 0, 10}, 0.0).body;
}

// Where the line x = const meets the upper sides of the unturned prism's outline.
double ChordHalf(int sides, double x) {
    for (int i = 0; i < sides; ++i) {
        const double a0 = 2 * std::numbers::pi * i / sides, a1 = 2 * std::numbers::pi * (i + 1) / sides;
        const double x0 = 50 * std::cos(a0), y0 = 50 * std::sin(a0), x1 = 50 * std::cos(a1),
                     y1 = 50 * std::sin(a1);
        if (y0 >= 0 && y1 >= 0 && (x - x0) * (x - x1) <= 0 && x0 != x1)
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    }
    return 0;
}

int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
    int n = 0;
    for (TopExp_Explorer e(shape, kind); e.More(); e.Next())
        ++n;
    return n;
}

void Hold(EntData* e, const tvk::BodyPtr& body) {
    GEI_ReplaceBody(e, KernelObject::OfBody(body), true);
}

void SplitByTools(benchmark::State& state) {
    acis_RegisterAnalyticCurves();
    const int lines = static_cast<int>(state.range(0));
    Feature prism;
    Hold(&prism, Prism(198, 0, 0, 0));
    std::vector<std::unique_ptr<LineClass>> owned;
    std::vector<EntData*> tools;
    TopTools_ListOfShape args, edges;
    args.Append(tvk::shapeOf(*GEI_GetBody(&prism).body));
    for (int i = 0; i < lines; ++i) {
        // A chord of the top from side to side, so that it divides the top.
        const double x = -24.5 + i;
        const double y = ChordHalf(198, x);
        const Pt3D a(x, -y, 10), b(x, y, 10);
        owned.push_back(std::make_unique<LineClass>(&a, &b));
        tools.push_back(owned.back().get());
        edges.Append(BRepBuilderAPI_MakeEdge(gp_Pnt(x, -y, 10), gp_Pnt(x, y, 10)).Edge());
    }
    auto reference = [&] {
        BRepAlgoAPI_Splitter splitter;
        splitter.SetArguments(args);
        splitter.SetTools(edges);
        splitter.SetRunParallel(Standard_False);
        splitter.Build();
        return splitter.Shape();
    };
    std::vector<tvk::BodyPtr> sheets;
    const int faces = Count(reference(), TopAbs_FACE);
    if (!bench::Agree(
            state, GEI_SplitByTools(&prism, tools, &sheets) == 1 && static_cast<int>(sheets.size()) == faces,
            "one sheet per face of the split"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            std::vector<tvk::BodyPtr> out;
            return bench::TimeOf([&] { GEI_SplitByTools(&prism, tools, &out); });
        },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["faces"] = faces;
    acis_UnregisterAnalyticCurves();
}
BENCHMARK(SplitByTools)->Arg(50)->Unit(benchmark::kMillisecond);

void IntersectEntities(benchmark::State& state) {
    acis_RegisterAnalyticCurves();
    const int sides = static_cast<int>(state.range(0)) - 2;
    Feature a, b;
    Hold(&a, Prism(sides, 0, 0, 0));
    Hold(&b, Prism(sides, 5, 20, 0.001));
    const TopoDS_Shape sa = tvk::shapeOf(*GEI_GetBody(&a).body), sb = tvk::shapeOf(*GEI_GetBody(&b).body);
    auto reference = [&] {
        BRepAlgoAPI_Section section(sa, sb, Standard_False);
        section.ComputePCurveOn1(Standard_True);
        section.Approximation(Standard_True);
        section.SetRunParallel(Standard_False);
        section.Build();
        return section.Shape();
    };
    auto ours = [&](kelList* out) { return GEI_IntersectEntities(&a, &b, out); };
    auto drop = [](kelList* list) {
        for (int32_t i = 0; i < list->GetCount(); ++i)
            delete static_cast<EntData*>(list->GetAt(i));
        list->RemoveAll();
    };
    kelList first;
    const int edges = Count(reference(), TopAbs_EDGE);
    const int made = ours(&first);
    drop(&first);
    if (!bench::Agree(state, made > 0 && made == edges, "one curve per section edge"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            kelList out;
            const double s = bench::TimeOf([&] { ours(&out); });
            drop(&out);
            return s;
        },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["curves"] = made;
    acis_UnregisterAnalyticCurves();
}
BENCHMARK(IntersectEntities)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
