// The importer functions of points, lines, circles, arcs, ellipses and
// splines (see entapi.h).
#include <cmath>
#include <vector>

#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entapi/entapi_internal.h"
#include "modeling/display/view/view.h"

using namespace entapi_detail;

namespace {

// Used to turn the radians given to entapi_CreateArcAngles into the degrees its record holds: pi /
// 2 becomes 90.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kTwoPi = 6.283185307179586;

// Both limits are themselves refused. Zero and negative radii fail the lower test, infinity the
// upper one, and a NaN fails both comparisons, so none of them needs a test of its own.
bool RadiusUsable(double radius) {
    return radius > ENTAPI_MIN_RADIUS && radius < ENTAPI_MAX_RADIUS;
}

// Written so that a NaN coordinate is refused too.
bool PointUsable(const Pt3D& p) {
    // This is the sum of the absolute coordinates, not the distance from the origin: (4e8, 4e8,
    // 3e8) adds up to 1.1e9 and is refused although it lies only about 6.4e8 away.
    return std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z) < ENTAPI_FAR_POINT;
}

// Overload resolution prefers this plain function to the template below for a Pt3D pointer; the
// template serves the double outputs.
void Clear(Pt3D* p) {
    if (p != nullptr)
        *p = Pt3D(0, 0, 0);
}

// Null is accepted because the getters clear their outputs on the same path that handles a missing
// output pointer.
template <typename T>
void Clear(T* value) {
    if (value != nullptr)
        *value = T{};
}

// The arc point halfway from start to end, counterclockwise about the normal
// around the centre (the middle point of the three-point arc kinds).
Pt3D ArcMiddle(const Pt3D& center, const Pt3D& start, const Pt3D& end, Pt3D normal) {
    // The normal is taken by value, so the caller's vector keeps its length.
    normal.Normalize();
    Pt3D u = start - center;
    const double radius = u.Length();
    // The radius has to be read before this call shrinks u to unit length. A start point on the
    // centre has no direction to turn from and is answered as it is; entapi_CreateArc refuses such
    // an arc beforehand.
    if (!u.Normalize())
        return start;
    // u, v and the normal form a right-handed frame, so turning from u towards v is
    // counterclockwise about the normal. v has unit length when the start point lies in the plane
    // through the centre square to the normal.
    const Pt3D v = normal ^ u;
    const Pt3D e = end - center;
    // Only the direction of the end point counts, as its distance scales both arguments alike.
    // With centre (0, 0, 0), start (1, 0, 0), end (0, -1, 0) and normal (0, 0, 1), atan2 gives
    // -pi/2, which becomes 3 pi/2 below; half of that is 3 pi/4, so the middle is about (-0.707,
    // 0.707, 0).
    double sweep = std::atan2(e * v, e * u);
    // Zero is included on purpose of the range (0, 2 pi]: an end point in the start's direction
    // means a full turn, and the middle is then the point opposite the start.
    if (sweep <= 0.0)
        sweep += kTwoPi;
    const double half = sweep / 2.0;
    return center + (u * std::cos(half) + v * std::sin(half)) * radius;
}

// A new curve that must build: updated, then answered, or freed with -1.
template <typename T>
int32_t GiveBuilt(std::unique_ptr<T> curve, EntData** out) {
    // An Update result of 0 means the curve could not be built. The test comes before Give, so the
    // caller's out pointer still holds the null it was set to.
    if (curve->Update() == 0)
        return kFail;
    return Give(std::move(curve), out);
}

// Works on def points 0 and 1 of whatever entity it is given. On a path of more points, "end" is
// therefore the second point, not the last, and the points from index 2 on stay as they are. An
// end passed as null keeps its stored point.
int32_t SetEnds(const Pt3D* start, const Pt3D* end, EntData* line) {
    if (line == nullptr)
        return kFail;
    // The SetPts calls below write into slots 0 and 1, so an entity with fewer than two def points
    // first gets a fresh pair, which replaces a single point it may have had.
    if (line->AllocatedPts() < 2) {
        const Pt3D zero[2];
        line->AssignPts(zero, 2);
    }
    if (start != nullptr)
        line->SetPts(0, start->x, start->y, start->z);
    if (end != nullptr)
        line->SetPts(1, end->x, end->y, end->z);
    line->Update();
    return kOk;
}

// The counterpart of SetEnds: it reads def points 0 and 1, and either output may be null. With
// fewer than two points nothing is read, and the outputs that were given are cleared.
int32_t GetEnds(Pt3D* start, Pt3D* end, EntData* line) {
    if (line == nullptr || line->AllocatedPts() < 2) {
        Clear(start);
        Clear(end);
        return kFail;
    }
    if (start != nullptr)
        *start = line->RefPts(0);
    if (end != nullptr)
        *end = line->RefPts(1);
    return kOk;
}

}  // namespace

// ---- points ----

int32_t entapi_CreatePoint(int32_t* status, const Pt3D* position, EntData** out) {
    // Each entapi function here hands its body to Run as a lambda, whose result becomes the
    // status. The creators set *out to null before they test their other inputs, so a later
    // failure cannot leave an old pointer there for the caller to use.
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (position == nullptr || !PointUsable(*position))
            return kFail;
        return Give(std::make_unique<PointClass>(*position), out);
    });
}

int32_t entapi_SetPointPos(int32_t* status, const Pt3D* position, EntData* point) {
    return Run(status, [&] {
        if (position == nullptr || point == nullptr)
            return kFail;
        // Only def point 0 is moved when there is one, so further def points of the entity
        // survive; AssignPts is for an entity that has none yet.
        if (point->AllocatedPts() < 1)
            point->AssignPts(position, 1);
        else
            point->SetPts(0, position->x, position->y, position->z);
        point->Update();
        return kOk;
    });
}

int32_t entapi_GetPointPos(int32_t* status, Pt3D* position, EntData* point) {
    return Run(status, [&] {
        if (position == nullptr)
            return kFail;
        // An entity without def points is treated like a missing one. The cleared position looks
        // the same as a point at the origin, so callers must tell the two apart by the status.
        if (point == nullptr || point->AllocatedPts() < 1) {
            Clear(position);
            return kFail;
        }
        *position = point->RefPts(0);
        return kOk;
    });
}

// ---- lines ----

int32_t entapi_CreateLine(int32_t* status, const Pt3D* start, const Pt3D* end, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (start == nullptr || end == nullptr)
            return kFail;
        return Give(std::make_unique<LineClass>(start, end), out);
    });
}

int32_t entapi_CreateLinePts(int32_t* status, const Pt3D* points, int32_t count, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (!PointsGiven(points, count, 1))
            return kFail;
        auto line = std::make_unique<LineClass>();
        line->AssignPts(points, count);
        // The stored count shows whether AssignPts took the points; on a mismatch the unique_ptr
        // frees the line.
        if (line->AllocatedPts() != count)
            return kFail;
        return Give(std::move(line), out);
    });
}

int32_t entapi_CreateLineArray(int32_t* status, const Pt3D* points, int32_t count, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (!PointsGiven(points, count, 1))
            return kFail;
        auto line = std::make_unique<LineClass>(points, count);
        // A constructor has no return value to test, so the stored count is compared here instead.
        if (line->AllocatedPts() != count)
            return kFail;
        return Give(std::move(line), out);
    });
}

int32_t entapi_SetLineEnds(int32_t* status, const Pt3D* start, const Pt3D* end, EntData* line) {
    return Run(status, [&] { return SetEnds(start, end, line); });
}

int32_t entapi_SetLineEnds2(int32_t* status, const Pt3D* start, const Pt3D* end, EntData* line) {
    return Run(status, [&] { return SetEnds(start, end, line); });
}

int32_t entapi_GetLineEnds(int32_t* status, Pt3D* start, Pt3D* end, EntData* line) {
    return Run(status, [&] { return GetEnds(start, end, line); });
}

int32_t entapi_GetLineEnds2(int32_t* status, Pt3D* start, Pt3D* end, EntData* line) {
    return Run(status, [&] { return GetEnds(start, end, line); });
}

int32_t entapi_CreateXLine(int32_t* status, const Pt3D* p1, const Pt3D* p2, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (p1 == nullptr || p2 == nullptr)
            return kFail;
        Pt3D direction = *p2 - *p1;
        // Coincident points give no direction to extend along and are refused.
        if (!direction.Normalize())
            return kFail;
        // Without a current view the reach stays 0 and the line runs exactly from p1 to p2.
        double reach = 0.0;
        if (gCurView != nullptr) {
            const ViewWindow window = gCurView->CurrentWindow();
            // A window from x = -50 to x = 150 is 200 wide and gives a reach of 400: p1 (0, 0, 0)
            // and p2 (10, 0, 0) then become (-400, 0, 0) and (410, 0, 0).
            reach = 2.0 * std::fabs(window.max.x - window.min.x);
        }
        const Pt3D a = *p1 - direction * reach;
        const Pt3D b = *p2 + direction * reach;
        auto line = std::make_unique<LineClass>(&a, &b);
        line->MakeConstruction();
        // Updated after MakeConstruction, so that the update already works on a construction line.
        line->Update();
        return Give(std::move(line), out);
    });
}

int32_t entapi_SetPoints(int32_t* status, const Pt3D* points, int32_t count, EntData* entity) {
    return Run(status, [&] {
        if (entity == nullptr || !PointsGiven(points, count, 1))
            return kFail;
        entity->AssignPts(points, count);
        // Tested before Update, so the entity is not rebuilt from a set of points that was not
        // stored completely.
        if (entity->AllocatedPts() != count)
            return kFail;
        entity->Update();
        return kOk;
    });
}

int32_t entapi_GetPoints(int32_t* status, Pt3D* first, int32_t* count, EntData* entity) {
    return Run(status, [&] {
        if (first == nullptr || count == nullptr)
            return kFail;
        Clear(first);
        *count = 0;
        if (entity == nullptr)
            return kFail;
        *count = entity->AllocatedPts();
        // An entity with no def points is still a success here: the count is 0 and the first point
        // (0, 0, 0).
        if (*count > 0)
            *first = entity->RefPts(0);
        return kOk;
    });
}

// ---- circles and arcs ----

int32_t entapi_CreateCircle(int32_t* status, const Pt3D* center, double radius, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (center == nullptr || !RadiusUsable(radius))
            return kFail;
        return Give(std::make_unique<CircleClass>(*center, radius), out);
    });
}

int32_t entapi_CreateCircleN(int32_t* status, const Pt3D* center, double radius, const Pt3D* normal,
                             EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (center == nullptr || normal == nullptr || !RadiusUsable(radius))
            return kFail;
        Pt3D n = *normal;
        // A local copy is normalised, which leaves the caller's vector alone; a normal of no
        // length is refused.
        if (!n.Normalize())
            return kFail;
        return Give(std::make_unique<CircleClass>(*center, radius, n), out);
    });
}

int32_t entapi_SetCircle(int32_t* status, const Pt3D* center, double radius, EntData* circle) {
    return Run(status, [&] {
        // The cast gives null both for a null entity and for one of another class, so the single
        // test below covers both.
        auto* c = dynamic_cast<CircleClass*>(circle);
        if (center == nullptr || c == nullptr || !RadiusUsable(radius))
            return kFail;
        c->MoveCenterTo(*center);
        c->SetRadiusConcentric(radius);
        // Comes last so that one update takes in the new centre and the new radius together.
        c->Update();
        return kOk;
    });
}

int32_t entapi_GetCircle(int32_t* status, Pt3D* center, double* radius, EntData* circle) {
    return Run(status, [&] {
        const auto* c = dynamic_cast<const CircleClass*>(circle);
        // All or nothing: if one output is missing, the other is cleared rather than filled.
        if (c == nullptr || center == nullptr || radius == nullptr) {
            Clear(center);
            Clear(radius);
            return kFail;
        }
        *center = c->GetCenter();
        *radius = c->GetRadius();
        return kOk;
    });
}

int32_t entapi_CreateArc(int32_t* status, uint8_t subType, const Pt3D* center, const Pt3D* start,
                         const Pt3D* end, const Pt3D* normal, double value, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (center == nullptr || start == nullptr || end == nullptr || normal == nullptr)
            return kFail;
        // The radius is not an argument but the distance from the centre to the start point. This
        // range test also keeps a zero-length start direction away from ArcMiddle.
        if (!RadiusUsable(Pt3D_Distance(*start, *center)))
            return kFail;
        Pt3D n = *normal;
        if (!n.Normalize())
            return kFail;
        // Computed for each subtype, because the constructor takes a middle point whichever way
        // the arc is defined.
        const Pt3D middle = ArcMiddle(*center, *start, *end, n);
        auto arc = std::make_unique<CircleClass>(subType, middle, *center, *start, *end, n);
        // The sweep has to be stored before GiveBuilt, whose Update builds the arc.
        if (subType == CIRCLE_ARC_CENTER_SWEEP)
            arc->StoreSweepAngle(value);
        return GiveBuilt(std::move(arc), out);
    });
}

int32_t entapi_CreateArcAngles(int32_t* status, const Pt3D* center, double radius, double startAngle,
                               double endAngle, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (center == nullptr || !RadiusUsable(radius))
            return kFail;
        // With the normal along +Z and the X axis along +X, the angles count counterclockwise from
        // +X. Angles of 0 and pi / 2 are stored as 0 and 90, a quarter arc from (r, 0) to (0, r)
        // about the centre.
        CircleArcRecord record;
        record.center = *center;
        record.normal = Pt3D(0, 0, 1);
        record.xAxis = Pt3D(1, 0, 0);
        record.radius = radius;
        record.startAngle = startAngle * kDegreesPerRadian;
        record.endAngle = endAngle * kDegreesPerRadian;
        return Give(std::make_unique<CircleClass>(record), out);
    });
}

int32_t entapi_GetArc(int32_t* status, Pt3D* center, double* radius, double* startAngle, double* endAngle,
                      EntData* arc) {
    return Run(status, [&] {
        // Whole circles are CircleClass objects too, so they pass this cast and answer with their
        // stored angles.
        const auto* c = dynamic_cast<const CircleClass*>(arc);
        if (c == nullptr || center == nullptr || radius == nullptr || startAngle == nullptr ||
            endAngle == nullptr) {
            Clear(center);
            Clear(radius);
            Clear(startAngle);
            Clear(endAngle);
            return kFail;
        }
        *center = c->GetCenter();
        *radius = c->GetRadius();
        *startAngle = c->GetStartAngle();
        *endAngle = c->GetEndAngle();
        return kOk;
    });
}

// ---- ellipses ----

int32_t entapi_CreateEllipse(int32_t* status, int16_t subtypeFlag, const Pt3D* p1, const Pt3D* p2,
                             double startAngle, double endAngle, double value, const Pt3D* axis,
                             EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (p1 == nullptr || p2 == nullptr || axis == nullptr)
            return kFail;
        auto ellipse = std::make_unique<EllipseClass>();
        // The subtype decides whether the two points are read as centre and corner or as opposite
        // corners, so it must be in place before GiveBuilt updates the ellipse.
        ellipse->SetSubType(subtypeFlag != 0 ? ELLIPSE_CENTER_CORNER : ELLIPSE_DIAGONAL);
        // The X axis runs along the axis vector within the plane of the
        // default axes; Y completes it.
        Pt3D normal = ellipse->GetXAxis() ^ ellipse->GetYAxis();
        normal.Normalize();
        // Taking away the part along the normal projects the axis into the plane. With normal (0,
        // 0, 1) the axis (3, 4, 5) becomes (3, 4, 0), then x = (0.6, 0.8, 0) and the Y axis (-0.8,
        // 0.6, 0).
        Pt3D x = *axis - normal * (*axis * normal);
        // An axis of no length, or one parallel to the normal, leaves nothing after the
        // projection; the ellipse then keeps its default axes instead of being refused.
        if (x.Normalize()) {
            ellipse->SetXAxis(x);
            ellipse->SetYAxis(normal ^ x);
        }
        const Pt3D points[2] = {*p1, *p2};
        ellipse->AssignPts(points, 2);
        // Only the pair 0 and 0 is widened to a full turn; other equal angles are stored
        // unchanged.
        if (startAngle == 0.0 && endAngle == 0.0)
            endAngle = 360.0;
        ellipse->SetStartAngle(startAngle);
        ellipse->SetEndAngle(endAngle);
        // The fraction is cut off, so 2.7 selects mode 2. Values outside 1 to 5, and NaN, leave
        // the mode alone.
        if (value >= 1.0 && value <= 5.0)
            ellipse->SetDisplayMode(static_cast<int>(value));
        return GiveBuilt(std::move(ellipse), out);
    });
}

int32_t entapi_CreateEllipseAxes(int32_t* status, const Pt3D* center, const Pt3D* axisEnd,
                                 const double* values, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (center == nullptr || axisEnd == nullptr || values == nullptr)
            return kFail;
        const Pt3D axis = *axisEnd - *center;
        // Refused here because the axis supplies both the direction and the X radius. It is passed
        // on unnormalised for that reason: from (1, 1, 0) to (5, 1, 0) the X radius is 4.
        if (axis.Length() < ELLIPSE_MIN_RADIUS)
            return kFail;
        auto ellipse =
            std::make_unique<EllipseClass>(*center, axis, Pt3D(0, 0, 1), values[0], values[1], values[2], 2);
        return Give(std::move(ellipse), out);
    });
}

// The ratio is at most 1 on return, so the longer radius is always the major one. For radii X 2
// and Y 5 with angles 90 to 180, the ratio 2.5 becomes 0.4, majorEnd lies 5 along the Y axis and
// the angles become 0 to 90, since Y is a quarter turn on from X. The shifted angles are not
// wrapped: a start of 0 is answered as -90.
int32_t entapi_GetEllipse(int32_t* status, Pt3D* center, Pt3D* majorEnd, double* ratio, double* startAngle,
                          double* endAngle, EntData* ellipse) {
    return Run(status, [&] {
        const auto* e = dynamic_cast<const EllipseClass*>(ellipse);
        // The X radius must be positive because the ratio divides by it. Unlike entapi_GetCircle
        // and entapi_GetArc, a failure here leaves the outputs untouched, so callers must check
        // the status before using them.
        if (e == nullptr || center == nullptr || majorEnd == nullptr || ratio == nullptr ||
            startAngle == nullptr || endAngle == nullptr || e->GetXRadius() <= 0.0)
            return kFail;
        *center = e->GetCenter();
        *ratio = e->GetYRadius() / e->GetXRadius();
        *majorEnd = e->GetCenter() + e->GetXAxis() * e->GetXRadius();
        *startAngle = e->GetStartAngle();
        *endAngle = e->GetEndAngle();
        // The major axis is the Y axis: measure from it instead.
        if (*ratio > 1.0) {
            *ratio = 1.0 / *ratio;
            *majorEnd = e->GetCenter() + e->GetYAxis() * e->GetYRadius();
            *startAngle -= 90.0;
            *endAngle -= 90.0;
        }
        return kOk;
    });
}

// ---- splines ----

int32_t entapi_CreateBSpline(int32_t* status, int16_t /*flag*/, const Pt3D* points, int32_t count,
                             EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        // A single point passes this test; whether so few points make a curve is decided by the
        // Update in GiveBuilt.
        if (!PointsGiven(points, count, 1))
            return kFail;
        return GiveBuilt(std::make_unique<BSplClass>(points, count, BSPL_CONTROL_POINTS), out);
    });
}

int32_t entapi_CreateSplineFromPoints(int32_t* status, const Pt3D* points, int32_t count, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        // Builds a control-point spline just as entapi_CreateBSpline does, but with the stricter
        // minimum of four points.
        if (!PointsGiven(points, count, 4))
            return kFail;
        return GiveBuilt(std::make_unique<BSplClass>(points, count, BSPL_CONTROL_POINTS), out);
    });
}

int32_t entapi_CreateSplineTangents(int32_t* status, const Pt3D* points, int32_t count,
                                    const Pt3D* startTangent, const Pt3D* endTangent, EntData** out) {
    return Run(status, [&] {
        if (out == nullptr)
            return kFail;
        *out = nullptr;
        if (!PointsGiven(points, count, 2) || startTangent == nullptr || endTangent == nullptr)
            return kFail;
        BSplClass* made = nullptr;
        // FromPoints reports through both its result and the pointer, and either one can mean
        // failure.
        if (BSplClass::FromPoints(points, count, BSPL_THROUGH_POINTS, &made) == 0 || made == nullptr)
            return kFail;
        // Ownership is taken at once, so the returns below free the spline.
        std::unique_ptr<BSplClass> spline(made);
        // The two slots after the points hold the tangents: with 5 points these are indices 5 and
        // 6, so at least 7 def points must exist before they are written.
        if (spline->AllocatedPts() < count + 2)
            return kFail;
        // Tangents are stored as positions, not vectors, each offset from its own end point: a
        // last point (10, 0, 0) with end tangent (1, 2, 0) is stored as (11, 2, 0).
        const Pt3D first = points[0] + *startTangent;
        const Pt3D last = points[count - 1] + *endTangent;
        spline->SetPts(count, first.x, first.y, first.z);
        spline->SetPts(count + 1, last.x, last.y, last.z);
        // Index 0 is the start and 1 the end. Both are set before GiveBuilt, so that its Update
        // sees the tangent points and these settings together.
        spline->SetSlopeStatus(0, 1);
        spline->SetSlopeStatus(1, 1);
        return GiveBuilt(std::move(spline), out);
    });
}
