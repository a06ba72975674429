// CircleClass: construction, the fields, the update from the def points, and the
// analytic curve (start and end points, evaluation, lengths, display points).
#include "modeling/cad_entities/curves/circle.h"

#include <algorithm>
#include <cmath>

#include "modeling/cad_entities/curves/circle_geom.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/math/angles.h"
#include "modeling/math/lines.h"

namespace {

// Every coordinate within 1e-6.
bool Coincide(const Pt3D& a, const Pt3D& b) {
    return a == b;
}

// The first axis of the normal's frame (world X for a zero normal).
Pt3D FrameX(const Pt3D& normal) {
    Pt3D x(1, 0, 0), y(0, 1, 0);
    Pt3D_MakeFrameAxes(normal, &x, &y);
    return x;
}

}  // namespace

// ---- construction -------------------------------------------------------------

CircleClass::CircleClass() {
    SetType(ENT_CIRCLE);
    // The other constructors delegate here and then set a subtype of their own. With this one
    // Derive reports success without reading a def point.
    SetSubType(CIRCLE_NONE);
}

CircleClass::CircleClass(const Pt3D& center, double radius) : CircleClass() {
    SetSubType(CIRCLE_CENTER_POINT);
    Edit().center = center;
    Edit().radius = radius;
    // The rim point lies on the default frame's first axis. Update measures the radius back from
    // these two points, so a zero radius makes them coincide, Update returns 0 and the fields keep
    // the values set above.
    const Pt3D pts[2] = {center, center + data_.xAxis * radius};
    AssignPts(pts, 2);
    Update();
}

CircleClass::CircleClass(const Pt3D& center, double radius, const Pt3D& normal) : CircleClass() {
    SetSubType(CIRCLE_CENTER_POINT);
    Edit().center = center;
    Edit().radius = radius;
    // This must come before the points are built, because the rim point below is placed along the
    // x axis it stores.
    SetNormalAndFrame(normal);
    const Pt3D pts[2] = {center, center + data_.xAxis * radius};
    AssignPts(pts, 2);
    Update();
}

CircleClass::CircleClass(const CircleArcRecord& arc) : CircleClass() {
    SetSubType(CIRCLE_ARC_ANGLES);
    Edit().center = arc.center;
    Edit().normal = Pt3D_Unit(arc.normal);
    Edit().xAxis = Pt3D_Unit(arc.xAxis);
    Edit().radius = arc.radius;
    Edit().startAngle = arc.startAngle;
    Edit().endAngle = arc.endAngle;
    // PointAtAngle reads the fields, so all of them are set before this line. The record's own x
    // axis only serves to place these points: a successful Update replaces it with the axis of the
    // normal's frame and measures both angles again from there.
    const Pt3D pts[3] = {arc.center, PointAtAngle(arc.startAngle), PointAtAngle(arc.endAngle)};
    AssignPts(pts, 3);
    Update();
}

CircleClass::CircleClass(uint8_t subType, const Pt3D& a, const Pt3D& center, const Pt3D& b, const Pt3D& c,
                         const Pt3D& normal)
    : CircleClass() {
    SetSubType(subType);
    Edit().center = center;
    Edit().radius = Pt3D_Distance(b, center);
    SetNormalAndFrame(normal);
    // A half turn is only the starting value. The centre-and-sweep arc keeps it, since its def
    // points say nothing about the sweep, while the arcs given by three def points get their
    // angles from Derive.
    Edit().angle = 180.0;
    Edit().startAngle = 0.0;
    Edit().endAngle = 180.0;
    switch (subType) {
        case CIRCLE_CENTER_POINT:
        case CIRCLE_ARC_ANGLES:
        case CIRCLE_ARC_CENTER_ENDS: {
            const Pt3D pts[3] = {center, b, c};
            AssignPts(pts, 3);
            break;
        }
        case CIRCLE_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS_2:
        case CIRCLE_ARC_TANGENT: {
            // The order is start, middle, end, although the arguments come as middle then start:
            // Derive, GetStartPoint and GetEndPoint rely on index 0 being the start and index 2
            // the end.
            const Pt3D pts[3] = {b, a, c};
            AssignPts(pts, 3);
            break;
        }
        case CIRCLE_ARC_CENTER_SWEEP: {
            const Pt3D pts[2] = {center, b};
            AssignPts(pts, 2);
            break;
        }
        case CIRCLE_DIAMETER: {
            // The second point is the first one mirrored through the centre: centre (1,0,0) and b
            // (3,0,0) give (-1,0,0). Derive takes the midpoint of the two as the centre again.
            const Pt3D pts[2] = {b, center * 2.0 - b};
            AssignPts(pts, 2);
            break;
        }
        case CIRCLE_CENTER_RADIUS:
            AssignPts(&center, 1);
            break;
        default:
            break;
    }
    Update();
}

CircleClass::~CircleClass() = default;

// ---- fields -------------------------------------------------------------------

void CircleClass::StoreSweepAngle(double a) {
    // A sweep closer to zero than this is ignored and the previous one stays, as an arc needs a
    // length. The sign is kept, and a negative sweep runs the other way round the normal.
    if (std::abs(a) >= 0.0001)
        Edit().angle = a;
}

// The pair is the x axis first, then the normal. Both are stored as given, without scaling, so
// code that reads them has to normalize them as AngleOf and PointAtAngle do.
void CircleClass::SetAxes(const Pt3D* pair) {
    if (pair == nullptr)
        return;
    Edit().xAxis = pair[0];
    Edit().normal = pair[1];
}

void CircleClass::SetNormalAndFrame(const Pt3D& n) {
    Edit().normal = Pt3D_Unit(n);
    Edit().xAxis = FrameX(n);
}

void CircleClass::GetArcData(Pt3D* center, Pt3D* normal, double* radius, double* startAngle,
                             double* endAngle) const {
    if (center != nullptr)
        *center = data_.center;
    if (normal != nullptr)
        *normal = data_.normal;
    if (radius != nullptr)
        *radius = data_.radius;
    if (startAngle != nullptr)
        *startAngle = data_.startAngle;
    if (endAngle != nullptr)
        *endAngle = data_.endAngle;
}

// Only the sweep decides this; the start and end angles are not looked at.
bool CircleClass::IsFull() const {
    return std::abs(data_.angle - 360.0) <= CIRCLE_FULL_TOLERANCE;
}

double CircleClass::AngleOf(const Pt3D& p) const {
    return circle_AngleOf(data_.center, Pt3D_Unit(data_.xAxis), Pt3D_Unit(data_.normal), p);
}

Pt3D CircleClass::PointAtAngle(double degrees) const {
    const Pt3D x = Pt3D_Unit(data_.xAxis) * data_.radius;
    return data_.center + circle_Rotate(x, Pt3D_Unit(data_.normal), degrees);
}

Pt3D CircleClass::GetStartPoint() const {
    // The count guards each def point access below. With too few points the start falls through to
    // the point on the x axis, so this can be called on a circle that is not yet complete.
    const int32_t n = AllocatedPts();
    switch (Flags().subType) {
        case CIRCLE_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS_2:
        case CIRCLE_ARC_TANGENT:
            if (n >= 1)
                return RefPts(0);
            break;
        case CIRCLE_ARC_CENTER_SWEEP:
        case CIRCLE_ARC_CENTER_ENDS:
            if (n >= 2)
                return RefPts(1);
            break;
        case CIRCLE_ARC_ANGLES:
            return PointAtAngle(data_.startAngle);
        default:
            break;
    }
    return data_.center + Pt3D_Unit(data_.xAxis) * data_.radius;
}

Pt3D CircleClass::GetEndPoint() const {
    const int32_t n = AllocatedPts();
    switch (Flags().subType) {
        case CIRCLE_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS_2:
        case CIRCLE_ARC_TANGENT:
        case CIRCLE_ARC_CENTER_ENDS:
            if (n >= 3)
                return RefPts(2);
            break;
        case CIRCLE_ARC_CENTER_SWEEP:
        // A centre-and-sweep arc stores no end point, so the end is computed. Derive has laid the
        // x axis through its start and set the end angle to the sweep, which makes the angle count
        // from the start.
        case CIRCLE_ARC_ANGLES:
            return PointAtAngle(data_.endAngle);
        default:
            break;
    }
    // Subtypes without an end of their own close on their start.
    return GetStartPoint();
}

void CircleClass::GetEndPoints(Pt3D* start, Pt3D* end) const {
    if (start != nullptr)
        *start = GetStartPoint();
    if (end != nullptr)
        *end = GetEndPoint();
}

// ---- the analytic curve ---------------------------------------------------------

const CircleClass::Frame& CircleClass::MakeFrame() const {
    FrameCache& cache = frame_;
    Frame f;
    f.center = data_.center;
    f.radius = data_.radius;
    const Pt3D n = Pt3D_Unit(data_.normal);
    // The start direction in the plane: a start point off the plane or at the
    // centre still gives the circle its frame.
    Pt3D w = GetStartPoint() - data_.center;
    // This removes the part of the direction along the normal. With normal (0,0,1), (3,0,4)
    // becomes (3,0,0) and then the unit vector (1,0,0).
    w = w - n * (w * n);
    if (!w.Normalize()) {
        w = Pt3D_Unit(data_.xAxis);
        w = Pt3D_Unit(w - n * (w * n));
    }
    f.u = w;
    f.sweep = data_.angle * GEOM_DEG_TO_RAD;
    // The second axis points in the direction of travel, so the evaluators can use the absolute
    // sweep. With normal Z and u = X, a sweep of -90 gives v = -Y, and t = 1 lands at the centre
    // minus Y times the radius.
    f.v = f.sweep < 0.0 ? w ^ n : n ^ w;
    f.cosEnd = std::cos(std::abs(f.sweep));
    f.sinEnd = std::sin(std::abs(f.sweep));
    cache.valid = true;
    // The stamps record the state the frame was made from: def points, subtype and fields. The
    // start direction depends on all three, so a change to any of them makes the frame stale.
    cache.pointsVersion = PointsVersion();
    cache.subType = Flags().subType;
    cache.dataVersion = dataVersion_;
    cache.frame = f;
    return cache.frame;
}

Pt3D CircleClass::PointAt(const Frame& f, double t) const {
    // The parameter is a fraction of the sweep, 0 at the start and 1 at the end. It is not
    // clamped, so values outside that range continue around the circle.
    const double a = std::abs(f.sweep) * t;
    return data_.center + (f.u * std::cos(a) + f.v * std::sin(a)) * data_.radius;
}

void CircleClass::ArcPoints(int n, Pt3D* out) const {
    if (out == nullptr || n < 1)
        return;
    const Frame f = CurveFrame();
    circle_ConjugatePoints(data_.center, f.u * data_.radius, f.v * data_.radius, n, 0.0, std::abs(f.sweep),
                           IsFull(), out);
}

int16_t CircleClass::Evaluate(int16_t, double t, Pt3D* point, Pt3D* tangent) {
    // Written as a negated comparison so that a NaN radius is refused too. The outputs are then
    // left untouched.
    if (!(data_.radius > 0.0))
        return 0;
    const Frame f = CurveFrame();
    // The tangent below is as long as the radius, not a unit vector. For the derivative by t,
    // multiply it by the absolute sweep in radians.
    const double a = std::abs(f.sweep) * t;
    if (point != nullptr)
        *point = PointAt(f, t);
    // The derivative by the angle in radians along the direction of travel, as
    // the kernel's circle gives it.
    if (tangent != nullptr)
        *tangent = (f.v * std::cos(a) - f.u * std::sin(a)) * data_.radius;
    return 1;
}

double CircleClass::Length(double t0, double t1) {
    // The result is never negative for a positive radius, whatever the order of t0 and t1. Radius
    // 2 with a sweep of 90 gives about 1.571 from 0 to 0.5.
    return std::abs(t1 - t0) * std::abs(data_.angle) * GEOM_DEG_TO_RAD * data_.radius;
}

int16_t CircleClass::ParamAtLength(double length, Pt3D* point, Pt3D* tangent, double* t) {
    const double total = Length(0.0, 1.0);
    // A curve without length answers with its start instead of dividing by zero. Lengths beyond
    // the ends are clamped below: on a curve 3.14 long, 1.57 gives t = 0.5 and 10 gives t = 1.
    double at = total > 0.0 ? length / total : 0.0;
    at = std::clamp(at, 0.0, 1.0);
    if (t != nullptr)
        *t = at;
    Evaluate(2, at, point, tangent);
    return 1;
}

void CircleClass::Tessellate(int, double, double) {
    const int n = DisplaySegments();
    if (n <= 0 || data_.radius < 0.0)
        return;
    // The display points are allocated before their address is fetched, and the count is checked
    // before n points are written through it.
    AssignDPoints(nullptr, 1, n);
    DPt3D* out = DPoints();
    if (out == nullptr || NumDPoints() < n)
        return;
    // The same points as ArcPoints, narrowed to single precision as they are made.
    const Frame f = CurveFrame();
    circle_ConjugatePoints(data_.center, f.u * data_.radius, f.v * data_.radius, n, 0.0, std::abs(f.sweep),
                           IsFull(), out);
}

// ---- update ---------------------------------------------------------------------

bool CircleClass::IsValid(const CircleData& d) {
    // Finiteness is tested first, because an infinite radius would pass the size comparisons that
    // follow.
    if (!std::isfinite(d.angle) || !std::isfinite(d.radius) || !std::isfinite(d.startAngle) ||
        !std::isfinite(d.endAngle) || !curve_IsFinite(d.center) || !curve_IsFinite(d.normal) ||
        !curve_IsFinite(d.xAxis))
        return false;
    if (!(d.radius > CIRCLE_MIN_SIZE))
        return false;
    // The arc must have a length and the plane a frame.
    if (!(std::abs(d.angle) * GEOM_DEG_TO_RAD * d.radius > CIRCLE_MIN_SIZE))
        return false;
    const Pt3D n = Pt3D_Unit(d.normal);
    const Pt3D x = Pt3D_Unit(d.xAxis);
    // For unit vectors the length of the cross product is the sine of the angle between them, so
    // an x axis parallel to the normal is refused. The two need not be perpendicular.
    return n.Length() > 0.0 && (n ^ x).Length() > 1e-7;
}

// The caller passes a copy of the current fields, and whatever a subtype does not set carries over
// from it, such as the radius for centre and radius, or the normal for an arc by centre and ends.
// False means too few or unusable def points.
bool CircleClass::Derive(CircleData* d) {
    const int32_t n = AllocatedPts();
    auto has = [n](int32_t count) { return n >= count; };
    switch (Flags().subType) {
        case CIRCLE_CENTER_RADIUS:
            if (!has(1))
                return false;
            d->center = RefPts(0);
            return true;
        case CIRCLE_CENTER_POINT: {
            if (!has(2))
                return false;
            const double r = Pt3D_Distance(RefPts(1), RefPts(0));
            if (!(r > 1e-7))
                return false;  // coincident points: no circle
            d->angle = 360.0;
            d->radius = r;
            d->center = RefPts(0);
            return true;
        }
        case CIRCLE_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS:
        case CIRCLE_ARC_THREE_POINTS_2: {
            if (!has(3))
                return false;
            const Pt3D pts[3] = {RefPts(0), RefPts(1), RefPts(2)};
            Pt3D c, normal;
            double r = 0.0;
            if (circle_FitThreePoints(pts, &c, &r, &normal) == 0)
                return false;  // collinear points: no circle
            d->radius = r;
            d->center = c;
            d->normal = normal;
            if (Flags().subType == CIRCLE_THREE_POINTS) {
                d->angle = 360.0;
                return true;
            }
            // The middle point is needed here, since a start and an end alone fit two arcs of the
            // same circle.
            d->angle = circle_ThreePointSweep(pts[0], pts[1], pts[2], c);
            d->xAxis = FrameX(normal);
            d->startAngle = circle_AngleOf(c, d->xAxis, normal, pts[0]);
            d->endAngle = circle_AngleOf(c, d->xAxis, normal, pts[2]);
            return true;
        }
        case CIRCLE_ARC_CENTER_SWEEP: {
            if (!has(2))
                return false;
            d->radius = Pt3D_Distance(RefPts(1), RefPts(0));
            d->center = RefPts(0);
            // With the x axis through the start point the start angle is zero by construction, and
            // the stored sweep is also the end angle.
            d->xAxis = Pt3D_Unit(RefPts(1) - RefPts(0));
            d->startAngle = 0.0;
            d->endAngle = d->angle;
            return true;
        }
        case CIRCLE_ARC_CENTER_ENDS:
        case CIRCLE_ARC_ANGLES: {
            if (!has(3))
                return false;
            const Pt3D c = RefPts(0);
            const Pt3D start = RefPts(1);
            d->radius = Pt3D_Distance(start, c);
            d->center = c;
            const Pt3D normal = Pt3D_Unit(d->normal);
            d->xAxis = FrameX(normal);
            bool full = Coincide(start, RefPts(2));
            if (!full) {
                // The end is pulled onto the circle, and may then meet the start.
                Pt3D end = c;
                Pt3D_WithLength(&end, RefPts(2) - c, d->radius);
                end += c;
                // This writes to the entity's own def points, not to the copy. With centre at the
                // origin and radius 5, an end at (0,10,0) moves to (0,5,0); a start at (5,0,0)
                // with an end at (8,0,0) meets itself and becomes a full circle.
                SetPts(2, end.x, end.y, end.z);
                full = Coincide(start, end);
            }
            if (full) {
                d->startAngle = 0.0;
                d->angle = 360.0;
                d->endAngle = 360.0;
                return true;
            }
            // Read again, because the stored point may just have been moved onto the circle.
            const Pt3D end = RefPts(2);
            d->startAngle = circle_AngleOf(c, d->xAxis, normal, start);
            d->endAngle = circle_AngleOf(c, d->xAxis, normal, end);
            d->angle = d->endAngle - d->startAngle;
            // The arc runs forward from start to end across the zero direction. A start of 350 and
            // an end of 20 give -330, so the sweep becomes 30, and the end angle is then raised to
            // 380 to stay start plus sweep.
            if (d->angle < 0.0)
                d->angle += 360.0;
            if (d->endAngle < d->startAngle)
                d->endAngle = d->startAngle + d->angle;
            return true;
        }
        case CIRCLE_DIAMETER:
            if (!has(2))
                return false;
            d->center = (RefPts(0) + RefPts(1)) * 0.5;
            d->radius = Pt3D_Distance(d->center, RefPts(0));
            return true;
        case CIRCLE_ARC_TANGENT: {
            if (!has(3))
                return false;
            // The middle def point is a handle: it only gives the tangent direction at the start
            // and need not lie on the arc.
            const Pt3D start = RefPts(0), handle = RefPts(1), end = RefPts(2);
            Pt3D c = d->center;
            circle_TangentArcCenter(start, end, handle - start, &c);  // failing, the centre stays
            const Pt3D normal = Pt3D_Unit(d->normal);
            d->radius = Pt3D_Distance(c, start);
            d->center = c;
            d->xAxis = FrameX(normal);
            d->startAngle = circle_AngleOf(c, d->xAxis, normal, start);
            d->endAngle = circle_AngleOf(c, d->xAxis, normal, end);
            d->angle = d->endAngle - d->startAngle;
            if (d->angle < 0.0)
                d->angle += 360.0;
            return true;
        }
        default:
            return true;  // nothing to derive
    }
}

int CircleClass::Update() {
    // Parents are regenerated before any def point is read, as the derivation below depends on
    // those points. On failure the fields stay as they are.
    if (!link_RegenerateParents(this)) {
        link_SetRegenPhase(0);
        return 0;
    }
    // The fields change only when the def points give a circle the kernel could
    // build; otherwise the circle keeps its last good fields and says so.
    CircleData derived = data_;
    if (!Derive(&derived) || !IsValid(derived))
        return 0;
    // The fields are stored before the display points are made, because Tessellate works from them
    // and from the frame built on them.
    Edit() = derived;
    DestroyRenderPrimitive();
    // The old edge no longer matches the fields; the next question builds one anew.
    if (KernelField())
        curve_Kernel().DropBody(*this);
    Tessellate(1, 0, 0);
    RefreshAfterUpdate();
    return 1;
}

void CircleClass::PolarPoints(const Pt3D& center, const Pt3D& normal, double radius, int n, Pt3D* out) {
    Pt3D axis = normal;
    // The normal may have any length but zero; with a zero normal the output is left unwritten.
    if (out == nullptr || n < 1 || !axis.Normalize())
        return;
    // A fixed direction gives every circle a start without a frame.
    const Pt3D start = center + Pt3D_Unit(axis ^ Pt3D_Unit(Pt3D(1, 2, 3))) * radius;
    circle_ArcPoints(center, axis, start, 360.0, n, out);
    // The last point is a copy of the first, so the polygon closes exactly despite rounding. The
    // closing point counts towards n: five points give at most four different ones.
    if (n > 1)
        out[n - 1] = out[0];
}
