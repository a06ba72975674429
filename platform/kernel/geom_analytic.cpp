// Exact circle and ellipse edges from plain records (see geom.h).
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <cmath>
#include <numbers>

#include "platform/kernel/geom_occt.h"
#include "platform/kernel/model_range.h"
#include "platform/kernel/ops_occt.h"

namespace tvk::geom {
namespace {

// Shared by the makers and the readers below, so a closed circle read back with this sweep counts
// as full when it is made again.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Positions and sizes the kernel takes: finite and within the model's range.
bool finite(const Point3& p) {
    return inModelRange(p);
}

// The frame of a plane curve: the centre, the unit normal and the unit X axis made
// square to it. False when either direction is missing.
bool frameOf(const Point3& center, const Point3& normal, const Point3& xAxis, gp_Ax2* out) {
    // Both directions may have any length above 1e-12. With normal (0, 0, 2) and X axis (3, 0, 4),
    // n becomes (0, 0, 1), x.Dot(n) is 4, and x is left as (3, 0, 0), which gp_Dir scales to (1,
    // 0, 0).
    gp_Vec n(normal.x, normal.y, normal.z);
    if (n.Magnitude() < 1e-12)
        return false;
    // The subtraction below removes exactly the part of x along n only when n has unit length.
    n.Normalize();
    gp_Vec x(xAxis.x, xAxis.y, xAxis.z);
    x -= n * x.Dot(n);
    // Also catches an X axis parallel to the normal, which is not zero itself but leaves nothing
    // in the plane.
    if (x.Magnitude() < 1e-12)
        return false;
    *out = gp_Ax2(gp_Pnt(center.x, center.y, center.z), gp_Dir(n), gp_Dir(x));
    return true;
}

}  // namespace

OpResult makeCircleEdge(const CircleRecord& record) {
    return guardedOp("circle", [&] {
        if (!finite(record.center) || !finite(record.normal) || !finite(record.xAxis) ||
            !inModelRange(record.radius) || !std::isfinite(record.sweep))
            return failedOp(Code::invalidArgument,
                            "circle: a value is not a number within the model's range");
        if (!(record.radius > 1e-7))
            return failedOp(Code::invalidArgument, "circle: the radius is too small");
        gp_Ax2 frame;
        if (!frameOf(record.center, record.normal, record.xAxis, &frame))
            return failedOp(Code::invalidArgument, "circle: the plane has no frame");
        // A sweep within 1e-9 of a full turn, on either side, is snapped to exactly 2 pi so that
        // the edge closes; anything further above is refused below.
        const bool full = std::abs(record.sweep - kTwoPi) <= 1e-9;
        // The limit is on arc length, not angle: a sweep of 0.00005 passes at radius 1 but fails
        // at radius 0.001, where the arc is only 5e-8 long.
        if (!full && !(record.sweep > 0.0 && record.sweep < kTwoPi && record.sweep * record.radius > 1e-7))
            return failedOp(Code::invalidArgument, "circle: the arc has no length");
        Handle(Geom_Circle) circle = new Geom_Circle(frame, record.radius);
        // Parameter 0 lies on the X axis, so the arc starts there and runs counter-clockwise about
        // the normal.
        return edgeBody(circle, 0.0, full ? kTwoPi : record.sweep, "circle");
    });
}

OpResult makeEllipseEdge(const EllipseRecord& record) {
    return guardedOp("ellipse", [&] {
        if (!finite(record.center) || !finite(record.normal) || !finite(record.majorAxis) ||
            !inModelRange(record.major) || !inModelRange(record.minor) || !std::isfinite(record.first) ||
            !std::isfinite(record.last))
            return failedOp(Code::invalidArgument,
                            "ellipse: a value is not a number within the model's range");
        // Equal radii pass; Geom_Ellipse raises an exception when the major radius is below the
        // minor one.
        if (!(record.minor >= 1e-6) || record.major < record.minor)
            return failedOp(Code::invalidArgument, "ellipse: the radii are too small or out of order");
        gp_Ax2 frame;
        if (!frameOf(record.center, record.normal, record.majorAxis, &frame))
            return failedOp(Code::invalidArgument, "ellipse: the plane has no frame");
        // The range may start anywhere, so -1 to 1 is accepted; 1e-12 absorbs rounding in the
        // difference. A full ellipse skips this test, though its first and last must still be
        // finite.
        if (!record.full && !(record.last > record.first && record.last - record.first <= kTwoPi + 1e-12))
            return failedOp(Code::invalidArgument, "ellipse: the arc has no range");
        Handle(Geom_Ellipse) ellipse = new Geom_Ellipse(frame, record.major, record.minor);
        return record.full ? edgeBody(ellipse, 0.0, kTwoPi, "ellipse")
                           : edgeBody(ellipse, record.first, record.last, "ellipse");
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
        // The record has no start parameter, so the X axis is turned to the edge's start. An edge
        // from pi / 2 to pi gives the frame's Y axis and a sweep of pi / 2.
        const gp_Vec x =
            gp_Vec(frame.XDirection()) * std::cos(m.first) + gp_Vec(frame.YDirection()) * std::sin(m.first);
        out.center = toPoint3(circle.Location());
        out.normal = {n.X(), n.Y(), n.Z()};
        out.xAxis = toPoint3(x);
        out.radius = circle.Radius();
        out.sweep = m.periodic ? kTwoPi : m.last - m.first;
        return true;
    } catch (const Standard_Failure&) {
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
        // Unlike a circle's, this axis cannot be turned to the start, because the radii are tied
        // to it; the start and end parameters are handed out instead.
        out.majorAxis = {x.X(), x.Y(), x.Z()};
        out.major = ellipse.MajorRadius();
        out.minor = ellipse.MinorRadius();
        out.first = m.first;
        out.last = m.last;
        out.full = m.periodic;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

}  // namespace tvk::geom
