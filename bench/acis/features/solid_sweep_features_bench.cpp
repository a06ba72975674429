// Solid features on sweeps against raw OpenCASCADE on the same shapes, in one run, each
// pair timed in turn in one loop (ours / ref in the "ratio" counter):
//   DraftedExtrusion  GEI_Extrude of a closed 1,000-edge profile along its normal with a
//                     5 degree draft against the drafted prism of BRepFeat_MakeDPrism
//                     (LocOpe_DPrism) of the same face (target: within 1.2x)
//   BothSides         GEI_Extrude to both sides of the same profile against two
//                     BRepPrimAPI_MakePrism and BRepAlgoAPI_Fuse (target: within 1.3x)
//   UpToBody          GEI_Extrude up to a 500-face body against BRepPrimAPI_MakePrism and
//                     BRepAlgoAPI_Splitter on the same shapes (target: within 1.3x)
//   LipAlongRim       GEI_BuildLip along a rim of 100 tangent arcs (from one edge and its
//                     smooth chain) against BRepOffsetAPI_MakePipeShell of the placed profile
//                     along the same path and BRepAlgoAPI_Fuse (target: within 1.3x)
//   RibOfLines        GEI_BuildRib of 20 profile lines on a 500-face target against the same
//                     prisms, thickenings (BRepOffset_MakeOffset) and BRepAlgoAPI_Cut / Fuse
//                     called raw (target: within 1.3x)
//   SeparateLumps     GEI_SeparateBody of a body of n lumps against 200 curves: ms per call
//                     for n = 250, 500, 1,000 (target: linear, under 50 ms at 1,000); the
//                     time includes the loop's own second call of the kernel step alone
//                     (kernel_ms), so the call is Time less kernel_ms
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <LocOpe_DPrism.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Circ.hxx>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/feature_entity.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/features/lip.h"
#include "modeling/acis/features/rib.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/surfaces/cover.h"
#include "modeling/acis/sweeps/extrude.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/sweeps/sweep_features.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace {

constexpr double kPi = std::numbers::pi;

using Feature = bench::FeatureEntity;
using bench::Near;
using bench::VolumeOf;

// A closed wavy polygon of `edges` sides about the z axis in the plane z.
std::vector<Pt3D> Polygon(int edges, double radius, double z = 0.0) {
    std::vector<Pt3D> p;
    for (int i = 0; i <= edges; ++i) {
        const double a = 2 * kPi * (i % edges) / edges;
        const double r = radius * (1.0 + 0.1 * std::sin(7 * a));
        p.emplace_back(r * std::cos(a), r * std::sin(a), z);
    }
    return p;
}

TopoDS_Face PolygonFace(const std::vector<Pt3D>& points) {
    BRepBuilderAPI_MakePolygon poly;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        poly.Add(gp_Pnt(points[i].x, points[i].y, points[i].z));
    poly.Close();
    return BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face();
}

// A prism of `sides` sides about the z axis from z0 to z1: sides + 2 faces.
TopoDS_Shape PolygonPrism(int sides, double radius, double z0, double z1) {
    return BRepPrimAPI_MakePrism(PolygonFace(Polygon(sides, radius, z0)), gp_Vec(0, 0, z1 - z0)).Shape();
}

// ---- extrusions ------------------------------------------------------------------------

void DraftedExtrusion(benchmark::State& state) {
    const int edges = static_cast<int>(state.range(0));
    const std::vector<Pt3D> points = Polygon(edges, 10.0);
    LineClass profile;
    profile.AssignPts(points.data(), static_cast<int32_t>(points.size()));
    Feature solid;
    solid.s2 = 2;
    solid.d1 = 2.0;
    solid.d2 = 5.0;
    solid.d7 = 1.0;
    const double angle = 5.0 * kPi / 180.0;
    auto reference = [&] {
        const TopoDS_Face face = PolygonFace(points);
        // The drafted prism BRepFeat_MakeDPrism builds its feature from (without a base
        // solid to fuse it to, the feature class itself makes nothing).
        LocOpe_DPrism prism(face, 2.0, -angle);  // its positive angle narrows the section
        return prism.IsDone() ? prism.Shape() : TopoDS_Shape();
    };
    const TopoDS_Shape made = reference();
    const int16_t built = GEI_Extrude(&solid, &profile);
    // The reference leans its sides a little less on the wavy outline (about 0.4% of the
    // volume): the same work, compared within 1%.
    if (!bench::Agree(state, built == 1 && !made.IsNull() && Near(VolumeOf(&solid), VolumeOf(made), 1e-2),
                      "volumes " + std::to_string(built) + " " + std::to_string(VolumeOf(&solid)) + " " +
                          std::to_string(made.IsNull() ? -1.0 : VolumeOf(made))))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { GEI_Extrude(&solid, &profile); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(DraftedExtrusion)->Arg(1000)->Unit(benchmark::kMillisecond);

void BothSides(benchmark::State& state) {
    const int edges = static_cast<int>(state.range(0));
    const std::vector<Pt3D> points = Polygon(edges, 10.0);
    LineClass profile;
    profile.AssignPts(points.data(), static_cast<int32_t>(points.size()));
    Feature solid;
    solid.s2 = 4;
    solid.d1 = 4.0;
    solid.d7 = 1.0;
    auto reference = [&] {
        const TopoDS_Face face = PolygonFace(points);
        const TopoDS_Shape up = BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, 2.0)).Shape();
        const TopoDS_Shape down = BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, -2.0)).Shape();
        return BRepAlgoAPI_Fuse(up, down).Shape();
    };
    if (!bench::Agree(
            state, GEI_Extrude(&solid, &profile) == 1 && Near(VolumeOf(&solid), VolumeOf(reference()), 1e-6),
            "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { GEI_Extrude(&solid, &profile); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(BothSides)->Arg(1000)->Unit(benchmark::kMillisecond);

void UpToBody(benchmark::State& state) {
    const int faces = static_cast<int>(state.range(0));
    const TopoDS_Shape targetShape = PolygonPrism(faces - 2, 20.0, 10.0, 12.0);
    auto target = bench::Holding<Feature>(tvk::makeBody(targetShape));
    const std::vector<Pt3D> square = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}};
    LineClass profile;
    profile.AssignPts(square.data(), static_cast<int32_t>(square.size()));
    Feature solid;
    solid.s2 = 3;
    solid.d1 = 1.0;
    solid.d7 = 1.0;
    link_Add(&profile, &solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    link_Add(target.get(), &solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    auto reference = [&] {
        const TopoDS_Shape prism = BRepPrimAPI_MakePrism(PolygonFace(square), gp_Vec(0, 0, 100.0)).Shape();
        BRepAlgoAPI_Splitter splitter;
        TopTools_ListOfShape args, tools;
        args.Append(prism);
        tools.Append(targetShape);
        splitter.SetArguments(args);
        splitter.SetTools(tools);
        splitter.SetRunParallel(Standard_False);
        splitter.Build();
        // The piece that starts at the profile.
        for (TopExp_Explorer ex(splitter.Shape(), TopAbs_SOLID); ex.More(); ex.Next()) {
            Bnd_Box box;
            BRepBndLib::Add(ex.Current(), box);
            if (box.CornerMin().Z() < 1e-6)
                return ex.Current();
        }
        return TopoDS_Shape();
    };
    const TopoDS_Shape made = reference();
    if (!bench::Agree(state,
                      GEI_Extrude(&solid, nullptr) == 1 && !made.IsNull() &&
                          Near(VolumeOf(&solid), VolumeOf(made), 1e-6) && Near(VolumeOf(&solid), 40.0, 1e-6),
                      "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { GEI_Extrude(&solid, nullptr); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(UpToBody)->Arg(500)->Unit(benchmark::kMillisecond);

// ---- lips ------------------------------------------------------------------------------

void LipAlongRim(benchmark::State& state) {
    const int arcs = static_cast<int>(state.range(0));
    // A disc of radius 20 whose outline is `arcs` arcs of one circle: its top rim is a
    // tangent chain of that many edges.
    const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 20.0);
    BRepBuilderAPI_MakeWire outline;
    for (int i = 0; i < arcs; ++i)
        outline.Add(BRepBuilderAPI_MakeEdge(circle, 2 * kPi * i / arcs, 2 * kPi * (i + 1) / arcs).Edge());
    const TopoDS_Shape disc =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(outline.Wire()).Face(), gp_Vec(0, 0, 5)).Shape();
    auto target = bench::Holding<Feature>(tvk::makeBody(disc));
    const tvk::BodyPtr body = GEI_GetBody(target.get()).body;
    int top = -1;
    for (int e = 0; e < body->edgeCount() && top < 0; ++e) {
        const std::array<int, 2> v = body->edgeVertices(e);
        if (body->vertexPoint(v[0]).z > 4.9 && body->vertexPoint(v[1]).z > 4.9)
            top = e;
    }
    const std::vector<Pt3D> square = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}};
    LineClass profile;
    profile.AssignPts(square.data(), static_cast<int32_t>(square.size()));
    kelList curves;
    curves.Add(&profile);
    bench::BlendFeatureEntity lip(206);
    BlendRecord record;
    record.key = body->edgeId(top);
    record.chain = 1;
    lip.records.push_back(record);
    // The path and the placed profile, made once for the reference.
    tvk::BodyPtr path, sheet, placed;
    tvk::Point3 start, tangent;
    Pt3D origin;
    if (GEI_EdgePathWire(&lip, body, &path) != 1 || path->edgeCount() != arcs ||
        GEI_CoverCurvesToBody(&curves, &sheet) != 1 || !tvk::wireStart(*path, start, tangent).ok() ||
        GEI_PlaceProfileOnPath(sheet, lip.x, Pt3D(start.x, start.y, start.z),
                               Pt3D(tangent.x, tangent.y, tangent.z), origin, &placed) != 1) {
        state.SkipWithError("the rim path could not be made");
        return;
    }
    const TopoDS_Wire pathWire = TopoDS::Wire(TopExp_Explorer(tvk::shapeOf(*path), TopAbs_WIRE).Current());
    const TopoDS_Wire section = TopoDS::Wire(TopExp_Explorer(tvk::shapeOf(*placed), TopAbs_WIRE).Current());
    auto reference = [&] {
        BRepOffsetAPI_MakePipeShell pipe(pathWire);
        pipe.Add(section);
        pipe.Build();
        if (!pipe.IsDone() || !pipe.MakeSolid())
            return TopoDS_Shape();
        return BRepAlgoAPI_Fuse(disc, pipe.Shape()).Shape();
    };
    const TopoDS_Shape made = reference();
    if (!bench::Agree(state,
                      ACIS_Lip(target.get(), &lip, &curves, origin) == 1 && !made.IsNull() &&
                          Near(VolumeOf(&lip), VolumeOf(made), 1e-3),
                      "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { ACIS_Lip(target.get(), &lip, &curves, origin); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(LipAlongRim)->Arg(100)->Unit(benchmark::kMillisecond);

// ---- ribs ------------------------------------------------------------------------------

void RibOfLines(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const TopoDS_Shape targetShape = PolygonPrism(498, 30.0, 0.0, 2.0);
    auto target = bench::Holding<Feature>(tvk::makeBody(targetShape));
    std::vector<std::unique_ptr<LineClass>> profile;
    kelList curves;
    for (int i = 0; i < lines; ++i) {
        const double y = -19.0 + 2.0 * i;
        const Pt3D ends[2] = {{-10, y, 6}, {10, y, 6}};
        profile.push_back(std::make_unique<LineClass>(&ends[0], &ends[1]));
        curves.Add(profile.back().get());
    }
    Feature rib;
    rib.s1 = 3;
    rib.d1 = 0.25;
    const Pt3D direction(0, 0, -1);
    auto reference = [&] {
        TopoDS_Shape result = targetShape;
        for (const auto& line : profile) {
            const Pt3D a = line->RefPts(0), b = line->RefPts(1);
            const TopoDS_Edge edge =
                BRepBuilderAPI_MakeEdge(gp_Pnt(a.x, a.y, a.z), gp_Pnt(b.x, b.y, b.z)).Edge();
            const TopoDS_Shape sheet = BRepPrimAPI_MakePrism(edge, gp_Vec(0, 0, -30)).Shape();
            BRepOffset_MakeOffset back;
            back.Initialize(sheet, -0.25, 1e-7, BRepOffset_Skin, Standard_False, Standard_False,
                            GeomAbs_Intersection);
            back.MakeOffsetShape();
            BRepOffset_MakeOffset grow;
            grow.Initialize(back.Shape(), 0.5, 1e-7, BRepOffset_Skin, Standard_False, Standard_False,
                            GeomAbs_Intersection, Standard_True);
            grow.MakeOffsetShape();
            const TopoDS_Shape cut = BRepAlgoAPI_Cut(grow.Shape(), result).Shape();
            result = BRepAlgoAPI_Fuse(result, cut).Shape();
        }
        return result;
    };
    if (!bench::Agree(state, ACIS_Rib(target.get(), &rib, &curves, direction) == 1, "the rib builds"))
        return;
    const double ours = VolumeOf(&rib), target0 = VolumeOf(targetShape);
    // The raw steps keep the walls below the target too: only what lies above is compared.
    if (!bench::Agree(state, Near(ours - target0, lines * 20.0 * 0.5 * 4.0, 1e-3), "the walls' volume"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { ACIS_Rib(target.get(), &rib, &curves, direction); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(RibOfLines)->Arg(20)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- separation ------------------------------------------------------------------------

void SeparateLumps(benchmark::State& state) {
    const int lumps = static_cast<int>(state.range(0));
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    const int row = static_cast<int>(std::ceil(std::sqrt(lumps)));
    for (int i = 0; i < lumps; ++i) {
        tvk::Frame f;
        f.origin = {3.0 * (i % row), 3.0 * (i / row), 0.0};
        builder.Add(all, tvk::shapeOf(*tvk::makeBlock(f, 1, 1, 1).body));
    }
    const tvk::BodyPtr body = tvk::makeBody(all);
    std::vector<std::unique_ptr<LineClass>> lines;
    kelList curves;
    for (int i = 0; i < 200; ++i) {
        const int k = (i * 7919) % lumps;
        const double x = 3.0 * (k % row), y = 3.0 * (k / row);
        const Pt3D ends[2] = {{x - 0.25, y, 0}, {x + 0.25, y, 0}};
        lines.push_back(std::make_unique<LineClass>(&ends[0], &ends[1]));
        curves.Add(lines.back().get());
    }
    tvk::BodyPtr out;
    int kept = 0;
    if (!bench::Agree(state, GEI_SeparateBody(body, &curves, &out, &kept) == 1 && kept > 0 && kept <= 200,
                      "the pieces kept"))
        return;
    // The kernel's share: the curves' wires made once.
    std::vector<tvk::BodyPtr> wires;
    for (const auto& line : lines) {
        tvk::BodyPtr wire;
        GEI_MakeCurveWire(line.get(), &wire);
        wires.push_back(wire);
    }
    double kernel = 0.0;
    for (auto _ : state) {
        GEI_SeparateBody(body, &curves, &out, &kept);
        benchmark::DoNotOptimize(out);
        kernel += bench::TimeOf([&] { benchmark::DoNotOptimize(tvk::piecesHoldingCurves(*body, wires)); });
    }
    state.counters["kept"] = kept;
    state.counters["kernel_ms"] = 1000.0 * kernel / state.iterations();
}
BENCHMARK(SeparateLumps)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
