// SplineClass: construction, slope records, automatic slopes, the Bezier
// geometry of the segments and the update.
#include "modeling/cad_entities/curves/spline.h"

#include <algorithm>
#include <cmath>

#include "modeling/cad_entities/curves/circle_geom.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/workplane/cp.h"

// Depends on Pt3D_WithLength for the scaling. Callers rely on the result for a zero vector: a
// handle lying on its point yields a zero offset, and the handle stays on the point.
Pt3D spline_Unit(const Pt3D& v, double length) {
    Pt3D out;
    Pt3D_WithLength(&out, v, length);
    return out;
}

// The result lies opposite the outgoing handle, which keeps the tangent direction continuous
// through the point. With the point at the origin, the handle at (4, 0, 0) and magnitude 2 it is
// (-2, 0, 0).
Pt3D spline_IncomingHandle(const Pt3D& point, const Pt3D& handle, double magnitude) {
    return point - spline_Unit(handle - point, magnitude);
}

Pt3D spline_ThreePointTangent(int kind, const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    if (kind < 1 || kind > 3)
        return {};
    // For A (1, 0, 0), B (0, 1, 0) and C (-1, 0, 0) the cross product points along +z, and the
    // tangent at A becomes z x A = (0, 1, 0), heading towards B. Collinear points give no normal
    // and fall through to the chord B - A.
    const Pt3D normal = Pt3D_Unit((c - b) ^ (a - b));
    Pt3D centre;
    double radius = 0.0;
    if (normal.Length() > 0.0 && circle_CenterFromThreePoints(normal, a, b, c, &centre, &radius) != 0) {
        const Pt3D& at = kind == 1 ? a : (kind == 2 ? b : c);
        // N x (X - c) turns counterclockwise about N, which is the direction of
        // travel from A through B to C for this N; its length is the radius.
        return normal ^ (at - centre);
    }
    return b - a;
}

// Two rounds of interpolation are enough here: the third, between out[1] and out[2], would give
// the split point, which callers get from spline_BezierPoint.
void spline_SplitSegment(double u, const Pt3D control[4], Pt3D out[4]) {
    auto lerp = [u](const Pt3D& a, const Pt3D& b) { return a + (b - a) * u; };
    const Pt3D q01 = lerp(control[0], control[1]);
    const Pt3D q12 = lerp(control[1], control[2]);
    const Pt3D q23 = lerp(control[2], control[3]);
    out[0] = q01;
    out[1] = lerp(q01, q12);
    out[2] = lerp(q12, q23);
    out[3] = q23;
}

Pt3D spline_BezierPoint(const Pt3D b[4], double u) {
    const double v = 1.0 - u;
    return b[0] * (v * v * v) + b[1] * (3.0 * u * v * v) + b[2] * (3.0 * u * u * v) + b[3] * (u * u * u);
}

Pt3D spline_BezierDerivative(const Pt3D b[4], double u) {
    const double v = 1.0 - u;
    return ((b[1] - b[0]) * (v * v) + (b[2] - b[1]) * (2.0 * u * v) + (b[3] - b[2]) * (u * u)) * 3.0;
}

// ---- construction and records ---------------------------------------------------

SplineClass::SplineClass() {
    SetType(ENT_SPLINE);
}

SplineClass::SplineClass(const Pt3D* points, int32_t count) {
    SetType(ENT_SPLINE);
    // Unusable input leaves an empty spline without subtype 3 and without an update, the same
    // state as the default constructor apart from nothing else being set.
    if (points == nullptr || count < 1)
        return;
    SetSubType(SPLINE_SUBTYPE);
    SetPoints(count, points, nullptr);
    Update();
}

SplineClass::~SplineClass() = default;

// Callers must run Update afterwards. Until then, handle slots beyond the old point count hold
// default points, and automatic handles do not yet match the new positions.
void SplineClass::SetPoints(int32_t count, const Pt3D* points, const SplineSlope* slopes) {
    if (count < 1)
        return;
    if (points != nullptr) {
        std::vector<Pt3D> all(static_cast<std::size_t>(2 * count));
        std::copy(points, points + count, all.begin());
        // The handle half keeps what it held, where there was one.
        const int32_t old = PointCount();
        // Old handles start at index `old`, new ones at `count`, so they have to be moved, not
        // copied in place. Growing from 3 to 5 points takes handle 0 from slot 3 to slot 5.
        for (int32_t i = 0; i < std::min(old, count); ++i)
            all[static_cast<std::size_t>(count + i)] = RefPts(old + i);
        SetPtsArray(std::move(all));
    }
    if (slopes != nullptr)
        slopes_.assign(slopes, slopes + count);
    else
        slopes_.assign(static_cast<std::size_t>(count), SplineSlope{});
}

void SplineClass::SetPointsWithSlopes(int32_t count, const Pt3D* points, const Pt3D* slopeVectors) {
    if (count < 1 || points == nullptr || slopeVectors == nullptr)
        return;
    std::vector<Pt3D> all(static_cast<std::size_t>(2 * count));
    for (int32_t i = 0; i < count; ++i) {
        all[static_cast<std::size_t>(i)] = points[i];
        all[static_cast<std::size_t>(count + i)] = points[i] + slopeVectors[i];
    }
    slopes_.assign(static_cast<std::size_t>(count), SplineSlope{SPLINE_SLOPE_FIXED, 0.0});
    // Handle lengths from the chords: 25/64 of the shorter neighbouring chord.
    constexpr double kShare = 0.390625;
    // `previous` carries the chord before point i into the next pass. With chords 4 and 10, the
    // first two points get 4 x 0.390625 = 1.5625 and the last gets 3.90625.
    double previous = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        double length = 0.0;
        if (i + 1 < count) {
            const double chord = Pt3D_Distance(points[i], points[i + 1]);
            length = i == 0 ? chord : std::min(previous, chord);
            previous = chord;
        } else if (count > 1) {
            length = Pt3D_Distance(points[i], points[i - 1]);
        }
        length *= kShare;
        all[static_cast<std::size_t>(count + i)] = points[i] + spline_Unit(slopeVectors[i], length);
        // The same length serves both sides: the outgoing handle was just placed at this distance,
        // and the record's magnitude sets the incoming one.
        slopes_[static_cast<std::size_t>(i)] = {SPLINE_SLOPE_FIXED, length};
    }
    SetPtsArray(std::move(all));
}

// Mode 1 works in two passes: AutoSlopeDirections puts bare direction vectors into the automatic
// handle slots, then the loop here turns them into absolute positions. Fixed handles keep their
// place.
void SplineClass::UpdateSlopes(int mode, const SplineSlope* slopes) {
    if (slopes_.empty())
        return;
    const int32_t n = PointCount();
    if (mode == 2) {
        if (slopes != nullptr)
            slopes_.assign(slopes, slopes + n);
        return;
    }
    if (mode != 1 || n < 1)
        return;
    slopes_.resize(static_cast<std::size_t>(n));
    AutoSlopeDirections();
    Pt3D* pts = AccessPts(ENT_PTS_START);
    // No segment ends at point 0, so its incoming handle has no length, whatever the kind of its
    // slope.
    slopes_[0].magnitude = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        SplineSlope& record = slopes_[static_cast<std::size_t>(i)];
        if (record.kind != SPLINE_SLOPE_AUTO)
            continue;
        // At this moment the slot holds a direction, not a position. It must be read before the
        // slot is overwritten below.
        const Pt3D direction = pts[n + i];
        if (i > 0)
            record.magnitude = Pt3D_Distance(pts[i], pts[i - 1]) / 4.0;
        // The incoming length is a quarter of the chord before the point, the outgoing a quarter
        // of the chord after it: between chords of 4 and 12 they are 1 and 3. The last point has
        // no chord after it and reuses the one before.
        const double length = i + 1 < n ? Pt3D_Distance(pts[i], pts[i + 1]) / 4.0
                              : n > 1   ? Pt3D_Distance(pts[i], pts[i - 1]) / 4.0
                                        : 0.0;
        pts[n + i] = pts[i] + spline_Unit(direction, length);
    }
}

// Leaves the handle slots of automatic points holding vectors, not positions, so it must be
// followed by the scaling loop in UpdateSlopes before the geometry is read.
void SplineClass::AutoSlopeDirections() {
    const int32_t n = PointCount();
    if (n < 2 || static_cast<int32_t>(slopes_.size()) < n)
        return;
    Pt3D* pts = AccessPts(ENT_PTS_START);
    for (int32_t i = 0; i < n; ++i) {
        if (slopes_[static_cast<std::size_t>(i)].kind != SPLINE_SLOPE_AUTO)
            continue;
        Pt3D d;
        // Two points define no circle, so both ends take the chord direction and the spline
        // becomes a straight line if both slopes are automatic.
        if (n == 2)
            d = pts[1] - pts[0];
        else if (i == 0)
            d = spline_ThreePointTangent(1, pts[0], pts[1], pts[2]);
        else if (i == n - 1)
            d = spline_ThreePointTangent(3, pts[n - 3], pts[n - 2], pts[n - 1]);
        else
            d = spline_ThreePointTangent(2, pts[i - 1], pts[i], pts[i + 1]);
        pts[n + i] = d;
    }
}

void SplineClass::SetAllSlopesAuto() {
    for (SplineSlope& record : slopes_)
        record.kind = SPLINE_SLOPE_AUTO;
}

Pt3D SplineClass::GetHandle(int32_t i) const {
    const int32_t n = PointCount();
    if (i < 0 || i >= n)
        return {};
    return curve_ReadPts(*this)[n + i];
}

Pt3D SplineClass::IncomingHandle(int32_t i) const {
    const int32_t n = PointCount();
    if (i < 0 || i >= n)
        return {};
    const Pt3D* pts = curve_ReadPts(*this);
    // A point without a record (a record block that was not read) takes the
    // automatic length, a quarter of the chord from its predecessor.
    const double magnitude = i < static_cast<int32_t>(slopes_.size())
                                 ? slopes_[static_cast<std::size_t>(i)].magnitude
                                 : (i > 0 ? Pt3D_Distance(pts[i], pts[i - 1]) / 4.0 : 0.0);
    return spline_IncomingHandle(pts[i], pts[n + i], magnitude);
}

int16_t SplineClass::PlaneNormal(Pt3D* normal) const {
    if (normal == nullptr)
        return 0;
    if (PointCount() >= 2) {
        const Pt3D* pts = curve_ReadPts(*this);
        // The point at index PointCount() is H0, the first slot of the handle half. The cross
        // product vanishes when the first handle points along the first chord, which is when the
        // work plane has to stand in.
        Pt3D n = (pts[PointCount()] - pts[0]) ^ (pts[1] - pts[0]);
        if (n.Length() >= 0.0001) {
            n.Normalize();
            *normal = n;
            return 1;
        }
    }
    *normal = ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
    return 0;
}

// ---- geometry ---------------------------------------------------------------------

bool SplineClass::SegmentControls(int32_t s, Pt3D out[4]) const {
    const int32_t n = PointCount();
    if (s < 0 || s > n - 2)
        return false;
    const Pt3D* pts = curve_ReadPts(*this);
    out[0] = pts[s];
    out[1] = pts[n + s];
    out[2] = IncomingHandle(s + 1);
    // `out` is untouched when the segment is out of range, so a caller that ignores the result
    // must make sure of the range itself.
    out[3] = pts[s + 1];
    return true;
}

void SplineClass::ExactSegment(double t, double* u, int32_t* segment) const {
    const int32_t segments = std::max(1, PointCount() - 1);
    const double x = std::clamp(t, 0.0, 1.0) * segments;
    int32_t s = static_cast<int32_t>(std::floor(x));
    // The clamp matters at t = 1: with 4 points x is 3, and the segment is pulled back from 3 to
    // 2, giving u = 1 at the last point. At t = 0.5 the result is segment 1 with u = 0.5.
    s = std::clamp(s, 0, segments - 1);
    *segment = s;
    *u = std::clamp(x - s, 0.0, 1.0);
}

bool SplineClass::PointAt(double t, Pt3D* point, Pt3D* derivative) const {
    if (PointCount() < 2)
        return false;
    double u = 0.0;
    int32_t s = 0;
    ExactSegment(t, &u, &s);
    Pt3D b[4];
    SegmentControls(s, b);
    if (point != nullptr)
        *point = spline_BezierPoint(b, u);
    if (derivative != nullptr)
        *derivative = spline_BezierDerivative(b, u) * static_cast<double>(PointCount() - 1);
    return true;
}

bool SplineClass::BezierChain(std::vector<Pt3D>* poles) const {
    const int32_t n = PointCount();
    if (poles == nullptr || n < 2)
        return false;
    poles->clear();
    // Each of the n - 1 segments adds three poles to the first point: 4 points give 10 poles.
    // Neighbouring segments share their common point, which is therefore stored once.
    poles->reserve(static_cast<std::size_t>(3 * n - 2));
    const Pt3D* pts = curve_ReadPts(*this);
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0)
            poles->push_back(IncomingHandle(i));
        poles->push_back(pts[i]);
        if (i + 1 < n)
            poles->push_back(pts[n + i]);
    }
    return true;
}

// ---- update -----------------------------------------------------------------------

int SplineClass::Update() {
    // The steps depend on their order: parents first, since they may move the def points, then
    // handles, then the kernel body from those handles, and last the tessellation. A failure at
    // the parents or the kernel returns 0 and skips the later steps.
    DestroyRenderPrimitive();
    if (!link_RegenerateParents(this)) {
        link_SetRegenPhase(0);
        return 0;
    }
    // Splines of other subtypes keep their stored handles even where a record is marked automatic.
    if (IsSubType(SPLINE_SUBTYPE) != 0)
        UpdateSlopes(1, nullptr);
    if (curve_Kernel().RebuildCurveBody(*this) == 0)
        return 0;
    Tessellate(0, 0, 0);
    RefreshAfterUpdate();
    return 1;
}
