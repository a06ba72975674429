// Intersections, plane slices and closest points of curves (see curve_intersect.h).
#include "modeling/cad_entities/curveutils/curve_intersect.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "modeling/acis/curves/curve_ops.h"
#include "modeling/acis/curves/curves.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/circle_construct.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curveutils_internal.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/math/lines.h"

namespace {

// Segment parameters of a crossing must lie within these bounds.
constexpr double kSegmentSlack = 1e-6;
// A kernel point on a within this distance settles curve_ClosestPoints.
constexpr double kOnCurve = 1e-5;
// The kernel's closest points stand when the feet agree within this factor.
constexpr double kDistanceAgreement = 1.05;
// Both ends count as samples, so the step in t is 1/299.
constexpr int kClosestSamples = 300;

bool IsLine(const EntData* e) {
    return e != nullptr && e->Type() == ENT_LINE;
}
bool IsPolygon(const EntData* e) {
    return e != nullptr && e->Type() == ENT_POLY;
}
// Tests the type tag before the cast. Null means "not a circle or arc", which the callers use to
// choose their branch.
CircleClass* AsCircle(EntData* e) {
    return e != nullptr && e->Type() == ENT_CIRCLE ? dynamic_cast<CircleClass*>(e) : nullptr;
}

// The vertices of a line (its def points) or a polygon (its points).
std::vector<Pt3D> VerticesOf(const EntData* e) {
    std::vector<Pt3D> pts;
    if (IsPolygon(e)) {
        curveutil_Services().poly_GetPoints(e, &pts);
        return pts;
    }
    // An entity without stored points gives an empty list, hence no segments. The smaller of the
    // two counts bounds the copy, so it never reads past the allocated points.
    const Pt3D* p = e->AccessPts(ENT_PTS_START);
    if (p != nullptr)
        pts.assign(p, p + std::min(e->NumDefPts(), e->AllocatedPts()));
    return pts;
}

// One straight piece of a line or polygon.
struct Segment {
    Pt3D from, to;
};

// The straight pieces of a line or polygon: each whole pair of a line of
// separate segments (the gap between two pairs is no part of it, as its
// evaluation and offset have it), every two consecutive vertices otherwise.
std::vector<Segment> SegmentsOf(const EntData* e) {
    // With five vertices, a line of separate segments gives 0-1 and 2-3 and leaves the unpaired
    // fifth out, while any other line or polygon gives four pieces. Fewer than two vertices give
    // none, because the test adds to i instead of subtracting from the unsigned size.
    const std::vector<Pt3D> v = VerticesOf(e);
    const size_t step = IsLine(e) && e->IsSubType(LINE_SEGMENTS) == LINE_SEGMENTS ? 2 : 1;
    std::vector<Segment> pieces;
    for (size_t i = 0; i + 1 < v.size(); i += step)
        pieces.push_back({v[i], v[i + 1]});
    return pieces;
}

// A full circle standing for a circle or arc (centre, radius and plane kept).
std::unique_ptr<CircleClass> FullCircleOf(const CircleClass& circle) {
    return std::make_unique<CircleClass>(circle.GetCenter(), circle.GetRadius(), circle.GetNormal());
}

// The kernel's intersection of two curves into out.
void KernelIntersect(EntData* a, EntData* b, Pt3D* out, int* count, int capacity) {
    // The count is left as it was when either entity is no curve or there is no room, so callers
    // set it to zero first.
    CurveClass* ca = curve_Cast(a);
    CurveClass* cb = curve_Cast(b);
    if (ca == nullptr || cb == nullptr || capacity <= 0)
        return;
    // n carries the capacity in, negated, and is read back as the number of points. The limit of
    // 32767 keeps it within 16 bits: a capacity of 40000 goes in as -32767. A value still negative
    // after the call is clamped to zero points.
    int16_t n = static_cast<int16_t>(-std::min(capacity, 32767));
    curve_Kernel().IntersectCurves(*ca, *cb, out, &n);
    *count = std::clamp<int>(n, 0, capacity);
}

// A circle against a line: each segment of the line (the infinite line of a
// two-point line when extended).
void CircleLine(CircleClass& circle, EntData* line, bool extended, Pt3D* out, int* count, int capacity) {
    // Points are appended from the current count on. Only a two-point line can count as infinite;
    // with more vertices each piece stays bounded even when extended is set.
    const std::vector<Segment> pieces = SegmentsOf(line);
    const bool unbounded = extended && VerticesOf(line).size() == 2;
    for (size_t i = 0; i < pieces.size() && *count < capacity; ++i) {
        Pt3D met[2];
        int16_t n = 0;
        circle_IntersectSegment(circle, pieces[i].from, pieces[i].to, unbounded, &n, met);
        for (int k = 0; k < n && *count < capacity; ++k)
            out[(*count)++] = met[k];
    }
}

}  // namespace

// Picks the method by the pair of types: circle formulas first, then straight pieces, then the
// kernel for pairs without a polygon. The count is reset here, and the helpers add to it or fill
// it.
void curve_Intersect(EntData* a, EntData* b, int16_t extended, Pt3D* out, int* count, int capacity) {
    if (count == nullptr)
        return;
    *count = 0;
    if (a == nullptr || b == nullptr || out == nullptr || capacity <= 0)
        return;
    CircleClass* circleA = AsCircle(a);
    CircleClass* circleB = AsCircle(b);
    if (circleA != nullptr && IsLine(b)) {
        CircleLine(*circleA, b, extended != 0, out, count, capacity);
    } else if (IsLine(a) && circleB != nullptr) {
        CircleLine(*circleB, a, extended != 0, out, count, capacity);
    } else if (circleA != nullptr && circleB != nullptr) {
        // While extended, a counts as its full circle (a temporary one).
        std::unique_ptr<CircleClass> full = extended ? FullCircleOf(*circleA) : nullptr;
        Pt3D met[2];
        int16_t n = 0;
        // An answer of -1 gives no usable points, so the kernel gets the pair as it was passed in,
        // not the temporary full circle.
        if (circle_IntersectCircles(full ? *full : *circleA, *circleB, &n, met) == -1) {
            KernelIntersect(a, b, out, count, capacity);
        } else {
            for (int k = 0; k < n && *count < capacity; ++k)
                out[(*count)++] = met[k];
        }
    } else if ((IsLine(a) || IsPolygon(a)) && (IsLine(b) || IsPolygon(b))) {
        curve_IntersectPolylines(a, b, out, count, capacity);
    } else if (!IsPolygon(a) && !IsPolygon(b)) {
        KernelIntersect(a, b, out, count, capacity);
    }
    // Extending is a second try, made only when the first found nothing. It calls back into this
    // function with extended set to 0, so the two cannot recurse any further.
    if (*count == 0 && extended)
        curve_IntersectExtended(a, b, out, count, capacity);
}

// Unlike the other intersection entry points, this one does not reset the count but appends after
// it, so the caller must initialise it. Each piece of a is tried against each piece of b and
// duplicates are not removed: a crossing at a vertex shared by two pieces can be stored once for
// each.
void curve_IntersectPolylines(EntData* a, EntData* b, Pt3D* out, int* count, int capacity) {
    if (count == nullptr)
        return;
    if (a == nullptr || b == nullptr || out == nullptr)
        return;
    const std::vector<Segment> sa = SegmentsOf(a);
    const std::vector<Segment> sb = SegmentsOf(b);
    for (const Segment& pa : sa) {
        for (const Segment& pb : sb) {
            if (*count >= capacity)
                return;
            Pt3D at;
            double params[2];
            if (!GEOM_IntersectLines(pa.from, pa.to, pb.from, pb.to, &at, params, GEOM_PLANE_CHOOSE, 0,
                                     kSegmentSlack))
                continue;
            out[(*count)++] = at;
        }
    }
}

void curve_IntersectExtended(EntData* a, EntData* b, Pt3D* out, int* count, int capacity) {
    if (count == nullptr)
        return;
    *count = 0;
    if (a == nullptr || b == nullptr || out == nullptr || capacity <= 0)
        return;
    CircleClass* circleA = AsCircle(a);
    CircleClass* circleB = AsCircle(b);
    // Two plain lines are settled here as infinite lines, giving one point at most. A miss is
    // final and does not go on to the kernel.
    if (IsLine(a) && IsLine(b) && a->NumDefPts() == 2 && b->NumDefPts() == 2) {
        if (GEOM_IntersectLines(a->RefPts(0), a->RefPts(1), b->RefPts(0), b->RefPts(1), &out[0], nullptr,
                                GEOM_PLANE_CHOOSE, 1, kSegmentSlack))
            *count = 1;
        return;
    }
    if (IsLine(a) || IsLine(b)) {
        EntData* line = IsLine(a) ? a : b;
        if (!EntData::EnsureExtents(a) || ExtentsCache::IsEmpty(a->Extents()->worldMin))
            return;
        const double g = 1.5 * Pt3D_Distance(a->Extents()->worldMin, a->Extents()->worldMax);
        // The lengthened line is a copy: the model line and its links stay as they are.
        std::unique_ptr<EntData> copy(line->Clone(Matrix3D()));
        if (copy == nullptr || copy->NumDefPts() < 2)
            return;
        // Both ends are copied before either is moved, so the second move does not build on the
        // first.
        const Pt3D p0 = copy->RefPts(0), p1 = copy->RefPts(1);
        Pt3D d = p1 - p0;
        d.SetLength(&d, g);
        copy->SetPts(1, p1.x + d.x, p1.y + d.y, p1.z + d.z);
        copy->SetPts(0, p0.x - d.x, p0.y - d.y, p0.z - d.z);
        copy->Update();
        // The copy takes the place of the line it was made from, which keeps a as the first
        // argument and b as the second.
        if (line == a)
            KernelIntersect(copy.get(), b, out, count, capacity);
        else
            KernelIntersect(a, copy.get(), out, count, capacity);
        return;
    }
    // Arcs are widened to full circles and intersected again without extension, so points outside
    // the original arcs are accepted.
    if (circleA != nullptr && circleB != nullptr) {
        const std::unique_ptr<CircleClass> fa = FullCircleOf(*circleA);
        const std::unique_ptr<CircleClass> fb = FullCircleOf(*circleB);
        curve_Intersect(fa.get(), fb.get(), 0, out, count, capacity);
        return;
    }
    // Here the other curve is neither a line nor a circle and stays as it is. With no circle in
    // the pair the count remains 0.
    if (circleA != nullptr || circleB != nullptr) {
        const std::unique_ptr<CircleClass> full = FullCircleOf(circleA != nullptr ? *circleA : *circleB);
        if (circleA != nullptr)
            curve_Intersect(full.get(), b, 0, out, count, capacity);
        else
            curve_Intersect(a, full.get(), 0, out, count, capacity);
    }
}

// The answer depends on the count alone: 1 with at least one point, otherwise 0. On valid input
// the count is passed on with the caller's value still in it.
int16_t curve_SliceByPlane(EntData* curve, const Pt3D& planePoint, const Pt3D& normal, Pt3D* out,
                           int16_t* count) {
    if (count == nullptr)
        return 0;
    if (curveutil_AsCurve(curve) == nullptr || out == nullptr) {
        *count = 0;
        return 0;
    }
    GEI_SlicePointsByPlane(curve, planePoint, normal, out, count);
    return *count > 0 ? 1 : 0;
}

// Works from the cheapest certain answer to the roughest: a point entity, a kernel intersection,
// the kernel's closest points if they pass a check, and finally sampling along a. Each output
// pointer may be null.
void curve_ClosestPoints(EntData* a, EntData* b, Pt3D* first, Pt3D* second, double* distance) {
    Pt3D p1, p2;
    // This value stands until a stage succeeds, so a return without a result reports it along with
    // default points.
    double d = CURVE_NO_DISTANCE;
    auto answer = [&] {
        if (first != nullptr)
            *first = p1;
        if (second != nullptr)
            *second = p2;
        if (distance != nullptr)
            *distance = d;
    };
    CurveClass* ca = curveutil_AsCurveOrPoint(a);
    CurveClass* cb = curveutil_AsCurveOrPoint(b);
    if (ca == nullptr || cb == nullptr)
        return answer();
    if (a->Type() == ENT_POINT || b->Type() == ENT_POINT) {
        // If both are points, b is taken as the point and a as the other. The point's own position
        // goes to first and the foot to second, whichever argument the point was.
        const bool bIsPoint = b->Type() == ENT_POINT;
        EntData* point = bIsPoint ? b : a;
        CurveClass* other = bIsPoint ? ca : cb;
        if (!point->HasPoints())
            return answer();
        p1 = point->RefPts(0);
        double t = 0.0;
        other->ClosestPoint(0, p1, &p2, nullptr, &t);
        d = Pt3D_Distance(p1, p2);
        return answer();
    }
    Pt3D met[CURVE_INTERSECT_CAPACITY];
    int n = 0;
    KernelIntersect(a, b, met, &n, CURVE_INTERSECT_CAPACITY);
    if (n > 0) {
        Pt3D foot;
        double t = 0.0;
        // Only the first intersection is tested, by projecting it back onto a. If it lies too far
        // off, the later stages decide.
        ca->ClosestPoint(0, met[0], &foot, nullptr, &t);
        if (Pt3D_Distance(met[0], foot) < kOnCurve) {
            p1 = p2 = met[0];
            d = 0.0;
            return answer();
        }
    }
    Pt3D k1, k2;
    double kd = 0.0;
    if (GEI_EntityDistance(a, b, &k1, &k2, &kd) != 0) {
        Pt3D q1, q2;
        double t = 0.0;
        // Each kernel point is projected onto the opposite curve. For a true closest pair the feet
        // fall back on the pair itself, so their gap matches kd. With kd = 2 a gap up to 2.1 is
        // accepted, while 2.2 leads to sampling.
        cb->ClosestPoint(0, k1, &q2, nullptr, &t);
        t = 0.0;
        ca->ClosestPoint(0, k2, &q1, nullptr, &t);
        if (Pt3D_Distance(q1, q2) <= kDistanceAgreement * kd) {
            p1 = k1;
            p2 = k2;
            d = kd;
            return answer();
        }
    }
    // Samples run over a only, each projected onto b, so the result is approximate and may change
    // if a and b are swapped. The strict comparison keeps the lowest t among equal gaps. If no
    // sample can be evaluated, the distance stays at CURVE_NO_DISTANCE.
    double best = 1e12;
    for (int i = 0; i < kClosestSamples; ++i) {
        const double t = static_cast<double>(i) / (kClosestSamples - 1);
        Pt3D s, f;
        if (ca->Evaluate(1, t, &s, nullptr) == 0)
            continue;
        double u = 0.0;
        cb->ClosestPoint(0, s, &f, nullptr, &u);
        const double gap = Pt3D_Distance(s, f);
        if (gap < best) {
            best = gap;
            p1 = s;
            p2 = f;
            d = gap;
        }
    }
    answer();
}
