// Where curve edges meet, and the circle touching three plane curves (see geom.h).
#include <ElSLib.hxx>
#include <GProp_PEquation.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dGcc_Circ2d3Tan.hxx>
#include <Geom2dGcc_QualifiedCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAPI.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ProjLib.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/kernel/geometry/geom_occt.h"

namespace tvk::geom {
namespace {

// The curve of an edge restricted to its range (the whole curve for a closed one).
Handle(Geom_Curve) rangeCurve(const CurveEdge& e) {
    const CurveEdge::Impl& m = e.impl();
    // A periodic curve is returned as the edge's own handle, not a copy, so a caller must not
    // modify what it gets here.
    if (m.periodic)
        return m.curve;
    return new Geom_TrimmedCurve(m.curve, m.first, m.last);
}

// A foot within the range of the curve, closer than the tolerance: its parameter.
bool footWithin(const CurveEdge& e, const gp_Pnt& p, double tolerance, double* parameter) {
    CurveFoot foot;
    // A foot on the extension is refused however near p lies. The parameter stays unwritten on
    // every false return, so callers may read it only after true.
    if (!e.closestPoint({p.X(), p.Y(), p.Z()}, foot) || foot.onExtension)
        return false;
    if (p.Distance(toPnt(foot.point)) > tolerance)
        return false;
    *parameter = foot.parameter;
    return true;
}

Outcome failed(const char* message) {
    Outcome o;
    o.code = Code::failed;
    o.message = message;
    return o;
}

}  // namespace

// Fits one plane through nine samples of each curve plus the extra points. Both out and *size are
// written only on success, and size may be null when the caller has no use for it.
bool curvesPlane(std::span<const CurveEdge* const> curves, std::span<const gp_Pnt> extra, gp_Pln& out,
                 double* size) {
    constexpr int kSamples = 9;
    const int count = static_cast<int>(curves.size()) * kSamples + static_cast<int>(extra.size());
    if (count < 3)
        return false;
    // The array counts from 1 and is sized for every sample, so add has to run exactly count times
    // before the fit. A null curve or a failed evaluation returns before a partly filled array can
    // be used.
    TColgp_Array1OfPnt samples(1, count);
    double largest = 0.0;
    int at = 1;
    auto add = [&](const gp_Pnt& p) {
        samples.SetValue(at++, p);
        largest = std::max({largest, std::abs(p.X()), std::abs(p.Y()), std::abs(p.Z())});
    };
    for (const CurveEdge* curve : curves) {
        if (curve == nullptr)
            return false;
        for (int i = 0; i < kSamples; ++i) {
            Point3 p;
            if (!curve->evaluate(static_cast<double>(i) / (kSamples - 1), &p, nullptr))
                return false;
            add(toPnt(p));
        }
    }
    for (const gp_Pnt& p : extra)
        add(p);
    // The fit tolerance grows with the coordinates, since rounding does too: a largest coordinate
    // of 5000 allows 5e-4, while anything up to 1 allows 1e-7.
    const GProp_PEquation plane(samples, 1e-7 * std::max(1.0, largest));
    if (!plane.IsPlanar())
        return false;
    out = plane.Plane();
    if (size != nullptr)
        *size = largest;
    return true;
}

// Candidates come from the extrema between the curves and from their four end points. All of them
// pass through add, which requires a foot on both curves and drops repeats. Finding none is a
// success with an empty list.
Outcome intersectCurves(const CurveEdge& a, const CurveEdge& b, double tolerance, std::vector<Point3>& out) {
    out.clear();
    try {
        const CurveEdge::Impl& ma = a.impl();
        const CurveEdge::Impl& mb = b.impl();
        // Each met point with its parameter on the first curve.
        std::vector<std::pair<double, gp_Pnt>> met;
        auto add = [&](const gp_Pnt& p) {
            double u = 0.0;
            if (!footWithin(a, p, tolerance, &u))
                return;
            double v = 0.0;
            if (!footWithin(b, p, tolerance, &v))
                return;
            // A meeting at a shared end can turn up as an extremum and again as an end point of
            // each curve; only the first one found is kept.
            for (const auto& [w, q] : met) {
                if (q.Distance(p) <= tolerance)
                    return;
            }
            met.emplace_back(u, p);
        };
        GeomAPI_ExtremaCurveCurve extrema(ma.curve, mb.curve, ma.first, ma.last, mb.first, mb.last);
        // Parallel curves keep a constant distance and have no isolated closest pairs to list, so
        // for them only the end points below can give a result.
        if (!extrema.Extrema().IsParallel()) {
            for (int i = 1; i <= extrema.NbExtrema(); ++i) {
                // Extrema also include farthest pairs and near misses. With a tolerance of 0.01, a
                // pair 0.004 apart passes and its midpoint lies 0.002 from either curve.
                if (extrema.Distance(i) > tolerance)
                    continue;
                gp_Pnt pa, pb;
                extrema.Points(i, pa, pb);
                add(gp_Pnt((pa.XYZ() + pb.XYZ()) * 0.5));
            }
        }
        // Ends lying on the other curve: where curves meet at an end, touch there, or
        // overlap along a stretch.
        for (const gp_Pnt& p : {ma.startPoint, ma.endPoint, mb.startPoint, mb.endPoint})
            add(p);
        // Results follow the first curve. If a runs along x from 0 to 10 and b from 4 to 15, the
        // end points at 0 and 15 fail the foot test and the answer is 4, then 10.
        std::sort(met.begin(), met.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [u, p] : met)
            out.push_back(toPoint3(p));
        return {};
    } catch (const Standard_Failure& failure) {
        out.clear();
        Outcome o;
        o.code = Code::kernelError;
        o.message = std::string("intersection: ") + failure.GetMessageString();
        return o;
    }
}

// Works in two dimensions: finds the common plane, flattens curves and picks into it, solves there
// and lifts the chosen circle back. All steps must use the same pln, or the coordinates would not
// match. The failures returned along the way leave out untouched.
Outcome circleTangentToThree(const CurveEdge* const curves[3], const Point3 picks[3], TangentCircle& out) {
    try {
        for (int k = 0; k < 3; ++k) {
            if (curves[k] == nullptr)
                return failed("tangent circle: a curve is missing");
        }
        gp_Pln pln;
        double size = 0.0;
        // The array parameter is really a pointer, so the length 3 has to be given to the span
        // explicitly.
        if (!curvesPlane(std::span<const CurveEdge* const>(curves, 3), {}, pln, &size))
            return failed("tangent circle: the curves do not lie in one plane");

        Handle(Geom2d_Curve) flat[3];
        Geom2dAdaptor_Curve adaptors[3];
        double guesses[3];
        for (int k = 0; k < 3; ++k) {
            flat[k] = GeomAPI::To2d(rangeCurve(*curves[k]), pln);
            if (flat[k].IsNull())
                return failed("tangent circle: a curve has no plane form");
            adaptors[k].Load(flat[k]);
            // The start of the iteration: the curve's point nearest the pick.
            const gp_Pnt2d pick = ProjLib::Project(pln, toPnt(picks[k]));
            Geom2dAPI_ProjectPointOnCurve project(pick, flat[k]);
            // A pick may have no perpendicular foot on a trimmed curve, and asking for the lowest
            // distance would then throw. The middle of the range serves as the guess instead.
            guesses[k] = project.NbPoints() > 0 ? project.LowerDistanceParameter()
                                                : (flat[k]->FirstParameter() + flat[k]->LastParameter()) / 2;
        }
        // Unqualified lets the circle touch each curve from either side, so it may enclose a curve
        // or lie outside it.
        const Geom2dGcc_QualifiedCurve q0(adaptors[0], GccEnt_unqualified);
        const Geom2dGcc_QualifiedCurve q1(adaptors[1], GccEnt_unqualified);
        const Geom2dGcc_QualifiedCurve q2(adaptors[2], GccEnt_unqualified);
        Geom2dGcc_Circ2d3Tan solver(q0, q1, q2, 1e-9 * std::max(1.0, size), guesses[0], guesses[1],
                                    guesses[2]);
        if (!solver.IsDone() || solver.NbSolutions() < 1)
            return failed("tangent circle: no circle touches the three curves");
        // Of several circles, the one touching nearest the picks.
        int best = 0;
        double bestDistance = std::numeric_limits<double>::infinity();
        gp_Pnt bestTouch[3];
        for (int i = 1; i <= solver.NbSolutions(); ++i) {
            // The solver's parameters on the circle and on the curve are required outputs that go
            // unused; only the touching points matter.
            double par = 0.0, arg = 0.0;
            gp_Pnt2d touch2d[3];
            solver.Tangency1(i, par, arg, touch2d[0]);
            solver.Tangency2(i, par, arg, touch2d[1]);
            solver.Tangency3(i, par, arg, touch2d[2]);
            double d = 0.0;
            gp_Pnt touch[3];
            for (int k = 0; k < 3; ++k) {
                touch[k] = ElSLib::Value(touch2d[k].X(), touch2d[k].Y(), pln);
                d += touch[k].Distance(toPnt(picks[k]));
            }
            // The sum over the three picks decides: distances 1, 2 and 3 (6) beat 0, 0 and 7 (7).
            // On a tie the earlier solution stays.
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
                std::copy(touch, touch + 3, bestTouch);
            }
        }
        const gp_Circ2d circle = solver.ThisSolution(best);
        out.center = toPoint3(ElSLib::Value(circle.Location().X(), circle.Location().Y(), pln));
        const gp_Dir n = pln.Axis().Direction();
        // The sign of the normal comes from the plane fit, not from the sense of the curves.
        out.normal = {n.X(), n.Y(), n.Z()};
        out.radius = circle.Radius();
        for (int k = 0; k < 3; ++k)
            out.touch[k] = toPoint3(bestTouch[k]);
        return {};
    } catch (const Standard_Failure& failure) {
        Outcome o;
        o.code = Code::kernelError;
        o.message = std::string("tangent circle: ") + failure.GetMessageString();
        return o;
    }
}

}  // namespace tvk::geom
