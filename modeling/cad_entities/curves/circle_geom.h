// Plane-circle geometry on plain points: the circle through three points, the
// sweep of a three-point arc, the centre of a tangent arc, axis snapping, angles
// of points about a centre and point rings along circles and arcs.
//
// These are the computations that circle updates, circle constructions, spline
// fitting and the drawing tools share; nothing here makes or changes an entity.
// Angles are degrees, positive counterclockwise about the normal (right-hand
// rule); distances are model units. Degenerate input is answered by the result
// (0 or false), never by a division by a near-zero value.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "modeling/math/pt3d.h"

// The centre and radius of the circle through three points lying in a plane
// with normal n (any length, either sign). The points are turned into the plane
// frame when n is not along z, the centre is found in 2D and turned back; its
// height in that frame is p0's. 0 (outputs untouched) for collinear or
// coincident points, a zero normal, or a 2D determinant of 1e-8 or less.
int16_t circle_CenterFromThreePoints(const Pt3D& n, const Pt3D& p0, const Pt3D& p1, const Pt3D& p2,
                                     Pt3D* centre, double* radius);

// The circle through points[0 .. 2] with the normal unit((p2 - p1) x (p0 - p1)),
// about which p0 -> p1 -> p2 runs counterclockwise. 0 when the points give no
// normal (collinear) or no circle; outputs untouched then.
int16_t circle_FitThreePoints(const Pt3D points[3], Pt3D* centre, double* radius, Pt3D* normal);

// The unsigned angle between the directions c -> a and c -> b, in [0, 180].
double circle_AngleBetween(const Pt3D& a, const Pt3D& b, const Pt3D& c);

// The sweep of the arc that starts at p0, passes p1 and ends at p2 about the
// centre c: the angle p0 c p2 when p1 lies on the minor arc between them, else
// 360 minus it.
double circle_ThreePointSweep(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const Pt3D& c);

// The centre of the arc that starts at s along the direction d and ends at e:
// the point on the perpendicular to d at s, on the bisector of the chord, in the
// plane of d and the chord. 0 (centre untouched) when d is parallel to the chord
// or e coincides with s.
int16_t circle_TangentArcCenter(const Pt3D& s, const Pt3D& e, const Pt3D& d, Pt3D* centre);

// v, or the exact principal axis it nearly is: a component above 0.99999 in
// magnitude snaps to that unit axis with its sign (positive z, y, x are tried
// first, then negative z, y, x). Written to *out (when given) and returned.
Pt3D circle_SnapToAxis(Pt3D* out, const Pt3D& v);

// The counterclockwise angle about the unit normal from the unit direction
// xAxis to the direction centre -> p, in [0, 360). Both directions are taken in
// the plane square to the normal; p at the centre gives 0.
double circle_AngleOf(const Pt3D& centre, const Pt3D& xAxis, const Pt3D& normal, const Pt3D& p);

// v turned by an angle (degrees) about the unit axis (Rodrigues' formula, in
// double precision).
Pt3D circle_Rotate(const Pt3D& v, const Pt3D& axis, double degrees);

// n points along the arc that starts at `start` and turns by `sweep` degrees
// about the axis through the centre along the normal: out[0] is the start, the
// last point the end. Each point is computed from its own angle. Nothing for
// n < 1 or a zero normal.
void circle_ArcPoints(const Pt3D& centre, const Pt3D& normal, const Pt3D& start, double sweep, int n,
                      Pt3D* out);

// Calls emit(i, cos a_i, sin a_i) for the n angles a_i = start + i * sweep / (n - 1)
// (radians), i = 0 .. n - 1. Sine and cosine are exact at every 16th angle; the
// angles between turn on from there by the exact step in double precision, so the
// rounding of at most 15 turns is all the error there is (no drift along the arc).
template <typename Emit>
void circle_ForEachAngle(int n, double start, double sweep, Emit&& emit) {
    if (n < 1)
        return;
    const double step = n > 1 ? sweep / (n - 1) : 0.0;
    const double cs = std::cos(step), sn = std::sin(step);
    for (int i = 0; i < n;) {
        const double a = start + step * i;
        double c = std::cos(a), s = std::sin(a);
        const int end = i + 16 < n ? i + 16 : n;
        for (; i < end; ++i) {
            emit(i, c, s);
            const double next = c * cs - s * sn;
            s = s * cs + c * sn;
            c = next;
        }
    }
}

// The n points c + u cos a_i + v sin a_i at the angles a_i of circle_ForEachAngle
// (radians): an arc of the ellipse with the conjugate semi-diameters u and v (of
// a circle when they are square and of one length). With `closed` the last point
// repeats the first exactly. Display points (DPt3D) take each point narrowed to
// single precision.
template <typename Point>
void circle_ConjugatePoints(const Pt3D& c, const Pt3D& u, const Pt3D& v, int n, double start, double sweep,
                            bool closed, Point* out) {
    circle_ForEachAngle(n, start, sweep, [&](int i, double cs, double sn) {
        const Pt3D p = c + u * cs + v * sn;
        if constexpr (std::is_same_v<Point, Pt3D>)
            out[i] = p;
        else
            out[i].Set(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    });
    if (closed && n > 1)
        out[n - 1] = out[0];
}
