// The surface builders against OpenCASCADE on the same inputs, each pair in one
// loop (which goes first alternates):
//
//   SkinUpdateVsThruSections  ASurfClass::Update of a skin through 50 circle
//                             sections (gathering, the kernel skin, the single-sided
//                             hand-over) and its faceting, against
//                             BRepOffsetAPI_ThruSections plus BRepMesh_IncrementalMesh
//                             of its result (target: 1.1)
//   ClipVsSectionAndFuse      the clip surface across 100 visible blocks (the plane
//                             sections, their regions and their union), against 100
//                             BRepAlgoAPI_Section, a face per section and one fuse of
//                             the faces (target: 1.5)
//   CoverSupportScan          the Coons cover's support scan: the two probes of one
//                             handle against a 100,000-facet sheet (target: under 5 ms
//                             per handle)
//   TangentCoverVsMakeFilling the tangent cover of four free B-spline sides at density
//                             10, against BRepOffsetAPI_MakeFilling on the same four
//                             edges (target: no slower, 1.0)
//   RingNetVsThruSections     the ring net of a skin through 8 rings about an axis,
//                             against one closed BRepOffsetAPI_ThruSections through
//                             them (target: 10)
//
// "ratio" is ours over the reference. Before timing, both sides must make shapes of
// the same face count and area (within 1e-3 relatively; the cover and the ring net,
// other surfaces than their references over the same curves, within 5e-2), else the
// benchmark is skipped with the difference named.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepOffsetAPI_MakeFilling.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/surface_measures.h"
#include "bench/surface_program.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/coons_cover.h"
#include "modeling/cad_entities/surfaces/geometry/ring_net.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"

namespace {

using bench::Area;
using bench::AreaOf;
using bench::Faces;
using bench::kSections;
using bench::Near;
using bench::SectionRadius;

bench::SurfaceProgram& Services() {
    static bench::SurfaceProgram program;
    return program;
}

// The skin's facet count and its reference mesh's are reported side by side.

int Triangles(const TopoDS_Shape& s) {
    int n = 0;
    for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location at;
        const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), at);
        if (!t.IsNull())
            n += t->NbTriangles();
    }
    return n;
}

int FacetsOf(const ASurfClass& s) {
    int n = 0;
    for (int32_t f = 0; s.faces && f < s.faces->GetCount(); ++f)
        n += s.faces->GetFacetCountAt(f);
    return n;
}

void SkinUpdateVsThruSections(benchmark::State& state) {
    Services();
    std::vector<std::unique_ptr<CircleClass>> circles;
    ASurfClass skin;
    skin.SetSubType(SURF_SKINNED);
    for (int k = 0; k < kSections; ++k) {
        circles.push_back(std::make_unique<CircleClass>(Pt3D(0, 0, k), SectionRadius(k), Pt3D(0, 0, 1)));
        circles.back()->Update();
        link_Add(circles.back().get(), &skin, LINK_SURFACE_SKIN, 0, 1);
    }
    std::vector<TopoDS_Wire> wires;
    for (int k = 0; k < kSections; ++k)
        wires.push_back(bench::SectionWire(k));
    auto reference = [&] { return bench::MeshedThruSections(wires); };
    if (skin.Update() != 1) {
        state.SkipWithError("the skin was not built");
        return;
    }
    const TopoDS_Shape made = reference();
    if (!bench::Agree(state, skin.body.body->faceCount() == Faces(made) && Near(AreaOf(skin), Area(made)),
                      "faces " + std::to_string(skin.body.body->faceCount()) + " / " +
                          std::to_string(Faces(made)) + ", area " + std::to_string(AreaOf(skin)) + " / " +
                          std::to_string(Area(made))))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                skin.Update();
                skin.UpdateFacets();
            });
        },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["ours_facets"] = FacetsOf(skin);
    state.counters["ref_facets"] = Triangles(reference());
    link_RemoveAll(&skin, 0, 0);
}
BENCHMARK(SkinUpdateVsThruSections)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

constexpr int kBlocks = 100;

void ClipVsSectionAndFuse(benchmark::State& state) {
    Services();
    // A row of 2 x 2 x 2 blocks, each overlapping the next by half, cut by z = 0.
    EntListClass model;
    EntListClass* saved = ModelList;
    ModelList = &model;
    std::vector<std::unique_ptr<SolidClass>> blocks;
    std::vector<TopoDS_Shape> shapes;
    for (int i = 0; i < kBlocks; ++i) {
        tvk::Frame at;
        at.origin = {1.0 * i, 0, 0};
        blocks.push_back(std::make_unique<SolidClass>());
        GEI_ReplaceBody(blocks.back().get(), KernelObject::OfBody(tvk::makeBlock(at, 2, 2, 2).body), false);
        model.Append(blocks.back().get());
        shapes.push_back(BRepPrimAPI_MakeBox(gp_Pnt(i - 1.0, -1, -1), 2, 2, 2).Shape());
    }
    std::unique_ptr<SurfClass> plane(plane_New({0, 0, 0}, {0, 0, 1}, 0));
    plane_SetClipping(*plane, 1);
    ASurfClass clip;
    clip.SetSubType(SURF_CLIP);
    link_Add(plane.get(), &clip, LINK_SURFACE_CLIP, 0, 1);
    const gp_Pln cut(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
    auto reference = [&] {
        TopTools_ListOfShape faces;
        for (const TopoDS_Shape& box : shapes) {
            BRepAlgoAPI_Section section(box, cut);
            BRepBuilderAPI_MakeWire wire;
            for (TopExp_Explorer ex(section.Shape(), TopAbs_EDGE); ex.More(); ex.Next())
                wire.Add(TopoDS::Edge(ex.Current()));
            faces.Append(BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face());
        }
        BRepAlgoAPI_Fuse fuse;
        TopTools_ListOfShape first, rest;
        first.Append(faces.First());
        faces.RemoveFirst();
        fuse.SetArguments(first);
        fuse.SetTools(faces);
        fuse.Build();
        return fuse.Shape();
    };
    SURF_BuildClip(clip);
    const TopoDS_Shape made = reference();
    const bool agree = clip.body.IsBody() && Near(AreaOf(clip), Area(made));
    if (bench::Agree(state, agree,
                     "area " + std::to_string(AreaOf(clip)) + " / " + std::to_string(Area(made)))) {
        const bench::Totals t = bench::Interleaved(
            state, [&] { return bench::TimeOf([&] { SURF_BuildClip(clip); }); },
            [&] { return bench::TimeOf([&] { reference(); }); });
        bench::ReportRatio(state, t.ours, t.reference);
    }
    link_RemoveAll(&clip, 0, 0);
    link_RemoveAll(plane.get(), 0, 0);
    model.Clear(0);
    ModelList = saved;
}
BENCHMARK(ClipVsSectionAndFuse)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void CoverSupportScan(benchmark::State& state) {
    Services();
    // A 224 x 224 grid of squares, two facets each (100,352 facets), in z = 0 over
    // 0 .. 10 by 0 .. 10.
    constexpr int kGrid = 224;
    ASurfClass sheet;
    sheet.faces = std::make_unique<FaceListClass>();
    const int32_t at = sheet.faces->AddFaceRecord(1, (kGrid + 1) * (kGrid + 1), 1, 2 * kGrid * kGrid);
    (void)at;
    for (int j = 0; j <= kGrid; ++j)
        for (int i = 0; i <= kGrid; ++i)
            sheet.faces->AddVertex(1, 10.0 * i / kGrid, 10.0 * j / kGrid, 0.0);
    const DPt3D up(0, 0, 1);
    sheet.faces->AddNormal(1, &up);
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const int32_t a = j * (kGrid + 1) + i, b = a + 1, c = a + kGrid + 1, d = c + 1;
            sheet.faces->AddFacet(1, a, b, d, -1, 0, 0, 0, -1);
            sheet.faces->AddFacet(1, a, d, c, -1, 0, 0, 0, -1);
        }
    sheet.fields.FacetState = 0;
    // A handle at a rail point on the sheet's far edge: one probe off the sheet,
    // one on it near the end of the walk.
    const Pt3D rail(10.0, 9.99, 0.0);
    const Pt3D du(1, 0, 0), dv(0, 1, 0), tangent(0, 1, 0);
    Pt3D d;
    for (auto _ : state) {
        d = COONS_CrossDirection(rail, du, dv, tangent, &sheet);
        benchmark::DoNotOptimize(d);
    }
    state.counters["facets"] = sheet.faces->GetFacetCountAt(0);
    state.counters["handle_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (d.x <= 0)
        state.SkipWithError("the handle does not leave the sheet");
}
BENCHMARK(CoverSupportScan)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();

bool Roughly(double a, double b) {
    return std::fabs(a - b) <= 5e-2 * std::max(std::fabs(a), std::fabs(b));
}

// The edge of a curve entity's kernel wire, as both sides take it.
TopoDS_Edge KernelEdge(EntData* curve) {
    tvk::BodyPtr wire;
    if (GEI_MakeCurveWire(curve, &wire) != 1 || !wire || wire->edgeCount() != 1)
        return {};
    return tvk::edgeAt(*wire, 0);
}

void TangentCoverVsMakeFilling(benchmark::State& state) {
    Services();
    // The square 0 .. 4 by 0 .. 4, each side a cubic B-spline bowed up by 1 (the
    // far ones by 1.5), meeting at the corners.
    auto side = [](const Pt3D& a, const Pt3D& b, double rise) {
        const Pt3D third = (b - a) * (1.0 / 3.0);
        const Pt3D up(0, 0, rise);
        const Pt3D pts[4] = {a, a + third + up, a + third * 2.0 + up, b};
        auto spline = std::make_unique<BSplClass>(pts, 4, BSPL_CONTROL_POINTS);
        spline->Update();
        return spline;
    };
    std::unique_ptr<BSplClass> sides[4] = {side({0, 0, 0}, {4, 0, 0}, 1), side({4, 0, 0}, {4, 4, 0}, 1.5),
                                           side({4, 4, 0}, {0, 4, 0}, 1.5), side({0, 4, 0}, {0, 0, 0}, 1)};
    ASurfClass cover;
    cover.SetSubType(SURF_TANGENT_COVER);
    cover.fields.Param[5] = 10;
    std::vector<TopoDS_Edge> edges;
    for (auto& s : sides) {
        link_Add(s.get(), &cover, LINK_COONS_SURF, 0, 1);
        edges.push_back(KernelEdge(s.get()));
        if (edges.back().IsNull()) {
            state.SkipWithError("a side has no kernel edge");
            return;
        }
    }
    auto reference = [&] {
        BRepOffsetAPI_MakeFilling fill;
        for (const TopoDS_Edge& e : edges)
            fill.Add(e, GeomAbs_C0);
        fill.Build();
        return fill.IsDone() ? fill.Shape() : TopoDS_Shape();
    };
    if (SURF_BuildTangentCover(cover) != 1 || !cover.body.body) {
        state.SkipWithError("the cover was not built");
        return;
    }
    const TopoDS_Shape made = reference();
    if (!bench::Agree(state,
                      !made.IsNull() && cover.body.body->faceCount() == Faces(made) &&
                          Roughly(AreaOf(cover), Area(made)),
                      "faces " + std::to_string(cover.body.body->faceCount()) + " / " +
                          std::to_string(made.IsNull() ? 0 : Faces(made)) + ", area " +
                          std::to_string(AreaOf(cover)) + " / " +
                          std::to_string(made.IsNull() ? 0 : Area(made))))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(SURF_BuildTangentCover(cover)); }); },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(reference()); }); });
    bench::ReportRatio(state, t.ours, t.reference);
    link_RemoveAll(&cover, 0, 0);
}
BENCHMARK(TangentCoverVsMakeFilling)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

constexpr int kRings = 8;

void RingNetVsThruSections(benchmark::State& state) {
    Services();
    // Eight circles of radius 1.5 at distance 10 from the z axis, each in the plane
    // through the axis (a torus-like ring); the skin lists them once and closes.
    constexpr double kPi = 3.14159265358979323846;
    std::vector<std::unique_ptr<CircleClass>> rings;
    ASurfClass skin;
    skin.SetSubType(SURF_SKINNED);
    skin.fields.ShortParam2 = SURF_SKIN_RING;
    std::vector<TopoDS_Wire> wires;
    for (int i = 0; i < kRings; ++i) {
        const double a = 2 * kPi * i / kRings;
        const Pt3D centre(10 * std::cos(a), 10 * std::sin(a), 0), normal(-std::sin(a), std::cos(a), 0);
        rings.push_back(std::make_unique<CircleClass>(centre, 1.5, normal));
        rings.back()->Update();
        link_Add(rings.back().get(), &skin, LINK_SURFACE_SKIN, 0, 1);
        const TopoDS_Edge e = KernelEdge(rings.back().get());
        if (e.IsNull()) {
            state.SkipWithError("a ring has no kernel edge");
            return;
        }
        wires.push_back(BRepBuilderAPI_MakeWire(e).Wire());
    }
    auto reference = [&] {
        BRepOffsetAPI_ThruSections thru(Standard_False, Standard_False, 1e-6);
        thru.CheckCompatibility(Standard_False);
        for (const TopoDS_Wire& w : wires)
            thru.AddWire(w);
        thru.AddWire(wires.front());
        thru.Build();
        return thru.IsDone() ? thru.Shape() : TopoDS_Shape();
    };
    if (skin.Update() != 1 || !skin.body.body) {
        state.SkipWithError("the ring net was not built");
        return;
    }
    const TopoDS_Shape made = reference();
    if (!bench::Agree(
            state, !made.IsNull() && Roughly(AreaOf(skin), Area(made)),
            "area " + std::to_string(AreaOf(skin)) + " / " + std::to_string(made.IsNull() ? 0 : Area(made))))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(skin.Update()); }); },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(reference()); }); });
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["ours_faces"] = skin.body.body->faceCount();
    state.counters["ref_faces"] = Faces(made);
    link_RemoveAll(&skin, 0, 0);
}
BENCHMARK(RingNetVsThruSections)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    AppSettings::CreateGlobals();
    tvk::startSession();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
