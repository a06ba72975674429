// Curves on bodies against raw OpenCASCADE on the same shapes, in one run, each pair timed
// in turn in one loop (ours / ref in the "ratio" counter):
//   SplitByTools      GEI_SplitByTools of a 200-face prism by 50 lines lying on its top (the
//                     samples that find them on the body, their wires, one imprint with its
//                     history and check, one sheet per face with fresh ids) against one
//                     BRepAlgoAPI_Splitter of the prism by the same 50 edges; target 1.3
//   IntersectEntities GEI_IntersectEntities of two 1,000-face prisms crossing each other (the
//                     section with the face of each curve, the program curves tagged with
//                     their face ids) against one BRepAlgoAPI_Section of the two; target 1.2
//   ExplodeToSurfaces GEI_ExplodeToSurfaces of a 2,000-face prism into free surfaces in one
//                     undo command (the surfaces made, numbered, listed and drawn once);
//                     target under 2 s, no reference
//   SplineFaceArrays  GEI_MakeSplineFaceFromArrays of a 100 x 100 cubic net (the checks, the
//                     face made of the net where it lies, given to its entity) against
//                     Geom_BSplineSurface and BRepBuilderAPI_MakeFace on the same arrays; target 1.2
//   FitSplineFace     GEI_FitSplineFace through a 40 x 40 grid against
//                     GeomAPI_PointsToBSplineSurface on the same points; target 1.1
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/feature_entity.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/imprint.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/surfaces/asurf_explode.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/features/primitives.h"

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

void ExplodeToSurfaces(benchmark::State& state) {
    const int faces = static_cast<int>(state.range(0));
    Feature prism;
    Hold(&prism, Prism(faces - 2, 0, 0, 0));
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    ModelList = &model;
    UndoList history;
    undo_SetCurrent(&history);
    int made = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        seconds += bench::TimeOf([&] { GEI_ExplodeToSurfaces(&prism, 0); });
        state.PauseTiming();
        made = model.Count();
        history.Clear();
        model.Clear(1);
        state.ResumeTiming();
    }
    undo_SetCurrent(nullptr);
    ModelList = saved;
    if (!bench::Agree(state, made == faces, "one surface per face"))
        return;
    state.counters["ours_ms"] = 1000.0 * seconds / state.iterations();
    state.counters["surfaces"] = made;
}
BENCHMARK(ExplodeToSurfaces)->Arg(2000)->Iterations(2)->Unit(benchmark::kMillisecond);

// A clamped cubic knot vector of n points with uniform inner knots, in full.
std::vector<double> Knots(int n) {
    std::vector<double> k(4, 0.0);
    for (int i = 1; i < n - 3; ++i)
        k.push_back(static_cast<double>(i) / (n - 3));
    k.insert(k.end(), 4, 1.0);
    return k;
}

void SplineFaceArrays(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> knots = Knots(n);
    std::vector<Pt3D> points;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            points.emplace_back(i, j, 0.01 * std::sin(0.3 * i) * std::cos(0.2 * j));
    std::vector<double> weights(points.size(), 1.0);
    Feature target(ENT_ASURF);
    auto ours = [&] {
        std::vector<double> ku = knots, kv = knots;
        return GEI_MakeSplineFaceFromArrays(3, 0, n, static_cast<int32_t>(ku.size()), ku.data(), 3, 0, n,
                                            static_cast<int32_t>(kv.size()), kv.data(), points.data(),
                                            weights.data(), &target, 0);
    };
    auto reference = [&] {
        TColgp_Array2OfPnt poles(1, n, 1, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const Pt3D& p = points[static_cast<size_t>(i) * n + j];
                poles.SetValue(i + 1, j + 1, gp_Pnt(p.x, p.y, p.z));
            }
        const int distinct = n - 2;
        TColStd_Array1OfReal k(1, distinct);
        TColStd_Array1OfInteger m(1, distinct);
        for (int i = 0; i < distinct; ++i) {
            k.SetValue(i + 1, static_cast<double>(i) / (distinct - 1));
            m.SetValue(i + 1, i == 0 || i == distinct - 1 ? 4 : 1);
        }
        Handle(Geom_BSplineSurface) surface = new Geom_BSplineSurface(poles, k, k, m, m, 3, 3);
        return BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
    };
    if (!bench::Agree(state, ours() == 1 && !reference().IsNull(), "a face each"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { ours(); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(SplineFaceArrays)->Arg(100)->Unit(benchmark::kMillisecond);

void FitSplineFace(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Pt3D> grid;
    TColgp_Array2OfPnt points(1, n, 1, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            grid.emplace_back(i, j, std::sin(0.2 * i) * std::cos(0.15 * j));
            points.SetValue(i + 1, j + 1, gp_Pnt(grid.back().x, grid.back().y, grid.back().z));
        }
    Feature target(ENT_ASURF);
    auto reference = [&] {
        GeomAPI_PointsToBSplineSurface fit;
        fit.Interpolate(points);
        return BRepBuilderAPI_MakeFace(fit.Surface(), 1e-7).Face();
    };
    if (!bench::Agree(state, GEI_FitSplineFace(n, n, 0.0, grid.data(), &target) == 1 && !reference().IsNull(),
                      "a face each"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { GEI_FitSplineFace(n, n, 0.0, grid.data(), &target); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(FitSplineFace)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
