// Free-form curve and surface bodies (see geom_fit.h).
#include "platform/kernel/geometry/geom_fit.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace tvk::geom {
namespace {

// Upper limit on the samples of one curve fit. Each retry takes n to 2n - 1, so a start of 17 runs
// 33, 65 and so on and ends exactly at 16385, whereas a start of 161 makes its last try at 10241.
constexpr int kMaxCurveSamples = 16385;
// Limit per direction, so the work grows with its square. From 9 the rounds are 17, 33, 65, 129
// and 257, and the last one interpolates 257 x 257 = 66049 points.
constexpr int kMaxSurfaceSamples = 257;

// Infinity is refused as well as NaN. Points from callers and from callbacks pass through here
// before they reach the solver or the kernel.
bool finite(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

gp_Pnt pnt(const Point3& p) {
    return gp_Pnt(p.x, p.y, p.z);
}

gp_Vec vec(const Point3& p) {
    return gp_Vec(p.x, p.y, p.z);
}

double norm(const Point3& p) {
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

Point3 sub(const Point3& a, const Point3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Point3 add(const Point3& a, const Point3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Point3 scale(const Point3& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}

double dot(const Point3& a, const Point3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point3 cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The cubic B-spline through the points: knots at the parameters (chord length,
// normalised, when none are given), the end derivatives fixed by the given
// directions (scaled to the curve's chord length) or, without one, by the
// parabola through the three points at that end. The interior poles solve one
// tridiagonal system. False with the reason in *why.
bool interpolateRecord(std::span<const Point3> points, const std::vector<double>* parameters,
                       const Point3* startDirection, const Point3* endDirection, double tolerance,
                       BSplineRecord& out, std::string* why) {
    // m points give m + 2 poles: the two end points, two poles set by the end derivatives, and m -
    // 2 interior poles, one for each interior point the curve must pass through.
    const std::size_t m = points.size();
    if (m < 2) {
        *why = "at least two points are needed";
        return false;
    }
    for (const Point3& p : points) {
        if (!finite(p)) {
            *why = "a point is not a number";
            return false;
        }
    }
    std::vector<double> u(m, 0.0);
    double total = 0.0;
    for (std::size_t k = 1; k < m; ++k) {
        const double chord = norm(sub(points[k], points[k - 1]));
        // Written as a negated test so that a NaN chord fails too. With a tolerance of 0 only
        // coincident neighbours are refused. Points that are close but not consecutive are
        // allowed, so a closed or self-crossing curve passes.
        if (!(chord > tolerance)) {
            *why = "two consecutive points lie closer than the tolerance";
            return false;
        }
        // The total is summed even when the caller gives parameters, because it also sets the
        // length of a prescribed end derivative.
        total += chord;
        u[k] = total;
    }
    if (parameters != nullptr) {
        // The vector must hold one parameter per point. They may start anywhere and be unevenly
        // spaced, but must strictly increase, since the divisions below use their differences.
        u = *parameters;
        for (std::size_t k = 1; k < m; ++k) {
            if (!(u[k] > u[k - 1])) {
                *why = "the parameters do not increase";
                return false;
            }
        }
    } else {
        // Chord lengths become parameters from 0 to 1. Chords of 3 and 1, for example, give 0,
        // 0.75 and 1, so a longer gap takes a longer stretch of parameter.
        for (double& v : u)
            v /= total;
    }
    const double span = u[m - 1] - u[0];
    // The derivative at an end: the given direction, or the parabola's.
    auto endDerivative = [&](bool atStart, const Point3* direction) {
        // Only the direction of the given vector counts. Its length is replaced by total / span,
        // the mean speed along the chords. A null, non-finite or nearly zero direction falls
        // through to the estimates below.
        if (direction != nullptr && finite(*direction) && norm(*direction) > 1e-12)
            return scale(*direction, total / (norm(*direction) * span));
        // Two points cannot define a parabola, so the chord itself is the derivative. If neither
        // end has a direction, all four poles then lie on the straight segment.
        if (m == 2)
            return scale(sub(points[1], points[0]), 1.0 / span);
        // The three points are taken from the end inwards, so the same formula serves both ends.
        // With parameters 0, 1, 2 the weights are -3/2, 2, -1/2 at the start and 3/2, -2, 1/2 at
        // the finish, listed from the end point inwards.
        const std::size_t a = atStart ? 0 : m - 1, b = atStart ? 1 : m - 2, c = atStart ? 2 : m - 3;
        const double ta = u[a], tb = u[b], tc = u[c];
        // The derivative at ta of the quadratic through the three points.
        const double wa = (2 * ta - tb - tc) / ((ta - tb) * (ta - tc));
        const double wb = (ta - tc) / ((tb - ta) * (tb - tc));
        const double wc = (ta - tb) / ((tc - ta) * (tc - tb));
        return add(add(scale(points[a], wa), scale(points[b], wb)), scale(points[c], wc));
    };
    const Point3 d0 = endDerivative(true, startDirection);
    const Point3 d1 = endDerivative(false, endDirection);

    out = BSplineRecord{};
    out.degree = 3;
    out.knots.reserve(m + 6);
    // Four equal knots clamp a cubic to its first and last poles. The count is 4 + (m - 2) + 4 = m
    // + 6, which equals poles + degree + 1 as a B-spline requires.
    out.knots.insert(out.knots.end(), 4, u[0]);
    for (std::size_t k = 1; k + 1 < m; ++k)
        out.knots.push_back(u[k]);
    out.knots.insert(out.knots.end(), 4, u[m - 1]);
    std::vector<Point3>& pole = out.poles;
    pole.assign(m + 2, Point3{});
    pole[0] = points[0];
    // A clamped cubic leaves its first pole with derivative 3 (P1 - P0) / (u1 - u0). Solving that
    // for P1 gives this pole, and the pole before the last follows in the same way with the sign
    // reversed.
    pole[1] = add(points[0], scale(d0, (u[1] - u[0]) / 3.0));
    pole[m] = sub(points[m - 1], scale(d1, (u[m - 1] - u[m - 2]) / 3.0));
    pole[m + 1] = points[m - 1];
    if (m == 2)
        return true;
    // Row k (1 .. m - 2): the curve at u[k], a knot, is a N_k + b N_k+1 + c N_k+2
    // of the poles k, k + 1, k + 2; Thomas' algorithm on the unknowns 2 .. m - 1.
    const std::vector<double>& knot = out.knots;
    auto basisAtKnot = [&](std::size_t k, double n[3]) {
        // The cubic basis functions of the span starting at knot k + 3 (value
        // u[k]) that do not vanish there, by the Cox-de Boor recursion.
        const std::size_t j = k + 3;
        // Four copies of u[0] come first, so u[k] is knot k + 3. Evaluating exactly on that knot
        // makes left[1] zero, which is why the fourth basis value vanishes and each row has only
        // three terms.
        const double x = knot[j];
        double left[4], right[4], b[4] = {1, 0, 0, 0};
        for (int r = 1; r <= 3; ++r) {
            left[r] = x - knot[j + 1 - static_cast<std::size_t>(r)];
            right[r] = knot[j + static_cast<std::size_t>(r)] - x;
            double saved = 0.0;
            for (int s2 = 0; s2 < r; ++s2) {
                const double denom = right[s2 + 1] + left[r - s2];
                const double temp = denom != 0.0 ? b[s2] / denom : 0.0;
                b[s2] = saved + right[s2 + 1] * temp;
                saved = left[r - s2] * temp;
            }
            b[r] = saved;
        }
        n[0] = b[0];  // pole k
        n[1] = b[1];  // pole k + 1
        n[2] = b[2];  // pole k + 2 (b[3], pole k + 3, is 0 at its first knot)
    };
    const std::size_t rows = m - 2;
    // Elimination turns each row into pole[r + 2] + cPrime[r] * pole[r + 3] = dPrime[r], so two
    // arrays hold the whole state and the cost is linear in the number of points.
    std::vector<double> cPrime(rows);
    std::vector<Point3> dPrime(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t k = r + 1;
        double n[3];
        basisAtKnot(k, n);
        Point3 rhs = points[k];
        // Poles 1 and m are already known, so their terms move to the right-hand side and their
        // coefficients become 0 below. With three points the single row is both first and last,
        // and both terms move.
        if (k == 1)
            rhs = sub(rhs, scale(pole[1], n[0]));
        if (k == m - 2)
            rhs = sub(rhs, scale(pole[m], n[2]));
        const double a = k == 1 ? 0.0 : n[0];
        const double c = k == m - 2 ? 0.0 : n[2];
        // The pivot after the previous row has been eliminated. The negated comparison below also
        // stops on NaN, before anything is divided by it.
        const double denom = n[1] - (r > 0 ? a * cPrime[r - 1] : 0.0);
        if (!(std::abs(denom) > 1e-14)) {
            *why = "the interpolation system is singular";
            return false;
        }
        cPrime[r] = c / denom;
        dPrime[r] = scale(r > 0 ? sub(rhs, scale(dPrime[r - 1], a)) : rhs, 1.0 / denom);
    }
    // Row r solves for pole r + 2, so the last row gives pole m - 1 directly. The earlier poles
    // follow backwards, each needing the one after it.
    pole[rows + 1] = dPrime[rows - 1];
    // The decrement inside the test makes the body start at rows - 2 and end at 0 without the
    // unsigned index wrapping. With a single row it does not run.
    for (std::size_t r = rows - 1; r-- > 0;)
        pole[r + 2] = sub(dPrime[r], scale(pole[r + 3], cPrime[r]));
    return true;
}

// Writes the edge's parameter range to *a and *b. The handle is null for an edge that has no 3D
// curve, so the caller has to test it before use.
Handle(Geom_Curve) curveOf(const Body& body, int edge, double* a, double* b) {
    return BRep_Tool::Curve(edgeAt(body, edge), *a, *b);
}

}  // namespace

// The tolerance here is the smallest distance allowed between neighbouring points, not a fitting
// error: the curve passes through the points themselves, with chord-length parameters.
OpResult interpolateCubic(std::span<const Point3> points, const Point3* startDirection,
                          const Point3* endDirection, double tolerance) {
    BSplineRecord record;
    std::string why;
    if (!interpolateRecord(points, nullptr, startDirection, endDirection, tolerance, record, &why))
        return failedOp(Code::invalidArgument, "interpolation: " + why);
    return makeBSplineEdge(record);
}

// Samples f evenly, interpolates, then compares the curve with f halfway between samples, and
// refines until each midpoint agrees. The comparison is made at equal parameters, so the result
// follows f in its parametrisation as well as its shape.
OpResult fitCurveFunction(const CurveFunction& f, double t0, double t1, double tolerance, int samples) {
    return guardedOp("fitted curve", Fault::curve, [&]() -> OpResult {
        if (!(t1 > t0) || !std::isfinite(t0) || !std::isfinite(t1))
            return failedOp(Code::invalidArgument, "fitted curve: the parameter range is empty");
        // At least five samples are used whatever the caller asks for. A starting count above the
        // limit skips the loop and ends in the failure at the bottom.
        int n = std::max(samples, 5);
        std::vector<Point3> points;
        std::vector<double> params;
        while (n <= kMaxCurveSamples) {
            points.resize(static_cast<std::size_t>(n));
            params.resize(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                params[static_cast<std::size_t>(i)] = t0 + (t1 - t0) * i / (n - 1);
                if (!f(params[static_cast<std::size_t>(i)], &points[static_cast<std::size_t>(i)]) ||
                    !finite(points[static_cast<std::size_t>(i)]))
                    return failedOp(Code::invalidArgument,
                                    "fitted curve: the function has no value at a sample");
            }
            std::string why;
            BSplineRecord record;
            // The true parameters are passed so that curve and function can be compared at the
            // same t. Tolerance 0 refuses only equal neighbours, so a function that gives the same
            // point at two adjacent samples fails here.
            if (!interpolateRecord(points, &params, nullptr, nullptr, 0.0, record, &why))
                return failedOp(Code::failed, "fitted curve: " + why);
            const Handle(Geom_BSplineCurve) curve = toGeomBSpline(record, &why);
            if (curve.IsNull())
                return failedOp(Code::failed, "fitted curve: " + why);
            bool within = true;
            for (int i = 0; i + 1 < n && within; ++i) {
                const double t =
                    0.5 * (params[static_cast<std::size_t>(i)] + params[static_cast<std::size_t>(i + 1)]);
                Point3 expected;
                if (!f(t, &expected) || !finite(expected))
                    return failedOp(Code::invalidArgument,
                                    "fitted curve: the function has no value at a sample");
                // The curve already meets f at the samples, so the midpoints are where it is
                // tested. The first miss ends the check, since one is enough to need a finer
                // round.
                within = curve->Value(t).Distance(pnt(expected)) <= tolerance;
            }
            if (within)
                return edgeBody(curve, curve->FirstParameter(), curve->LastParameter(), "fitted curve");
            // Halves each interval: 17 samples become 33, the old ones fall on the even indices
            // and the midpoints just tested become samples.
            n = 2 * n - 1;
        }
        return failedOp(Code::failed, "fitted curve: the function cannot be followed within the tolerance");
    });
}

OpResult fitSurfacePoints(int countU, int countV, std::span<const Point3> grid, double tolerance) {
    if (countU < 2 || countV < 2 || grid.size() != static_cast<size_t>(countU) * static_cast<size_t>(countV))
        return failedOp(Code::invalidArgument, "fitted surface: the grid is not countU x countV points");
    for (const Point3& p : grid)
        if (!finite(p))
            return failedOp(Code::invalidArgument, "fitted surface: a grid point is not a number");
    return guardedOp("fitted surface", Fault::surface, [&]() -> OpResult {
        // The grid is read with V running fastest, so point (i, j) sits at i * countV + j; with
        // countV = 4, point (2, 1) is entry 9. The kernel's array counts from 1, hence the shifted
        // indices.
        TColgp_Array2OfPnt points(1, countU, 1, countV);
        for (int i = 0; i < countU; ++i)
            for (int j = 0; j < countV; ++j)
                points.SetValue(i + 1, j + 1, pnt(grid[static_cast<size_t>(i) * countV + j]));
        GeomAPI_PointsToBSplineSurface fit;
        // A positive tolerance allows an approximation of degree 3 to 8 with C2 continuity that
        // may miss the points by that much. Zero or less asks for a surface through the points.
        if (tolerance > 0.0)
            fit.Init(points, 3, 8, GeomAbs_C2, tolerance);
        else
            fit.Interpolate(points);
        if (!fit.IsDone())
            return failedOp(Code::failed, "fitted surface: the kernel could not fit the grid");
        BRepBuilderAPI_MakeFace face(fit.Surface(), Precision::Confusion());
        if (!face.IsDone())
            return failedOp(Code::failed, "fitted surface: the kernel could not make the face");
        return sheetOfFace(face.Face());
    });
}

// The surface counterpart of fitCurveFunction: an n x n grid is interpolated, then tested at the
// centre of each cell, and n grows until all centres lie within the tolerance.
OpResult fitSurfaceFunction(const SurfaceFunction& f, double u0, double u1, double v0, double v1,
                            double tolerance) {
    return guardedOp("fitted surface", Fault::surface, [&]() -> OpResult {
        if (!(u1 > u0) || !(v1 > v0) || !std::isfinite(u0 + u1 + v0 + v1))
            return failedOp(Code::invalidArgument, "fitted surface: the parameter box is empty");
        int n = 9;
        while (n <= kMaxSurfaceSamples) {
            TColgp_Array2OfPnt grid(1, n, 1, n);
            // The index is a double so that the same lambda gives the samples at whole numbers and
            // the cell centres at i + 0.5.
            auto u = [&](double i) { return u0 + (u1 - u0) * i / (n - 1); };
            auto v = [&](double j) { return v0 + (v1 - v0) * j / (n - 1); };
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    Point3 p;
                    if (!f(u(i), v(j), &p) || !finite(p))
                        return failedOp(Code::invalidArgument,
                                        "fitted surface: the function has no value at a sample");
                    grid.SetValue(i + 1, j + 1, pnt(p));
                }
            }
            GeomAPI_PointsToBSplineSurface fit;
            fit.Interpolate(grid);
            if (!fit.IsDone())
                return failedOp(Code::failed, "fitted surface: the kernel could not interpolate the samples");
            const Handle(Geom_BSplineSurface) surface = fit.Surface();
            bool within = true;
            for (int i = 0; i + 1 < n && within; ++i) {
                for (int j = 0; j + 1 < n && within; ++j) {
                    Point3 p;
                    if (!f(u(i + 0.5), v(j + 0.5), &p) || !finite(p))
                        return failedOp(Code::invalidArgument,
                                        "fitted surface: the function has no value at a sample");
                    // The interpolation is given points without their u and v, so the surface's
                    // parameters need not match those of f. The distance is therefore measured to
                    // the nearest point of the surface. No projection at all counts as a miss and
                    // leads to a finer grid.
                    GeomAPI_ProjectPointOnSurf project(pnt(p), surface);
                    within = project.NbPoints() > 0 && project.LowerDistance() <= tolerance;
                }
            }
            if (within) {
                BRepBuilderAPI_MakeFace face(surface, Precision::Confusion());
                if (!face.IsDone())
                    return failedOp(Code::failed, "fitted surface: the kernel could not make the face");
                return sheetOfFace(face.Face());
            }
            n = 2 * n - 1;
        }
        return failedOp(Code::failed, "fitted surface: the function cannot be followed within the tolerance");
    });
}

OpResult makeHelix(const HelixRecord& h) {
    if (!(h.pitch > 0.0) || !(h.diameter > 0.0) ||
        !std::isfinite(h.pitch + h.diameter + h.height + h.taperDegrees))
        return failedOp(Code::invalidArgument, "helix: the pitch and the diameter must be above 0");
    // Only the direction of the axis matters, not its length; the extent comes from height and
    // pitch. The curve starts level with axisStart.
    const Point3 axis = sub(h.axisEnd, h.axisStart);
    if (norm(axis) < 1e-9)
        return failedOp(Code::invalidArgument, "helix: the axis has no direction");
    const Point3 a = scale(axis, 1.0 / norm(axis));
    Point3 x = sub(h.startPoint, h.axisStart);
    // Removing the part along the axis leaves the radial direction at angle 0. The start point
    // thus sets only where the turn begins: its distance from the axis and its height along it are
    // ignored, the radius coming from the diameter.
    x = sub(x, scale(a, dot(x, a)));
    if (norm(x) < 1e-9)
        return failedOp(Code::invalidArgument, "helix: the start point lies on the axis");
    x = scale(x, 1.0 / norm(x));
    // With the axis along +Z and x along +X, a right-handed helix gets y along +Y and turns
    // counterclockwise as it rises. Swapping the factors reverses the turn.
    const Point3 y = h.rightHanded ? cross(a, x) : cross(x, a);
    double r0 = h.diameter / 2.0;
    const double rise = h.height > 0.0 ? h.pitch : 0.0;
    // Radius shrink per radian: the spring loses tan(taper) per unit of height; the
    // flat spiral starts a pitch from the centre and grows by a pitch per turn out to
    // half the diameter, (diameter / 2 / pitch - 1) turns.
    double shrink = 0.0;
    double turns = 0.0;
    // A height of zero or less selects the flat spiral, where the taper is not used. In a spring a
    // positive taper narrows it: at 45 degrees and pitch 2 the radius loses 2 per turn.
    if (h.height > 0.0) {
        turns = h.height / h.pitch;
        shrink = std::tan(h.taperDegrees * std::numbers::pi / 180.0) * h.pitch / (2.0 * std::numbers::pi);
    } else {
        if (!(2.0 * h.pitch < h.diameter))
            return failedOp(Code::invalidArgument,
                            "helix: a flat spiral needs a diameter above twice its pitch");
        // For diameter 10 and pitch 1 this gives 5 - 1 = 4 turns, with the radius going from 1 to
        // 5. The turns must be computed before r0 is overwritten, and the negative shrink makes
        // the radius grow.
        turns = r0 / h.pitch - 1.0;
        r0 = h.pitch;
        shrink = -h.pitch / (2.0 * std::numbers::pi);
    }
    const double end = 2.0 * std::numbers::pi * turns;
    // The radius changes linearly, so testing the far end covers the whole spring. With diameter
    // 10, height 6 and a 45 degree taper it would end at 5 - 6 = -1 and is refused.
    if (h.height > 0.0 && r0 - shrink * end <= 1e-9)
        return failedOp(Code::invalidArgument, "helix: the taper closes the spring before its end");
    const CurveFunction f = [&](double theta, Point3* p) {
        const double r = std::max(0.0, r0 - shrink * theta);
        *p = add(add(h.axisStart, scale(a, rise * theta / (2.0 * std::numbers::pi))),
                 add(scale(x, r * std::cos(theta)), scale(y, r * std::sin(theta))));
        return true;
    };
    const double size = std::max(h.diameter / 2.0, h.height);
    // Sixteen intervals per started turn, so 2.5 turns begin with 49 samples. The tolerance scales
    // with the larger of radius and height, but stays at 1e-7 for sizes below 1.
    const int samples = std::max(17, static_cast<int>(std::ceil(turns)) * 16 + 1);
    return fitCurveFunction(f, 0.0, end, 1e-7 * std::max(size, 1.0), samples);
}

// Each curve is swept along its direction into a sheet, and the result is where the two sheets
// meet: the curve that looks like the first along one direction and like the second along the
// other.
OpResult spaceCurve(const Body& first, const Point3& firstDirection, const Body& second,
                    const Point3& secondDirection) {
    return guardedOp("space curve", Fault::curve, [&]() -> OpResult {
        if (norm(firstDirection) < 1e-12 || norm(secondDirection) < 1e-12)
            return failedOp(Code::invalidArgument, "space curve: a direction has no length");
        if (first.edgeCount() == 0 || second.edgeCount() == 0)
            return failedOp(Code::invalidArgument, "space curve: a curve has no edge");
        // Long enough sweeps: both curves' extents together, twice over, each way.
        double reach = 0.0;
        for (const Body* body : {&first, &second}) {
            for (int e = 0; e < body->edgeCount(); ++e) {
                double a = 0.0, b = 0.0;
                const Handle(Geom_Curve) c = curveOf(*body, e, &a, &b);
                if (c.IsNull())
                    continue;
                // Nine points per edge estimate the largest absolute coordinate, measured from the
                // origin, so the distance between the two curves is covered too. Coordinates up to
                // 10 give a reach of 41, and the added 1 keeps it above zero.
                for (int i = 0; i <= 8; ++i) {
                    const gp_Pnt p = c->Value(a + (b - a) * i / 8.0);
                    reach = std::max({reach, std::abs(p.X()), std::abs(p.Y()), std::abs(p.Z())});
                }
            }
        }
        reach = 4.0 * reach + 1.0;
        auto sweep = [&](const Body& body, const Point3& d) {
            const Point3 unit = scale(d, 1.0 / norm(d));
            gp_Trsf back;
            // Moving the curve back by reach and extruding by twice that puts it in the middle of
            // its sheet, so the sign of the direction does not matter. The transform copies the
            // geometry, leaving the input body's shape as it was.
            back.SetTranslation(vec(scale(unit, -reach)));
            const TopoDS_Shape moved = BRepBuilderAPI_Transform(shapeOf(body), back, Standard_True).Shape();
            BRepPrimAPI_MakePrism prism(moved, vec(scale(unit, 2.0 * reach)));
            return prism.Shape();
        };
        const TopoDS_Shape a = sweep(first, firstDirection);
        const TopoDS_Shape b = sweep(second, secondDirection);
        // The False argument postpones the computation, because the approximation option has to be
        // set before Build runs.
        BRepAlgoAPI_Section section(a, b, Standard_False);
        section.Approximation(Standard_True);
        section.Build();
        if (!section.IsDone())
            return failedOp(Code::failed, "space curve: the kernel could not intersect the sweeps");
        OpResult r;
        r.body = makeBody(section.Shape());
        return r;
    });
}

}  // namespace tvk::geom
