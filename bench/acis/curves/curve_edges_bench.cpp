// Kernel edges of the program's curves and program curves of kernel bodies, against
// OpenCASCADE asked directly on the same geometry.
//
//   BodyCurvesVsOcct     GEI_MakeBodyCurves of a body of 5,000 edges (boxes and
//                        cylinders: lines and circles) into program curves with their
//                        ids, against BRepAdaptor_Curve and GCPnts_TangentialDeflection
//                        on the same edges (target ratio 1.3 or less)
//   SilhouettesVsOcct    GEI_MakeSilhouetteCurves of a body of 1,000 cylinder, cone and
//                        torus faces against Contap_Contour on the same faces, their
//                        lines sampled (target ratio 1.3 or less)
//   CurveEdgesVsOcct     GEI_MakeCurveBody of 10,000 curves of every kind with an edge
//                        (lines, arcs, elliptic arcs, conics, control-point B-splines)
//                        against BRepBuilderAPI_MakeEdge of the same curves (target
//                        ratio 1.2 or less; argument 5), and each kind's 2,000 alone
//                        (arguments 0 to 4)
//   FitBSplinesVsOcct    GEI_MakeFitBSplEdge of 2,000 fitted B-splines of 20 points
//                        with both end directions against GeomAPI_Interpolate of the
//                        same points and tangents made into edges (target ratio 1.1
//                        or less)
// Ours and the reference run in turn in one loop; each reports its own time and their
// ratio (ours / reference). Before timing each pair checks that both sides made the
// same thing (the same curve count, the same faces with silhouettes, the same edge
// ends within 1e-9); a difference skips the benchmark. Curves made are deleted outside
// the timed part.
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTopAdaptor_TopolTool.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Contap_Contour.hxx>
#include <ElCLib.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Elips.hxx>
#include <gp_Torus.hxx>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/curves/freeform.h"
#include "modeling/acis/draw/body_curves.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/geometry/geom.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
// The two counts give the 5,000 edges: 250 boxes x 12 = 3,000 and 1,000 cylinders x 2 = 2,000.
constexpr int kBoxes = 250;       // 12 edges each
constexpr int kCylinders = 1000;  // two circles each (the seam is hidden)
// Cylinder, cone and torus take turns by i % 3, so 1,000 faces are 334 cylinders, 333 cones and
// 333 tori.
constexpr int kSilhouetteFaces = 1000;
// Keep this a multiple of kKinds: the "curves" counter reports kCurves / kKinds for a single kind,
// 10,000 / 5 = 2,000, which is exact only then.
constexpr int kCurves = 10000;
// The curves' kinds in turn: 0 lines, 1 arcs, 2 elliptic arcs, 3 conics, 4 control-point
// B-splines; the edge benchmark's argument picks one or all (kAllKinds).
constexpr int kKinds = 5;
// One past the last kind, so it never equals an i % kKinds, and a range from 0 to kAllKinds runs
// each kind and then all of them.
constexpr int kAllKinds = kKinds;
constexpr int kFits = 2000;
constexpr int kFitPoints = 20;
// The reference's tessellation: the chord and the turn between neighbouring points.
constexpr double kChord = 0.01;
// In radians, about 20 degrees.
constexpr double kTurn = 0.35;

gp_Pnt Pnt(const Pt3D& p) {
    return gp_Pnt(p.x, p.y, p.z);
}

double Distance(const Pt3D& a, const gp_Pnt& b) {
    return std::hypot(a.x - b.X(), a.y - b.Y(), a.z - b.Z());
}

// The program's curve kinds registered, as the program wires them.
struct Wiring {
    // Members are built in this order before the constructor's body and destroyed in reverse after
    // the destructor's body, so both scopes are in force whenever curve kinds are registered or
    // unregistered.
    AppSettingsScope app;
    CurveKernelScope kernel{&acis_CurveKernel()};
    Wiring() {
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
    }
    // Undoes the registrations in reverse order while the kernel scope is still alive.
    ~Wiring() {
        acis_UnregisterFreeformCurves();
        acis_UnregisterAnalyticCurves();
    }
};

// The static is built on the first call and lasts until the program exits, so the kinds are
// registered once however many benchmarks run. Each benchmark calls this before it makes any curve
// or body.
Wiring& wiring() {
    static Wiring w;
    return w;
}

// Deletes the curves in a list and then empties it. Emptying matters because the same list is
// filled again on the next pass: a pointer left in it would be deleted twice, and the count would
// include the old curves.
void DeleteAll(kelList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        delete static_cast<EntData*>(list.GetAt(i));
    list.RemoveAll();
}

// ---- edge curves of a body -------------------------------------------------------------

tvk::BodyPtr ManyEdges() {
    // The fixed seed gives the same body on each run of one build, so timings of separate runs can
    // be compared.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (int i = 0; i < kBoxes; ++i) {
        const gp_Pnt corner(100 * spread(random), 100 * spread(random), 100 * spread(random));
        // The shapes are only put side by side in a compound, with no boolean between them. Boxes
        // that happen to overlap therefore keep their own 12 edges, and the edge count does not
        // depend on where they land. Sides are 1 to 3 long, never zero.
        builder.Add(
            all,
            BRepPrimAPI_MakeBox(corner, 2 + spread(random), 2 + spread(random), 2 + spread(random)).Shape());
    }
    for (int i = 0; i < kCylinders; ++i) {
        // The fixed 1.5 along z keeps the direction from having zero length, which gp_Dir rejects.
        // The radius below runs from 0.5 to 2.5 and the height from 2 to 4.
        const gp_Ax2 axis(gp_Pnt(100 * spread(random), 100 * spread(random), 100 * spread(random)),
                          gp_Dir(spread(random), spread(random), 1.5));
        builder.Add(all, BRepPrimAPI_MakeCylinder(axis, 1.5 + spread(random), 3 + spread(random)).Shape());
    }
    return tvk::makeBody(all);
}

// Times the making of program curves for a whole body against walking the same edges with an
// adaptor and a sampler. The reference gathers its points in one flat vector, while ours makes
// entities, so the ratio includes the cost of creating those.
void BodyCurvesVsOcct(benchmark::State& state) {
    wiring();
    const tvk::BodyPtr body = ManyEdges();
    const KernelObject object = KernelObject::OfBody(body);
    // The edges are fetched once here, so looking them up by index is not part of the reference's
    // time.
    std::vector<TopoDS_Edge> edges;
    for (int e = 0; e < body->edgeCount(); ++e)
        edges.push_back(tvk::edgeAt(*body, e));
    // Kept outside the lambda so that clear() leaves its storage in place. The agreement check
    // below calls the reference once, and after that the timed passes no longer pay for growing
    // the vector.
    std::vector<gp_Pnt> points;
    auto reference = [&] {
        int curves = 0;
        points.clear();
        for (const TopoDS_Edge& edge : edges) {
            const BRepAdaptor_Curve curve(edge);
            // The angle comes first and the chord second. A straight edge needs only its ends,
            // while a circle is split until both limits hold.
            const GCPnts_TangentialDeflection sampled(curve, kTurn, kChord);
            for (int i = 1; i <= sampled.NbPoints(); ++i)
                points.push_back(sampled.Value(i));
            ++curves;
        }
        return curves;
    };
    // A first, untimed pass gives the count to compare. The curves must be deleted before the
    // timed passes, which fill this same list.
    kelList made;
    GEI_MakeBodyCurves(object, 0, 2, 0, nullptr, nullptr, &made, nullptr);
    const int ours = made.GetCount();
    DeleteAll(made);
    if (!bench::Agree(state, ours == reference() && ours == body->edgeCount(),
                      std::to_string(ours) + " curves against " + std::to_string(edges.size()) + " edges"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            // Only the making is inside TimeOf. The deletion that follows must happen on every
            // pass, so that the next one starts from an empty list, but it is not counted.
            const double seconds =
                bench::TimeOf([&] { GEI_MakeBodyCurves(object, 0, 2, 0, nullptr, nullptr, &made, nullptr); });
            DeleteAll(made);
            return seconds;
        },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(reference()); }); });
    state.counters["edges"] = body->edgeCount();
    // The totals cover all passes, so both are divided by the number of iterations to report the
    // time of one pass.
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(BodyCurvesVsOcct)->Unit(benchmark::kMillisecond)->Iterations(6);

// ---- silhouettes ----------------------------------------------------------------------------

tvk::BodyPtr CurvedFaces() {
    std::mt19937 random(12);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (int i = 0; i < kSilhouetteFaces; ++i) {
        // The x and y parts stay within 0.2 of a z part of 1, so an axis leans at most about 16
        // degrees from z (atan of 0.28). The silhouette benchmark's view direction depends on
        // this.
        const gp_Ax3 place(gp_Pnt(100 * spread(random), 100 * spread(random), 100 * spread(random)),
                           gp_Dir(0.2 * spread(random), 0.2 * spread(random), 1.0));
        // From 1 to 3, so no face degenerates. The cone has this radius at v = 0 and widens from
        // there up to v = 4, which keeps its apex off the face. The torus has a major radius of 3r
        // against a minor one of r, so it does not cut itself.
        const double r = 2 + spread(random);
        switch (i % 3) {
            case 0:
                builder.Add(all, BRepBuilderAPI_MakeFace(gp_Cylinder(place, r), 0, 2 * kPi, 0, 4).Face());
                break;
            case 1:
                builder.Add(all,
                            BRepBuilderAPI_MakeFace(gp_Cone(place, 20 * kDeg, r), 0, 2 * kPi, 0, 4).Face());
                break;
            default:
                builder.Add(
                    all, BRepBuilderAPI_MakeFace(gp_Torus(place, 3 * r, r), 0, 2 * kPi, 0, 2 * kPi).Face());
                break;
        }
    }
    return tvk::makeBody(all);
}

void SilhouettesVsOcct(benchmark::State& state) {
    wiring();
    const tvk::BodyPtr body = CurvedFaces();
    ACurveClass holder;
    GEI_SetBody(&holder, KernelObject::OfBody(body));
    // The view line is about 14 degrees from horizontal and the axes lean at most 16 degrees from
    // z, so it stays at least 60 degrees from every axis. That is well past the cones' half-angle
    // of 20 degrees; viewed along a line closer to its axis than that, a cone has no silhouette.
    // Moving the eye towards the z axis would change how many faces have lines.
    const Pt3D eye(300, 120, 80), target(0, 0, 0);
    const gp_Vec direction(target.x - eye.x, target.y - eye.y, target.z - eye.z);
    std::vector<TopoDS_Face> faces;
    for (int f = 0; f < body->faceCount(); ++f)
        faces.push_back(tvk::faceAt(*body, f));
    std::vector<gp_Pnt> points;
    // The reference's lines, sampled as ours are: the points of a walking line, a
    // circle's at equal steps, a line's ends on the face.
    auto reference = [&](std::vector<int>* facesWithLines) {
        // The points are thrown away on each call but their storage is kept, as in the edge
        // benchmark. The list of faces is filled only when the caller passes one: the check does,
        // the timed calls pass null.
        points.clear();
        int lines = 0;
        for (std::size_t f = 0; f < faces.size(); ++f) {
            // The surface adaptor and its domain are built anew for every face and count in the
            // reference's time. The domain keeps the contour within the face's bounds.
            const Handle(BRepAdaptor_Surface) surface = new BRepAdaptor_Surface(faces[f]);
            const Handle(BRepTopAdaptor_TopolTool) domain = new BRepTopAdaptor_TopolTool(surface);
            // Built from a vector, the contour is that of a parallel view: only the direction from
            // eye to target matters, not the eye's distance.
            Contap_Contour contour(direction);
            contour.Perform(surface, domain);
            // A face whose contour fails or is empty adds no points and is not listed, so it
            // counts as one without a silhouette.
            if (!contour.IsDone() || contour.NbLines() == 0)
                continue;
            if (facesWithLines != nullptr)
                facesWithLines->push_back(static_cast<int>(f));
            for (int i = 1; i <= contour.NbLines(); ++i) {
                const Contap_Line& line = contour.Line(i);
                ++lines;
                switch (line.TypeContour()) {
                    case Contap_Walking:
                        for (int k = 1; k <= line.NbPnts(); ++k)
                            points.push_back(line.Point(k).Value());
                        break;
                    case Contap_Circle: {
                        const gp_Circ c = line.Circle();
                        // Both ends are included, so a circle gives 33 points and the last closes
                        // it on the first.
                        for (int k = 0; k <= 32; ++k)
                            points.push_back(ElCLib::Value(2 * kPi * k / 32, c));
                        break;
                    }
                    default:
                        // A straight line is fully given by its vertices. Every type other than
                        // walking lines and circles also ends up here and adds its vertices alone.
                        for (int k = 1; k <= line.NbVertex(); ++k)
                            points.push_back(line.Vertex(k).Value());
                        break;
                }
            }
        }
        return lines;
    };
    // Both find silhouettes on the same faces.
    std::vector<int> referenceFaces;
    reference(&referenceFaces);
    int oursWith = 0;
    // A face counts once however many pieces its silhouette has, matching the reference, which
    // lists each face once. This asks the kernel layer directly, since the curves in the made list
    // are not counted by face.
    for (int f = 0; f < body->faceCount(); ++f) {
        std::vector<tvk::geom::FaceCurve> pieces;
        const Pt3D d = target - eye;
        if (tvk::geom::faceSilhouettes(*body, f, {d.x, d.y, d.z}, {}, pieces).ok() && !pieces.empty())
            ++oursWith;
    }
    kelList made;
    if (!bench::Agree(state,
                      GEI_MakeSilhouetteCurves(&holder, eye, target, &made) == 1 &&
                          oursWith == static_cast<int>(referenceFaces.size()),
                      std::to_string(oursWith) + " faces with silhouettes against " +
                          std::to_string(referenceFaces.size())))
        return;
    DeleteAll(made);
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const double seconds =
                bench::TimeOf([&] { GEI_MakeSilhouetteCurves(&holder, eye, target, &made); });
            DeleteAll(made);
            return seconds;
        },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(reference(nullptr)); }); });
    GEI_SetBody(&holder, KernelObject());
    state.counters["faces"] = body->faceCount();
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(SilhouettesVsOcct)->Unit(benchmark::kMillisecond)->Iterations(6);

// ---- edges of curves of every kind -------------------------------------------------------------

Handle(Geom_BSplineCurve)
    Clamped(const std::vector<Pt3D>& poles, int degree, const std::vector<double>& knots,
            const std::vector<int>& mults, const std::vector<double>* weights) {
    // OpenCASCADE arrays are given bounds from 1 here, hence the i + 1 in both loops. The poles
    // must not be empty.
    TColgp_Array1OfPnt p(1, static_cast<int>(poles.size()));
    TColStd_Array1OfReal w(1, static_cast<int>(poles.size()));
    for (std::size_t i = 0; i < poles.size(); ++i) {
        p.SetValue(static_cast<int>(i) + 1, Pnt(poles[i]));
        // Without weights this array holds ones and goes unused: the curve is then built as a
        // non-rational one below.
        w.SetValue(static_cast<int>(i) + 1, weights != nullptr ? (*weights)[i] : 1.0);
    }
    // The multiplicities must add up to poles + degree + 1, or the curve's constructor throws. The
    // callers keep to this: 3 + 3 = 3 + 2 + 1 for the conic and 4 + 1 + 1 + 4 = 6 + 3 + 1 for the
    // cubic.
    TColStd_Array1OfReal k(1, static_cast<int>(knots.size()));
    TColStd_Array1OfInteger m(1, static_cast<int>(mults.size()));
    for (std::size_t i = 0; i < knots.size(); ++i) {
        k.SetValue(static_cast<int>(i) + 1, knots[i]);
        m.SetValue(static_cast<int>(i) + 1, mults[i]);
    }
    return weights != nullptr ? new Geom_BSplineCurve(p, w, k, m, degree)
                              : new Geom_BSplineCurve(p, k, m, degree);
}

// The curves, and a maker of the same edge for the reference.
struct Curves {
    // The two vectors run in parallel: each case below adds one entry to both, so index i is the
    // same curve on both sides and its kind is i % kKinds. A new case must keep this.
    std::vector<std::unique_ptr<EntData>> entities;
    std::vector<std::function<TopoDS_Edge()>> reference;

    Curves() {
        std::mt19937 random(13);
        std::uniform_real_distribution<double> spread(-1.0, 1.0);
        auto at = [&] { return Pt3D(100 * spread(random), 100 * spread(random), 100 * spread(random)); };
        for (int i = 0; i < kCurves; ++i) {
            const Pt3D c = at();
            switch (i % kKinds) {
                case 0: {
                    // The x step is between 2 and 4, so the line never has zero length and an edge
                    // can always be made.
                    const Pt3D b = c + Pt3D(3 + spread(random), spread(random), spread(random));
                    entities.push_back(std::make_unique<LineClass>(&c, &b));
                    // The makers capture by value because they are called long after this loop's
                    // locals are gone.
                    reference.push_back([c, b] { return BRepBuilderAPI_MakeEdge(Pnt(c), Pnt(b)).Edge(); });
                    break;
                }
                case 1: {
                    CircleArcRecord arc;
                    arc.center = c;
                    arc.radius = 2 + spread(random);
                    // Degrees: the start lies in 0 to 180 and the sweep in 60 to 240, so the end
                    // is always past the start and the arc never closes. The reference converts to
                    // radians.
                    arc.startAngle = 90 * (1 + spread(random));
                    arc.endAngle = arc.startAngle + 60 + 90 * (1 + spread(random));
                    entities.push_back(std::make_unique<CircleClass>(arc));
                    reference.push_back([arc] {
                        const gp_Circ circle(gp_Ax2(Pnt(arc.center), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)),
                                             arc.radius);
                        return BRepBuilderAPI_MakeEdge(circle, arc.startAngle * kDeg, arc.endAngle * kDeg)
                            .Edge();
                    });
                    break;
                }
                case 2: {
                    // The ratio stays between 0.2 and 0.8, so the minor radius is below the major
                    // one, as gp_Elips requires.
                    const double a = 3 + spread(random), ratio = 0.5 + 0.3 * spread(random);
                    const double s = 90 * (1 + spread(random)), e = s + 60 + 90 * (1 + spread(random));
                    entities.push_back(
                        std::make_unique<EllipseClass>(c, Pt3D(1, 0, 0), Pt3D(0, 0, 1), a, ratio, s, e, 2));
                    reference.push_back([c, a, ratio, s, e] {
                        const gp_Elips ellipse(gp_Ax2(Pnt(c), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), a,
                                               a * ratio);
                        return BRepBuilderAPI_MakeEdge(ellipse, s * kDeg, e * kDeg).Edge();
                    });
                    break;
                }
                case 3: {
                    auto conic = std::make_unique<ConicClass>();
                    const Pt3D ends[2] = {c, c + Pt3D(4 + spread(random), 0, spread(random))};
                    // The two ends share the same y and the apex is 2 to 4 above it, so the three
                    // points are never in line and the conic does not collapse.
                    const Pt3D apex = c + Pt3D(2, 3 + spread(random), 0);
                    const double rho = 0.7 + 0.1 * spread(random);
                    conic->AssignPts(ends, 2);
                    conic->SetSlopeControl(apex);
                    conic->SetRhoValue(rho);
                    entities.push_back(std::move(conic));
                    reference.push_back([ends, apex, rho] {
                        const double k = GEI_ConicKernelRho(rho);
                        // With end weights of 1 and a middle weight w, the curve's middle point
                        // lies w / (1 + w) of the way from the chord's midpoint to the apex.
                        // Setting w = k / (1 - k) makes that fraction k: k = 0.5 gives w = 1, a
                        // parabola, and k = 0.6 gives w = 1.5. k must stay below 1.
                        const std::vector<double> weights = {1.0, k / (1.0 - k), 1.0};
                        return BRepBuilderAPI_MakeEdge(
                                   Clamped({ends[0], apex, ends[1]}, 2, {0.0, 1.0}, {3, 3}, &weights))
                            .Edge();
                    });
                    break;
                }
                default: {
                    std::vector<Pt3D> poles;
                    // Neighbouring poles are exactly 1 apart in x, so no two coincide.
                    for (int k = 0; k < 6; ++k)
                        poles.push_back(c + Pt3D(k, 2 * spread(random), spread(random)));
                    auto spline = std::make_unique<BSplClass>();
                    spline->SetSubType(BSPL_CONTROL_POINTS);
                    spline->AssignPts(poles.data(), static_cast<int32_t>(poles.size()));
                    entities.push_back(std::move(spline));
                    // A clamped cubic with evenly spaced inner knots: six poles leave room for two
                    // of them, at 1/3 and 2/3.
                    reference.push_back([poles] {
                        return BRepBuilderAPI_MakeEdge(
                                   Clamped(poles, 3, {0.0, 1.0 / 3, 2.0 / 3, 1.0}, {4, 1, 1, 4}, nullptr))
                            .Edge();
                    });
                    break;
                }
            }
        }
    }
};

// The edge's ends through the kernel layer, against the reference edge's.
bool SameEnds(const KernelObject& edge, const TopoDS_Edge& reference) {
    // An edge the kernel layer cannot read as a curve counts as a difference, not as an error.
    const auto curve = tvk::geom::CurveEdge::make(edge.body, edge.index);
    if (!curve)
        return false;
    const BRepAdaptor_Curve direct(reference);
    for (int end : {0, 1}) {
        tvk::Point3 p;
        curve->evaluate(end, &p, nullptr);
        Pt3D q;
        Pt3D_FromPosition(&q, p);
        // Start is compared with start and end with end, so an open curve that runs the other way
        // fails. The limit is an absolute distance.
        if (Distance(q, direct.Value(end == 0 ? direct.FirstParameter() : direct.LastParameter())) > 1e-9)
            return false;
    }
    return true;
}

void CurveEdgesVsOcct(benchmark::State& state) {
    wiring();
    const Curves curves;
    // Takes an index in the full list of curves: with argument 2 it passes 2, 7, 12 and so on, and
    // with kAllKinds it passes every index.
    const auto timed = [&](std::size_t i) {
        return state.range(0) == kAllKinds || static_cast<int>(i % kKinds) == state.range(0);
    };
    std::vector<KernelObject> ours(curves.entities.size());
    std::vector<TopoDS_Edge> theirs(curves.entities.size());
    // All 10,000 curves are checked whichever kind is to be timed, so one bad curve skips the
    // benchmark for every argument.
    for (std::size_t i = 0; i < curves.entities.size(); ++i) {
        if (!bench::Agree(state,
                          GEI_MakeCurveBody(curves.entities[i].get(), &ours[i]) == 1 &&
                              SameEnds(ours[i], curves.reference[i]()),
                          "curve " + std::to_string(i) + " (kind " + std::to_string(i % kKinds) + ")"))
            return;
    }
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            // Last pass's edges are let go outside the time, as the reference's are.
            ours.assign(curves.entities.size(), KernelObject());
            return bench::TimeOf([&] {
                // Both sides walk the whole list and test each index, so the cost of skipping the
                // other kinds is the same in both times.
                for (std::size_t i = 0; i < curves.entities.size(); ++i)
                    if (timed(i))
                        GEI_MakeCurveBody(curves.entities[i].get(), &ours[i]);
            });
        },
        [&] {
            // The vector keeps its size, so the timed loop writes into slots that already exist
            // and never allocates for it.
            theirs.assign(curves.entities.size(), TopoDS_Edge());
            return bench::TimeOf([&] {
                for (std::size_t i = 0; i < curves.entities.size(); ++i)
                    if (timed(i))
                        theirs[i] = curves.reference[i]();
            });
        });
    state.counters["curves"] = state.range(0) == kAllKinds ? kCurves : kCurves / kKinds;
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
// The range includes its upper end: six benchmarks, arguments 0 to 5.
BENCHMARK(CurveEdgesVsOcct)->DenseRange(0, kAllKinds)->Unit(benchmark::kMillisecond)->Iterations(6);

// ---- fitted B-splines --------------------------------------------------------------------------

void FitBSplinesVsOcct(benchmark::State& state) {
    wiring();
    std::mt19937 random(14);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    std::vector<std::unique_ptr<BSplClass>> splines;
    std::vector<Handle(TColgp_HArray1OfPnt)> points;
    std::vector<gp_Vec> starts, ends;
    for (int i = 0; i < kFits; ++i) {
        std::vector<Pt3D> defs;
        // The x values step by at least 1 - 0.6 = 0.4, so neighbouring points never coincide; the
        // interpolation needs them apart.
        for (int k = 0; k < kFitPoints; ++k)
            defs.emplace_back(k + 0.3 * spread(random), 3 * std::sin(0.4 * k) + spread(random),
                              spread(random));
        // The handles: the start direction from point 0, the end direction from the last point.
        const Pt3D start(1, spread(random), 0), end(1, 0, spread(random));
        defs.push_back(defs.front() + start);
        // The last point is taken by index because back() is by now the start handle. The list
        // ends up with 22 entries: the 20 points, then the start handle at 20 and the end handle
        // at 21.
        defs.push_back(defs[kFitPoints - 1] + end);
        auto spline = std::make_unique<BSplClass>();
        spline->SetSubType(BSPL_THROUGH_POINTS);
        spline->AssignPts(defs.data(), static_cast<int32_t>(defs.size()));
        spline->InitSlopes();
        // Both ends have their slope switched on, because the reference loads a tangent at both.
        spline->SetSlopeStatus(0, 1);
        spline->SetSlopeStatus(1, 1);
        splines.push_back(std::move(spline));
        // Holds the 20 points alone: the handles are not points of the curve, and the reference
        // gets them as tangents instead.
        Handle(TColgp_HArray1OfPnt) through = new TColgp_HArray1OfPnt(1, kFitPoints);
        for (int k = 0; k < kFitPoints; ++k)
            through->SetValue(k + 1, Pnt(defs[static_cast<std::size_t>(k)]));
        points.push_back(through);
        // Going through gp_Dir makes the tangents unit length. The reference's parameter is chord
        // length, so a derivative of length 1 suits it at the ends.
        starts.emplace_back(gp_Dir(start.x, start.y, start.z));
        ends.emplace_back(gp_Dir(end.x, end.y, end.z));
    }
    auto reference = [&](std::size_t i) {
        GeomAPI_Interpolate interpolate(points[i], Standard_False, 1e-7);
        // The last argument turns off the scaling of tangents, so the unit vectors are used as
        // they are. Load must come before Perform, and the curve exists only after Perform.
        interpolate.Load(starts[i], ends[i], Standard_False);
        interpolate.Perform();
        return BRepBuilderAPI_MakeEdge(interpolate.Curve()).Edge();
    };
    std::vector<KernelObject> ours(splines.size());
    std::vector<TopoDS_Edge> theirs(splines.size());
    for (std::size_t i = 0; i < splines.size(); ++i) {
        tvk::BodyPtr wire;
        const int16_t made = GEI_MakeFitBSplEdge(splines[i].get(), 0, &ours[i], &wire);
        bool same = made == 1 && SameEnds(ours[i], reference(i));
        // Both pass through every point at the same chord-length parameter, and leave
        // and reach the ends with the same derivative: the same cubic.
        if (same) {
            // Not tested for null: SameEnds has already made a curve from this same edge, or same
            // would be false.
            const auto curve = tvk::geom::CurveEdge::make(ours[i].body, ours[i].index);
            // Interpolated once more because the checks below need the curve itself, while
            // reference() hands back an edge.
            const Handle(Geom_BSplineCurve) direct = [&] {
                GeomAPI_Interpolate interpolate(points[i], Standard_False, 1e-7);
                interpolate.Load(starts[i], ends[i], Standard_False);
                interpolate.Perform();
                return interpolate.Curve();
            }();
            // Given no parameters, the interpolation spaces its points by chord length, so this
            // span is the sum of the distances between neighbouring points. Adding those up in
            // "along" gives each point's parameter on the reference, and along / total gives ours.
            const double total = direct->LastParameter() - direct->FirstParameter();
            double along = 0.0;
            for (int k = 1; k <= kFitPoints && same; ++k) {
                if (k > 1)
                    along += points[i]->Value(k).Distance(points[i]->Value(k - 1));
                tvk::Point3 p;
                curve->evaluate(along / total, &p, nullptr);
                Pt3D q;
                Pt3D_FromPosition(&q, p);
                same = Distance(q, direct->Value(direct->FirstParameter() + along)) <= 1e-9 &&
                       Distance(q, points[i]->Value(k)) <= 1e-9;
            }
            for (int end : {0, 1}) {
                tvk::Point3 p, d;
                curve->evaluate(end, &p, &d);
                gp_Pnt q;
                gp_Vec v;
                direct->D1(end == 0 ? direct->FirstParameter() : direct->LastParameter(), q, v);
                const gp_Vec w(d.x, d.y, d.z);
                // The same end derivative: ours runs over [0, 1], the reference over the chord length.
                same = same && v.Magnitude() > 0.0 && (w - v * total).Magnitude() <= 1e-9 * total;
            }
        }
        if (!bench::Agree(state, same, "fitted B-spline " + std::to_string(i)))
            return;
    }
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                for (std::size_t i = 0; i < splines.size(); ++i) {
                    // Declared inside the loop, so letting go of the wire counts in our time, as
                    // destroying the interpolator does in the reference's.
                    tvk::BodyPtr wire;
                    GEI_MakeFitBSplEdge(splines[i].get(), 0, &ours[i], &wire);
                }
            });
        },
        [&] {
            return bench::TimeOf([&] {
                for (std::size_t i = 0; i < splines.size(); ++i)
                    theirs[i] = reference(i);
            });
        });
    state.counters["splines"] = kFits;
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(FitBSplinesVsOcct)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

// Defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
