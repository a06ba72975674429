// Kernel surfaces made by moving curves and faces, against OpenCASCADE's own
// builders on the same inputs, each pair in one loop (which goes first alternates):
//
//   SweepSurfaceVsPipeShell  GEI_SweepSurface (wire copies, the options-driven sweep,
//                            its validity check, the single-sided hand-over to a
//                            surface) of a 200-edge profile along a 50-edge path,
//                            against BRepOffsetAPI_MakePipeShell (target: 1.2)
//   OffsetVsMakeOffset       tvk::offsetSheet of a 500-face sheet, against
//                            BRepOffset_MakeOffset on the same shell (target: 1.2)
//   RevolveVsMakeRevol       tvk::revolveWire after the axis test, against
//                            BRepPrimAPI_MakeRevol of the same wire (target: 1.1)
//   SkinVsThruSections       tvk::skinWires (the plain skin of GEI_SkinSections) through 50
//                            B-spline sections, against BRepOffsetAPI_ThruSections (1.2)
//   TubeVsMakePipe           tvk::tubeAlongPath along 50 curves, against
//                            BRepOffsetAPI_MakePipe of the same circle (target: 1.2)
//   NetFourSidedVsCoons      tvk::netSurface of two pairs of B-spline boundaries, against
//                            GeomFill_BSplineCurves on the same four (target: 1.5)
//   NetTenByTenVsThruSections tvk::netSurface of a 10 x 10 net of B-splines, against
//                            BRepOffsetAPI_ThruSections through its ten u-curves (target: 3)
//
// "ratio" is ours over the reference. Before timing, both sides must make shapes
// of the same face count (and area within 1e-6 relatively; the nets, which are other
// surfaces than their references over the same boundaries, within 5e-2), else the
// benchmark is skipped with the difference named.
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/surface_measures.h"
#include "modeling/acis/sweeps/option_sweeps.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/skins.h"
#include "platform/kernel/sweeps/surface_build.h"
#include "platform/kernel/sweeps/surface_nets.h"

namespace {

using namespace tvk;
using bench::Area;
using bench::Faces;
constexpr double kPi = std::numbers::pi;

bool Same(benchmark::State& state, const TopoDS_Shape& ours, const TopoDS_Shape& reference) {
    const int a = Faces(ours), b = Faces(reference);
    const double x = Area(ours), y = Area(reference);
    return bench::Agree(state, a == b && std::abs(x - y) <= 1e-6 * std::max(1.0, y),
                        std::to_string(a) + " faces of area " + std::to_string(x) + " against " +
                            std::to_string(b) + " of " + std::to_string(y));
}

// A closed polygon of n edges about the origin in the plane z = 0.
BodyPtr Polygon(int n, double radius) {
    std::vector<Point3> pts;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * kPi * (i % n) / n;
        pts.push_back({radius * std::cos(a), radius * std::sin(a), 0});
    }
    return geom::makePolylineWire(pts, true).body;
}

// A gently bending polyline of n edges starting up the z axis.
BodyPtr BentPath(int n) {
    std::vector<Point3> pts;
    double x = 0, z = 0, heading = 0;
    pts.push_back({0, 0, 0});
    for (int i = 0; i < n; ++i) {
        heading += (i % 2 == 0 ? 1 : -1) * 0.02;
        x += 2 * std::sin(heading);
        z += 2 * std::cos(heading);
        pts.push_back({x, 0, z});
    }
    return geom::makePolylineWire(pts, false).body;
}

// A path of n smooth B-spline pieces end to end, up the z axis and winding a little.
BodyPtr SplinePath(int n) {
    std::vector<BodyPtr> pieces;
    for (int i = 0; i < n; ++i) {
        TColgp_Array1OfPnt pts(1, 5);
        for (int k = 0; k < 5; ++k) {
            const double t = i + k / 4.0;
            pts.SetValue(k + 1, gp_Pnt(0.3 * std::sin(t), 0.3 * std::cos(t) - 0.3, 4 * t));
        }
        GeomAPI_PointsToBSpline fit(pts);
        TopoDS_Shape edge = BRepBuilderAPI_MakeEdge(fit.Curve()).Edge();
        pieces.push_back(makeBody(edge));
    }
    TopTools_ListOfShape edges;
    for (const BodyPtr& b : pieces)
        edges.Append(shapeOf(*b));
    BRepBuilderAPI_MakeWire wire;
    wire.Add(edges);
    return makeBody(wire.Wire());
}

const TopoDS_Wire& WireOf(const Body& b) {
    static TopoDS_Wire none;
    const TopoDS_Shape& s = shapeOf(b);
    return s.ShapeType() == TopAbs_WIRE ? TopoDS::Wire(s) : none;
}

// The open skin through the sections' wires in turn.
TopoDS_Shape ThruSections(const std::vector<BodyPtr>& sections) {
    BRepOffsetAPI_ThruSections skin(Standard_False, Standard_False, 1e-6);
    skin.CheckCompatibility(Standard_False);
    for (const BodyPtr& s : sections)
        skin.AddWire(WireOf(*s));
    skin.Build();
    return skin.Shape();
}

// Ours and the reference, each timed whole, in turn; both times reported.
template <typename Ours, typename Reference>
void TimeInTurn(benchmark::State& state, Ours ours, Reference reference) {
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf(ours); }, [&] { return bench::TimeOf(reference); });
    bench::ReportRatio(state, t.ours, t.reference);
}

// Skipped with ours' failure unless ours made a body whose shape agrees with the
// reference's (by agree); then ours and the reference, each result kept from the
// optimizer, timed in turn.
template <typename Ours, typename Reference>
void TimeAgainst(benchmark::State& state, const OpResult& made, Ours ours, Reference reference,
                 bool (*agree)(benchmark::State&, const TopoDS_Shape&, const TopoDS_Shape&)) {
    if (!made.ok()) {
        state.SkipWithError(made.outcome.message.empty() ? "ours failed" : made.outcome.message.c_str());
        return;
    }
    if (!agree(state, shapeOf(*made.body), reference()))
        return;
    TimeInTurn(
        state, [&] { benchmark::DoNotOptimize(ours()); }, [&] { benchmark::DoNotOptimize(reference()); });
}

void SweepSurfaceVsPipeShell(benchmark::State& state) {
    const BodyPtr profile = Polygon(200, 1.0);
    const BodyPtr path = BentPath(50);
    ASurfClass surface;
    auto reference = [&] {
        BRepOffsetAPI_MakePipeShell shell(WireOf(*path));
        shell.SetTransitionMode(BRepBuilderAPI_RightCorner);
        shell.SetMode(Standard_False);
        shell.Add(WireOf(*profile), Standard_False, Standard_False);
        shell.Build();
        return shell.Shape();
    };
    if (!GEI_SweepSurface(profile, path, &surface, {}, nullptr).ok()) {
        state.SkipWithError("ours failed");
        return;
    }
    if (!Same(state, shapeOf(*surface.body.body), reference()))
        return;
    TimeInTurn(
        state, [&] { GEI_SweepSurface(profile, path, &surface, {}, nullptr); },
        [&] { benchmark::DoNotOptimize(reference()); });
}

void OffsetVsMakeOffset(benchmark::State& state) {
    // A 25 x 20 grid of faces on a gently curved sheet: the prism of a 25-edge wavy
    // polyline cut into 20 bands.
    std::vector<Point3> pts;
    for (int i = 0; i <= 25; ++i)
        pts.push_back({static_cast<double>(i), 0.2 * std::sin(i * 0.5), 0});
    const BodyPtr wavy = geom::makePolylineWire(pts, false).body;
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    {
        std::vector<TopoDS_Shape> bands;
        for (int j = 0; j < 20; ++j) {
            const OpResult band = extrudeWire(*wavy, {0, 0, 1});
            gp_Trsf up;
            up.SetTranslation(gp_Vec(0, 0, j));
            bands.push_back(shapeOf(*band.body).Moved(TopLoc_Location(up)));
        }
        BRepBuilderAPI_Sewing sew(1e-7);
        for (const TopoDS_Shape& b : bands)
            sew.Add(b);
        sew.Perform();
        for (TopExp_Explorer ex(sew.SewedShape(), TopAbs_SHELL); ex.More(); ex.Next()) {
            shell = TopoDS::Shell(ex.Current());
            break;
        }
    }
    const BodyPtr sheet = makeBody(shell);
    if (sheet->faceCount() != 500) {
        state.SkipWithError(("the sheet has " + std::to_string(sheet->faceCount()) + " faces").c_str());
        return;
    }
    auto reference = [&] {
        BRepOffset_MakeOffset offset(shell, 0.1, 1e-7, BRepOffset_Skin, Standard_False, Standard_False,
                                     GeomAbs_Arc);
        return offset.Shape();
    };
    TimeAgainst(
        state, offsetSheet(*sheet, 0.1), [&] { return offsetSheet(*sheet, 0.1); }, reference, Same);
}

void RevolveVsMakeRevol(benchmark::State& state) {
    // A B-spline profile through 20 points beside the z axis.
    TColgp_Array1OfPnt pts(1, 20);
    for (int i = 0; i < 20; ++i)
        pts.SetValue(i + 1, gp_Pnt(2 + std::sin(i * 0.4), 0, i * 0.5));
    GeomAPI_PointsToBSpline fit(pts);
    const BodyPtr profile =
        makeBody(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(fit.Curve()).Edge()).Wire());
    auto ours = [&] {
        if (profileCrossesAxis(*profile, {0, 0, 0}, {0, 0, 1}))
            return OpResult{};
        return revolveWire(*profile, {0, 0, 0}, {0, 0, 1}, 2 * kPi);
    };
    auto reference = [&] {
        BRepPrimAPI_MakeRevol revol(shapeOf(*profile), gp_Ax1(gp::Origin(), gp::DZ()), 2 * kPi,
                                    Standard_False);
        return revol.Shape();
    };
    TimeAgainst(state, ours(), ours, reference, Same);
}

void TubeVsMakePipe(benchmark::State& state) {
    const BodyPtr path = SplinePath(50);
    auto reference = [&] {
        BRepAdaptor_Curve first(TopoDS::Edge(TopExp_Explorer(shapeOf(*path), TopAbs_EDGE).Current()));
        gp_Pnt p;
        gp_Vec t;
        first.D1(first.FirstParameter(), p, t);
        const TopoDS_Wire circle =
            BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(p, gp_Dir(t)), 0.5)).Edge())
                .Wire();
        BRepOffsetAPI_MakePipe pipe(WireOf(*path), circle);
        pipe.Build();
        return pipe.Shape();
    };
    TimeAgainst(
        state, tubeAlongPath(*path, 0.5), [&] { return tubeAlongPath(*path, 0.5); }, reference, Same);
}

void SkinVsThruSections(benchmark::State& state) {
    // 50 closed B-spline sections up the z axis, each a wobbling ring through 12 points.
    std::vector<BodyPtr> sections;
    for (int k = 0; k < 50; ++k) {
        TColgp_Array1OfPnt pts(1, 13);
        for (int i = 0; i < 12; ++i) {
            const double a = 2 * kPi * i / 12;
            const double r = 2 + 0.3 * std::sin(3 * a + 0.2 * k);
            pts.SetValue(i + 1, gp_Pnt(r * std::cos(a), r * std::sin(a), k));
        }
        pts.SetValue(13, pts(1));
        GeomAPI_PointsToBSpline fit(pts, 3, 3, GeomAbs_C2, 1e-6);
        sections.push_back(
            makeBody(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(fit.Curve()).Edge()).Wire()));
    }
    SkinOptions options;
    options.solid = false;
    TimeAgainst(
        state, skinWires(sections, options), [&] { return skinWires(sections, options); },
        [&] { return ThruSections(sections); }, Same);
}

// The height of the nets' surface over (x, y).
double NetHeight(double x, double y) {
    return 2.0 * std::sin(x / 3.0) * std::cos(y / 4.0);
}

// The cubic through the points of the height field along a line: at x = fixed (along
// y) or y = fixed (along x), at the given stations.
Handle(Geom_BSplineCurve) NetCurve(bool alongX, double fixed, const std::vector<double>& stations) {
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, static_cast<int>(stations.size()));
    for (size_t i = 0; i < stations.size(); ++i) {
        const double x = alongX ? stations[i] : fixed, y = alongX ? fixed : stations[i];
        pts->SetValue(static_cast<int>(i) + 1, gp_Pnt(x, y, NetHeight(x, y)));
    }
    GeomAPI_Interpolate interp(pts, Standard_False, 1e-9);
    interp.Perform();
    return interp.Curve();
}

BodyPtr WireBody(const Handle(Geom_BSplineCurve) & c) {
    return makeBody(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c).Edge()).Wire());
}

bool Near(benchmark::State& state, const TopoDS_Shape& ours, const TopoDS_Shape& reference) {
    const double a = Area(ours), b = Area(reference);
    return bench::Agree(state, Faces(ours) == Faces(reference) && std::abs(a - b) <= 5e-2 * std::abs(b),
                        "faces " + std::to_string(Faces(ours)) + " / " + std::to_string(Faces(reference)) +
                            ", areas " + std::to_string(a) + " / " + std::to_string(b));
}

void NetFourSidedVsCoons(benchmark::State& state) {
    // Boundaries of the square 0..9: two along x (y = 0, 9), two along y (x = 0, 9),
    // each through ten points of the height field (so that they meet at the corners).
    std::vector<double> st;
    for (int i = 0; i < 10; ++i)
        st.push_back(i);
    const Handle(Geom_BSplineCurve) bottom = NetCurve(true, 0, st), top = NetCurve(true, 9, st);
    const Handle(Geom_BSplineCurve) left = NetCurve(false, 0, st), right = NetCurve(false, 9, st);
    const std::vector<BodyPtr> first{WireBody(bottom), WireBody(top)},
        second{WireBody(left), WireBody(right)};
    auto reference = [&] {
        // The loop: bottom, right, top reversed, left reversed.
        Handle(Geom_BSplineCurve) t = Handle(Geom_BSplineCurve)::DownCast(top->Reversed());
        Handle(Geom_BSplineCurve) l = Handle(Geom_BSplineCurve)::DownCast(left->Reversed());
        GeomFill_BSplineCurves fill(bottom, right, t, l, GeomFill_CoonsStyle);
        return TopoDS_Shape(BRepBuilderAPI_MakeFace(fill.Surface(), 1e-7).Face());
    };
    TimeAgainst(
        state, netSurface(first, second), [&] { return netSurface(first, second); }, reference, Near);
}

void NetTenByTenVsThruSections(benchmark::State& state) {
    // Ten curves along x at y = 0..9 and ten along y at x = 0..9, each through the
    // height field at the other family's stations: they cross at the 100 grid points.
    std::vector<double> st;
    for (int i = 0; i < 10; ++i)
        st.push_back(i);
    std::vector<BodyPtr> first, second;
    for (int k = 0; k < 10; ++k) {
        first.push_back(WireBody(NetCurve(true, k, st)));
        second.push_back(WireBody(NetCurve(false, k, st)));
    }
    TimeAgainst(
        state, netSurface(first, second), [&] { return netSurface(first, second); },
        [&] { return ThruSections(first); }, Near);
}

}  // namespace

BENCHMARK(NetFourSidedVsCoons)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(NetTenByTenVsThruSections)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(SkinVsThruSections)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(SweepSurfaceVsPipeShell)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(OffsetVsMakeOffset)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(RevolveVsMakeRevol)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(TubeVsMakePipe)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
