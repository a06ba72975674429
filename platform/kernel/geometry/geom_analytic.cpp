// Exact circle and ellipse edges from plain records (see geom.h).
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <cmath>
#include <numbers>

#include "platform/kernel/bodies/model_range.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace tvk::geom {
namespace {

// Makes edge bodies from circle, ellipse, conic and three-point input, and reads circle and
// ellipse records back from an edge. The makers check their input first and report a bad value as
// a failed result. Circles, ellipses and arcs then go to edgeBody as a curve with a parameter
// range, while a conic becomes a B-spline record. A circle record holds no start angle, so its X
// axis marks where the arc begins; an ellipse record keeps both end parameters, because its axis
// is tied to the longer radius.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Positions and sizes the kernel takes: finite and within the model's range.
bool finite(const Point3& p) {
    // Directions pass through this test too, so a normal or axis must lie within the model's range
    // even though only its direction is used.
    return inModelRange(p);
}

// The frame of a plane curve: the centre, the unit normal and the unit X axis made
// square to it. False when either direction is missing.
bool frameOf(const Point3& center, const Point3& normal, const Point3& xAxis, gp_Ax2* out) {
    gp_Vec n(normal.x, normal.y, normal.z);
    // Tested before Normalize, which cannot handle a vector of no length.
    if (n.Magnitude() < 1e-12)
        return false;
    n.Normalize();
    gp_Vec x(xAxis.x, xAxis.y, xAxis.z);
    // Takes away the part of X along the normal: with normal (0, 0, 1), an axis (3, 0, 4) becomes
    // (3, 0, 0), and gp_Dir then scales it to length 1.
    x -= n * x.Dot(n);
    // Catches both a zero axis and one parallel to the normal, since nothing is left of either
    // after the subtraction.
    if (x.Magnitude() < 1e-12)
        return false;
    *out = gp_Ax2(gp_Pnt(center.x, center.y, center.z), gp_Dir(n), gp_Dir(x));
    return true;
}

}  // namespace

OpResult makeCircleEdge(const CircleRecord& record) {
    return guardedOp("circle", Fault::curve, [&] {
        if (!finite(record.center) || !finite(record.normal) || !finite(record.xAxis) ||
            !inModelRange(record.radius) || !std::isfinite(record.sweep))
            return failedOp(Code::invalidArgument,
                            "circle: a value is not a number within the model's range");
        if (!(record.radius > 1e-7))
            return failedOp(Code::invalidArgument, "circle: the radius is too small");
        gp_Ax2 frame;
        if (!frameOf(record.center, record.normal, record.xAxis, &frame))
            return failedOp(Code::invalidArgument, "circle: the plane has no frame");
        // A sweep within 1e-9 of a turn counts as whole and is replaced by exactly kTwoPi below,
        // so rounding in the record leaves no sliver of a gap.
        const bool full = std::abs(record.sweep - kTwoPi) <= 1e-9;
        // Sweep times radius is the arc's length: a sweep of 0.00005 passes at radius 1 but fails
        // at radius 0.001, where the length is 5e-8. Negative sweeps fail; an arc the other way
        // round needs the opposite normal.
        if (!full && !(record.sweep > 0.0 && record.sweep < kTwoPi && record.sweep * record.radius > 1e-7))
            return failedOp(Code::invalidArgument, "circle: the arc has no length");
        Handle(Geom_Circle) circle = new Geom_Circle(frame, record.radius);
        // The circle's parameter is the angle from the frame's X axis, so the range starts at 0
        // and the arc begins on xAxis.
        return edgeBody(circle, 0.0, full ? kTwoPi : record.sweep, "circle");
    });
}

OpResult makeEllipseEdge(const EllipseRecord& record) {
    return guardedOp("ellipse", Fault::curve, [&] {
        if (!finite(record.center) || !finite(record.normal) || !finite(record.majorAxis) ||
            !inModelRange(record.major) || !inModelRange(record.minor) || !std::isfinite(record.first) ||
            !std::isfinite(record.last))
            return failedOp(Code::invalidArgument,
                            "ellipse: a value is not a number within the model's range");
        // Equal radii are allowed, but the kernel's ellipse does not take a major radius below the
        // minor one. The overload that takes a ratio swaps the axes before it calls here.
        if (!(record.minor >= 1e-6) || record.major < record.minor)
            return failedOp(Code::invalidArgument, "ellipse: the radii are too small or out of order");
        gp_Ax2 frame;
        if (!frameOf(record.center, record.normal, record.majorAxis, &frame))
            return failedOp(Code::invalidArgument, "ellipse: the plane has no frame");
        // Only the span is limited, not where it starts: -pi/2 to pi/2 is valid, and that overload
        // produces such negative starts. A full ellipse skips this test and ignores first and
        // last.
        if (!record.full && !(record.last > record.first && record.last - record.first <= kTwoPi + 1e-12))
            return failedOp(Code::invalidArgument, "ellipse: the arc has no range");
        Handle(Geom_Ellipse) ellipse = new Geom_Ellipse(frame, record.major, record.minor);
        return record.full ? edgeBody(ellipse, 0.0, kTwoPi, "ellipse")
                           : edgeBody(ellipse, record.first, record.last, "ellipse");
    });
}

OpResult makeConicEdge(const Point3& start, const Point3& corner, const Point3& end, double rho) {
    // The checks below are plain arithmetic that cannot fault; the edge itself is made
    // under the B-spline maker's guard, so that a conic costs one guarded call.
    if (!finite(start) || !finite(corner) || !finite(end) || !std::isfinite(rho))
        return failedOp(Code::invalidArgument, "conic: a value is not a number");
    // At 1 the weight below would divide by zero, and at 0 the corner would have no weight. NaN
    // fails the comparison too.
    if (!(rho > 0.0 && rho < 1.0))
        return failedOp(Code::invalidArgument, "conic: the shape value lies outside 0 to 1");
    // Mind the letters: b is the end and c the corner, so the chord runs from a to b.
    const gp_Pnt a(start.x, start.y, start.z), c(corner.x, corner.y, corner.z), b(end.x, end.y, end.z);
    const gp_Vec chord(a, b);
    if (chord.Magnitude() < 1e-6)
        return failedOp(Code::invalidArgument, "conic: the start and the end coincide");
    // The end tangents must meet off the chord: a corner on the chord's line
    // gives no conic.
    if (chord.Crossed(gp_Vec(a, c)).Magnitude() <= 1e-12 * chord.SquareMagnitude())
        return failedOp(Code::invalidArgument, "conic: the end tangents do not meet");
    // The rational quadratic Bezier with weights 1, w, 1 has its shoulder at
    // w / (1 + w) of the way from the chord's middle to the corner.
    BSplineRecord r;
    r.degree = 2;
    r.rational = true;
    r.poles = {start, corner, end};
    // Solving w / (1 + w) = rho gives this weight. A rho of 0.5 gives 1, a parabola; 0.75 gives 3,
    // and 3 / 4 is again rho. Smaller values than 0.5 give an ellipse, larger ones a hyperbola.
    r.weights = {1.0, rho / (1.0 - rho), 1.0};
    // Three poles of degree 2 need six knots; repeating each end knot three times makes the curve
    // start and end exactly on the outer poles.
    r.knots = {0, 0, 0, 1, 1, 1};
    return makeBSplineEdge(r);
}

OpResult makeArcThroughPoints(const Point3& a, const Point3& b, const Point3& c) {
    return guardedOp("arc through three points", [&] {
        if (!finite(a) || !finite(b) || !finite(c))
            return failedOp(Code::invalidArgument, "arc through three points: a point is not a number");
        // Order matters: the arc runs from the first point to the third and passes through the
        // second.
        const gp_Pnt p(a.x, a.y, a.z), q(b.x, b.y, b.z), r(c.x, c.y, c.z);
        // The kernel's own test: three points on one line have no circle through them.
        GC_MakeArcOfCircle arc(p, q, r);
        if (!arc.IsDone())
            return failedOp(Code::invalidArgument, "arc through three points: the points lie on one line");
        const Handle(Geom_TrimmedCurve)& trimmed = arc.Value();
        // Hands over the underlying circle with the trimmed curve's range, the same form the
        // circle maker uses.
        return edgeBody(trimmed->BasisCurve(), trimmed->FirstParameter(), trimmed->LastParameter(),
                        "arc through three points");
    });
}

bool CurveEdge::circleData(CircleRecord& out) const {
    const Impl& m = impl();
    if (m.kind != CurveKind::circle)
        return false;
    try {
        const gp_Circ circle = m.adaptor.Circle();
        const gp_Ax2& frame = circle.Position();
        const gp_Dir n = frame.Direction();
        // Turns the X axis to the edge's start, as the record has no start angle. For an edge from
        // pi/2 to pi, xAxis becomes the frame's Y direction and the sweep pi/2, which
        // makeCircleEdge turns back into the same arc.
        const gp_Vec x =
            gp_Vec(frame.XDirection()) * std::cos(m.first) + gp_Vec(frame.YDirection()) * std::sin(m.first);
        out.center = toPoint3(circle.Location());
        out.normal = {n.X(), n.Y(), n.Z()};
        out.xAxis = toPoint3(x);
        out.radius = circle.Radius();
        out.sweep = m.periodic ? kTwoPi : m.last - m.first;
        return true;
    } catch (const Standard_Failure&) {
        // A kernel exception ends here as a plain false, so callers need no handler of their own
        // for it.
        return false;
    }
}

bool CurveEdge::ellipseData(EllipseRecord& out) const {
    const Impl& m = impl();
    if (m.kind != CurveKind::ellipse)
        return false;
    try {
        const gp_Elips ellipse = m.adaptor.Ellipse();
        const gp_Ax2& frame = ellipse.Position();
        const gp_Dir n = frame.Direction();
        const gp_Dir x = frame.XDirection();
        out.center = toPoint3(ellipse.Location());
        out.normal = {n.X(), n.Y(), n.Z()};
        out.majorAxis = {x.X(), x.Y(), x.Z()};
        out.major = ellipse.MajorRadius();
        out.minor = ellipse.MinorRadius();
        // The parameters stay measured from the major axis. Turning the axis to the start, as
        // circleData does, would change the ellipse's shape in space.
        out.first = m.first;
        out.last = m.last;
        out.full = m.periodic;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

}  // namespace tvk::geom
