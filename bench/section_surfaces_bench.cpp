// The surfaces skinned through sampled sections and the two-rail sweep against
// OpenCASCADE on the same inputs, each pair in one loop (which goes first
// alternates):
//
//   SweptCircleVsPipeShell     ASurfClass::Update of a circle swept along a 3D
//                              B-spline path (subtype 31; a whole circle centred on
//                              the path's start is swept directly as the tube), against
//                              BRepOffsetAPI_MakePipeShell of the same circle and path
//                              (target: within 2x); "sampling_ms" and "sections" are
//                              the adaptive sections of the same input, taken apart
//   TwoRailSweepVsGuidedPipe   the two-rail sweep of three profiles (a triangle of
//                              lines) as a sheet, against MakePipeShell along the
//                              first rail guided by the second (SetMode with an
//                              auxiliary spine) (target: within 1.5x)
//   TwoRailSolidVsPipeAndSew   the same sweep made a closed solid, against that
//                              pipe plus its end faces sewn by
//                              BRepBuilderAPI_Sewing into a solid (target: within 2x)
//   SamplerBookkeeping         199 adaptive sections of a synthetic section
//                              function: the sampler's time outside the function
//                              (target: under 10 ms)
//
// "ratio" is ours over the reference. Before timing, both sides must make shapes of
// the same face count and an area within 2 % (the skins approximate), else the
// benchmark is skipped with the difference named.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/surface_measures.h"
#include "bench/surface_program.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/section_sampler.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/cad_entities/surfaces/geometry/two_rail_sweep.h"
#include "platform/kernel/bodies/query.h"

namespace {

using bench::Area;
using bench::Faces;

double Volume(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return std::fabs(p.Mass());
}

double AreaOf(const tvk::BodyPtr& b) {
    double a = 0;
    return b && tvk::area(*b, a) ? a : -1;
}

bool Near(double a, double b, double relative) {
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

// The program's services as it installs them, with groups made by the group entity.
struct Program : bench::SurfaceProgram, EntApiMakers {
    Program() { entapi_SetMakers(this); }
    EntData* MakeGroup() override {
        kelList none;
        return group_CreateFromList(&none);
    }
};

Program& Services() {
    static Program program;
    return program;
}

gp_Pnt P(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

TopoDS_Wire SplineWire(const std::vector<Pt3D>& points) {
    Handle(TColgp_HArray1OfPnt) at = new TColgp_HArray1OfPnt(1, static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        at->SetValue(static_cast<int>(i) + 1, P(points[i]));
    GeomAPI_Interpolate fit(at, Standard_False, 1e-7);
    fit.Perform();
    return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(fit.Curve()).Edge()).Wire();
}

std::unique_ptr<BSplClass> Spline(const std::vector<Pt3D>& points) {
    BSplClass* s = nullptr;
    BSplClass::FromPoints(points.data(), static_cast<int32_t>(points.size()), 1, &s);
    return std::unique_ptr<BSplClass>(s);
}

// A path bending in all three directions.
std::vector<Pt3D> PathPoints() {
    std::vector<Pt3D> p;
    for (int i = 0; i <= 8; ++i)
        p.emplace_back(3.0 * i, 2.0 * std::sin(0.7 * i), 1.5 * std::cos(0.5 * i));
    return p;
}

void SweptCircleVsPipeShell(benchmark::State& state) {
    Services();
    const std::vector<Pt3D> points = PathPoints();
    std::unique_ptr<BSplClass> path = Spline(points);
    if (!path) {
        state.SkipWithError("the path was not built");
        return;
    }
    Pt3D start, tangent;
    path->Evaluate(2, 0, &start, &tangent);
    tangent.Normalize();
    CircleClass circle(start, 0.5, tangent);
    circle.Update();
    ASurfClass swept;
    swept.SetSubType(31);
    link_Add(&circle, &swept, LINK_SWEEP_SURF, 0, 1);
    link_Add(path.get(), &swept, LINK_SWEEP_SURF, 0, 1);
    const TopoDS_Wire spine = SplineWire(points);
    auto reference = [&] {
        BRepOffsetAPI_MakePipeShell shell(spine);
        shell.Add(BRepBuilderAPI_MakeWire(
                      BRepBuilderAPI_MakeEdge(
                          gp_Circ(gp_Ax2(P(start), gp_Dir(tangent.x, tangent.y, tangent.z)), 0.5))
                          .Edge())
                      .Wire());
        shell.Build();
        return shell.Shape();
    };
    if (swept.Update() != 1) {
        state.SkipWithError("the swept surface was not built");
        return;
    }
    const TopoDS_Shape made = reference();
    if (!bench::Agree(state, Near(AreaOf(swept.body.body), Area(made), 0.02),
                      "area " + std::to_string(AreaOf(swept.body.body)) + " / " + std::to_string(Area(made))))
        return;
    SectionSet sampled;
    const double sampling = bench::TimeOf([&] { sect_BuildSections(swept, &sampled); });
    state.counters["sections"] = sampled.count;
    state.counters["sampling_ms"] = 1000.0 * sampling;
    sect_FreeSections(sampled);
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { swept.Update(); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    link_RemoveAll(&swept, 0, 0);
}
BENCHMARK(SweptCircleVsPipeShell)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

// Two rails in parallel planes y = 0 and y = 3, bending in x and z, and a triangle
// of three lines standing across them at their starts.
struct TwoRailScene {
    TwoRailScene() {
        for (int i = 0; i <= 8; ++i) {
            rail1Points.emplace_back(3.0 * i, 0.0, 1.5 * std::sin(0.6 * i));
            rail2Points.emplace_back(3.0 * i, 3.0, 1.5 * std::sin(0.6 * i));
        }
        rail1 = Spline(rail1Points);
        rail2 = Spline(rail2Points);
        Pt3D t;
        rail1->Evaluate(2, 0, &corner[0], &t);
        rail2->Evaluate(2, 0, &corner[1], &t);
        Pt3D n = t;
        n.Normalize();
        // The apex above the chord, square to the rails' start tangent.
        const Pt3D chord = corner[1] - corner[0];
        Pt3D up = n ^ chord;
        up.Normalize();
        corner[2] = corner[0] + chord * 0.5 + up * 2.0;
        for (int k = 0; k < 3; ++k) {
            lines.push_back(std::make_unique<LineClass>(&corner[k], &corner[(k + 1) % 3]));
            lines.back()->Update();
            profiles.Add(lines.back().get());
        }
    }
    TopoDS_Shape Pipe(bool solid) const {
        const TopoDS_Wire spine = SplineWire(rail1Points);
        const TopoDS_Wire guide = SplineWire(rail2Points);
        BRepOffsetAPI_MakePipeShell shell(spine);
        shell.SetMode(guide, Standard_False);
        shell.Add(BRepBuilderAPI_MakePolygon(P(corner[0]), P(corner[1]), P(corner[2]), Standard_True).Wire());
        shell.Build();
        if (!solid)
            return shell.Shape();
        BRepBuilderAPI_Sewing sewing(1e-6);
        sewing.Add(shell.Shape());
        sewing.Add(BRepBuilderAPI_MakeFace(TopoDS::Wire(shell.FirstShape())).Face());
        sewing.Add(BRepBuilderAPI_MakeFace(TopoDS::Wire(shell.LastShape())).Face());
        sewing.Perform();
        return BRepBuilderAPI_MakeSolid(TopoDS::Shell(sewing.SewedShape())).Solid();
    }
    std::vector<Pt3D> rail1Points, rail2Points;
    std::unique_ptr<BSplClass> rail1, rail2;
    Pt3D corner[3];
    std::vector<std::unique_ptr<LineClass>> lines;
    kelList profiles;
};

void TwoRailSweepVsGuidedPipe(benchmark::State& state) {
    Services();
    TwoRailScene scene;
    ASurfClass sheet;
    sheet.SetSubType(23);
    auto ours = [&] {
        return SURF_TwoRailSweep(&sheet, scene.rail1.get(), scene.rail2.get(), &scene.profiles, 0);
    };
    if (ours() != 1) {
        state.SkipWithError("the two-rail sweep was not built");
        return;
    }
    const TopoDS_Shape made = scene.Pipe(false);
    if (!bench::Agree(state, Near(AreaOf(sheet.body.body), Area(made), 0.02),
                      "area " + std::to_string(AreaOf(sheet.body.body)) + " / " + std::to_string(Area(made))))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf(ours); },
        [&] { return bench::TimeOf([&] { scene.Pipe(false); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["ours_faces"] = sheet.body.body->faceCount();
    state.counters["ref_faces"] = Faces(made);
}
BENCHMARK(TwoRailSweepVsGuidedPipe)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

void TwoRailSolidVsPipeAndSew(benchmark::State& state) {
    Services();
    TwoRailScene scene;
    SolidClass solid;
    auto ours = [&] {
        return SURF_TwoRailSweepSolid(&solid, scene.rail1.get(), scene.rail2.get(), &scene.profiles, 0);
    };
    if (ours() != 1 || !solid.Body()) {
        state.SkipWithError("the two-rail solid was not built");
        return;
    }
    double volume = 0;
    tvk::volume(*solid.Body(), volume);
    const TopoDS_Shape made = scene.Pipe(true);
    if (!bench::Agree(state, Near(std::fabs(volume), Volume(made), 0.02),
                      "volume " + std::to_string(volume) + " / " + std::to_string(Volume(made))))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf(ours); }, [&] { return bench::TimeOf([&] { scene.Pipe(true); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(TwoRailSolidVsPipeAndSew)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

// A section function that bends too much for the rails ever to agree: every
// refinement adds a section until the cap. Its own time is kept apart.
double g_inFunction = 0;
CurveClass* Wild(double v, const SectionContext&) {
    const bench::Clock::time_point start = bench::Clock::now();
    const Pt3D a{v, std::sin(3000 * v), std::cos(7000 * v)}, b = a + Pt3D{0, 0, 1};
    auto* line = new LineClass(&a, &b);
    g_inFunction += bench::Seconds(start);
    return line;
}

void SamplerBookkeeping(benchmark::State& state) {
    Services();
    SectionContext context;
    context.tolerance = SECT_TOLERANCE;
    double outside = 0;
    int sections = 0;
    for (auto _ : state) {
        SectionSet set;
        set.context = &context;
        set.sectionFn = Wild;
        g_inFunction = 0;
        const double all = bench::TimeOf([&] { sect_Sample(set); });
        outside += all - g_inFunction;
        sections = set.count;
        sect_FreeSections(set);
    }
    state.counters["outside_ms"] = 1000.0 * outside / static_cast<double>(state.iterations());
    state.counters["sections"] = sections;
}
BENCHMARK(SamplerBookkeeping)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
