// Circles that touch curves: tangent to one, two or three curves, fillets, and the
// circles of a radius touching two curves (see circle_construct.h).
#include <memory>
#include <new>
#include <vector>

#include "modeling/cad_entities/curves/circle_construct.h"
#include "modeling/cad_entities/curves/curve_geom_entity.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/math/facetquery.h"
#include "modeling/math/lines.h"
#include "modeling/math/outline.h"

namespace {

// A new circle through three points as a full circle (subtype 3), updated; null
// when the points make none.
CircleClass* ThreePointCircle(const Pt3D points[3]) {
    auto* circle = new (std::nothrow) CircleClass();
    if (circle == nullptr)
        return nullptr;
    // The subtype and the three points must be in place before Update, which derives the circle
    // from them. Its zero result means the points define no circle, and the object is freed here.
    // On success the caller owns the pointer.
    circle->SetSubType(CIRCLE_THREE_POINTS);
    circle->AssignPts(points, 3);
    if (circle->Update() == 0) {
        delete circle;
        return nullptr;
    }
    return circle;
}

// The normal of the plane that holds both curves.
bool PlaneOfTwo(CurveClass* const curves[2], Pt3D* normal) {
    const CurveGeomEntity a(*curves[0]), b(*curves[1]);
    // The array points at the two local adaptors, so it is valid only until this function returns.
    const GeomEntity* both[2] = {&a, &b};
    return GEOM_CurvesPlaneNormal(both, 2, normal);
}

// Offsets the two curves by their distances towards the hint; false (nothing
// kept) when either offset fails.
bool OffsetPair(CurveClass* const curves[2], const double distance[2], const Pt3D& normal, const Pt3D& hint,
                std::unique_ptr<CurveClass> out[2]) {
    for (int i = 0; i < 2; ++i) {
        // Both curves are offset towards the same hint. When the second offset fails, the first
        // stays in out[0] and is freed with the caller's array.
        out[i].reset(curves[i]->Offset(3, distance[i], &normal, &hint));
        if (!out[i])
            return false;
    }
    return true;
}

}  // namespace

// Finds where a circle about centre would touch the curve. For a curve circle of radius 5 about
// the origin and centre (2, 0), the foot is (5, 0) and the opposite point (-5, 0); an estimate of
// (-4, 1) is nearer the second, so that one is returned.
int16_t circle_TangencyPoint(CurveClass& curve, const Pt3D& centre, const Pt3D& estimate, Pt3D* point) {
    Pt3D foot;
    if (!curve.ClosestPoint(0, centre, &foot, nullptr, nullptr))
        return 0;
    if (auto* circle = dynamic_cast<CircleClass*>(&curve)) {
        // The opposite point of the circle touches from inside; it wins when it
        // lies on the curve and nearer the estimate.
        const Pt3D opposite = circle->GetCenter() * 2.0 - foot;
        Pt3D onCurve;
        // On an arc the opposite point may fall in the gap. Its own closest point then lies away
        // from it, the distance test fails, and the first foot stays.
        curve.ClosestPoint(0, opposite, &onCurve, nullptr, nullptr);
        if (Pt3D_Distance(onCurve, opposite) <= 0.005 &&
            Pt3D_Distance(opposite, estimate) < Pt3D_Distance(foot, estimate))
            foot = opposite;
    }
    if (point != nullptr)
        *point = foot;
    return 1;
}

// Recomputes both touching points from the current centre and compares them with def points 0 and
// 2. Def point 1 is the fixed point the circle passes through, so it needs no test. The def points
// themselves serve as estimates, which keeps the test on the side already chosen.
int16_t circle_TangencyConverged(CircleClass& circle, CurveClass& a, CurveClass& b) {
    if (circle.AllocatedPts() < 3)
        return 0;
    const Pt3D c = circle.GetCenter();
    const Pt3D d0 = circle.RefPts(0), d2 = circle.RefPts(2);
    Pt3D ta, tb;
    if (circle_TangencyPoint(a, c, d0, &ta) == 0 || circle_TangencyPoint(b, c, d2, &tb) == 0)
        return 0;
    return Pt3D_Distance(ta, d0) <= 0.00001 && Pt3D_Distance(tb, d2) <= 0.00001 ? 1 : 0;
}

CurveClass* circle_TangentToThreeCurves(CurveClass* const curves[3], const Pt3D picks[3], bool arc) {
    if (curves == nullptr || picks == nullptr || curves[0] == nullptr || curves[1] == nullptr ||
        curves[2] == nullptr)
        return nullptr;
    const CurveGeomEntity e0(*curves[0]), e1(*curves[1]), e2(*curves[2]);
    const GeomEntity* entities[3] = {&e0, &e1, &e2};
    // The solver gets a copy it can write to, so the caller's picks stay intact for the normal and
    // the kernel call below.
    Pt3D start[3] = {picks[0], picks[1], picks[2]};
    Pt3D centre, touch[3];
    if (GEOM_CircleTangentToThree(entities, start, &centre, touch)) {
        auto* circle = new (std::nothrow) CircleClass();
        if (circle == nullptr)
            return nullptr;
        circle->SetSubType(arc ? CIRCLE_ARC_THREE_POINTS : CIRCLE_THREE_POINTS);
        circle->AssignPts(touch, 3);
        // The order of the picks sets the side of the normal: picks (1, 0), (0, 0), (0, 1) give
        // +z, and swapping the first and last gives -z.
        circle->SetNormalAndFrame((picks[0] - picks[1]) ^ (picks[2] - picks[1]));
        if (circle->Update() != 0)
            return circle;
        delete circle;
    }
    // Reached both when the solver finds no circle and when Update rejects the one it found.
    return curve_Kernel().ArcTangentToThreeCurves(curves, picks);
}

CircleClass* circle_ThroughTwoPointsTangent(CurveClass& curve, const Pt3D points[3], bool arc) {
    if (points == nullptr)
        return nullptr;
    CircleClass* circle = ThreePointCircle(points);
    if (circle == nullptr)
        return nullptr;
    Pt3D touch;
    // The circle through the three given points only supplies a centre. The curve's closest point
    // to it replaces points[0] in a single step, while points[1] and points[2] stay as given.
    curve.ClosestPoint(1, circle->GetCenter(), &touch, nullptr, nullptr);
    const Pt3D pts[3] = {touch, points[1], points[2]};
    circle->AssignPts(pts, 3);
    circle->SetSubType(arc ? CIRCLE_ARC_THREE_POINTS : CIRCLE_THREE_POINTS);
    if (circle->Update() == 0) {
        delete circle;
        return nullptr;
    }
    return circle;
}

CircleClass* circle_TangentToTwoCurvesThroughPoint(CurveClass& a, CurveClass& b, const Pt3D points[3],
                                                   bool arc) {
    if (points == nullptr)
        return nullptr;
    std::unique_ptr<CircleClass> circle(ThreePointCircle(points));
    if (!circle)
        return nullptr;
    // Each pass moves def point 0 onto a, updates the centre, then moves def point 2 onto b using
    // that new centre. The second update shifts the centre again, so both touches are checked
    // afterwards. A failed step uses up its pass, and ten passes without convergence give null
    // rather than an approximate circle.
    for (int iteration = 0; iteration < 10; ++iteration) {
        // The picks stay the estimates; only the centre moves.
        Pt3D ta, tb;
        if (circle_TangencyPoint(a, circle->GetCenter(), points[0], &ta) == 0)
            continue;
        circle->SetPts(0, ta.x, ta.y, ta.z);
        if (circle->Update() == 0)
            continue;
        if (circle_TangencyPoint(b, circle->GetCenter(), points[2], &tb) == 0)
            continue;
        circle->SetPts(2, tb.x, tb.y, tb.z);
        circle->SetSubType(arc ? CIRCLE_ARC_THREE_POINTS : CIRCLE_THREE_POINTS);
        if (circle->Update() == 0)
            continue;
        if (circle_TangencyConverged(*circle, a, b) != 0)
            return circle.release();
    }
    return nullptr;
}

CircleClass* circle_FilletTwoCurves(double radius, CurveClass* const curves[2], const Pt3D& hint, bool arc) {
    if (curves == nullptr || curves[0] == nullptr || curves[1] == nullptr)
        return nullptr;
    Pt3D n;
    if (!PlaneOfTwo(curves, &n))
        return nullptr;
    const double distance[2] = {radius, radius};
    std::unique_ptr<CurveClass> offsets[2];
    if (!OffsetPair(curves, distance, n, hint, offsets))
        return nullptr;
    Pt3D meet[CIRCLE_MAX_INTERSECTIONS];
    // A fillet's centre lies at the radius from both curves, so it is a crossing of the two
    // offsets; the crossing nearest the hint is taken.
    const int count =
        curve_Services().curve_Intersect(*offsets[0], *offsets[1], meet, CIRCLE_MAX_INTERSECTIONS);
    Pt3D c;
    if (!Pt3D_NearestOf(hint, meet, count, &c))
        return nullptr;
    // The touching points, and the middle of the fillet between them.
    Pt3D f0, f1;
    curves[0]->ClosestPoint(1, c, &f0, nullptr, nullptr);
    curves[1]->ClosestPoint(1, c, &f1, nullptr, nullptr);
    const double d = Pt3D_Distance(f0, c);
    // The middle lies on the bisector of the two touches. For the x and y axes with radius 1 and
    // centre (1, 1), the touches are (1, 0) and (0, 1), and the middle is about (0.293, 0.293).
    const Pt3D middle = c + Pt3D_Unit((f0 + f1) * 0.5 - c) * d;
    const Pt3D three[3] = {f0, middle, f1};
    return circle_FromThreePoints(three, arc ? CIRCLE_MAKE_ARC : CIRCLE_MAKE_CIRCLE, nullptr, &n);
}

void circle_TangentCirclesOfRadius(double radius, CurveClass* const curves[2], const Pt3D& hint,
                                   std::vector<CircleClass*>* out) {
    if (curves == nullptr || curves[0] == nullptr || curves[1] == nullptr || out == nullptr)
        return;
    Pt3D n;
    if (!PlaneOfTwo(curves, &n))
        return;
    // The offset distance of each curve: the radius, and for a circle of radius R
    // also radius - 2R, which reaches the circles touching it from inside.
    double full[2] = {radius, radius}, reduced[2] = {radius, radius};
    // The casts below rely on this type check. If either curve is not a circle, only the plain
    // radius pair is tried.
    const bool bothCircles = curves[0]->Type() == ENT_CIRCLE && curves[1]->Type() == ENT_CIRCLE;
    if (bothCircles) {
        for (int i = 0; i < 2; ++i)
            reduced[i] = radius - 2.0 * static_cast<CircleClass*>(curves[i])->GetRadius();
    }
    std::vector<std::pair<double, double>> pairs{{full[0], full[1]}};
    if (bothCircles) {
        // With R = 5 and radius 2 the reduced distance is -8. From a hint outside, 5 - 8 has
        // magnitude 3, which is R - radius, the centre distance for touching from inside. The
        // mixed pairs cover circles inside one curve and outside the other.
        pairs.emplace_back(reduced[0], reduced[1]);
        pairs.emplace_back(full[0], reduced[1]);
        pairs.emplace_back(reduced[0], full[1]);
    }
    for (const auto& [d0, d1] : pairs) {
        const double distance[2] = {d0, d1};
        std::unique_ptr<CurveClass> offsets[2];
        // A pair that cannot be offset is skipped, and the remaining pairs are still tried.
        if (!OffsetPair(curves, distance, n, hint, offsets))
            continue;
        Pt3D meet[CIRCLE_MAX_INTERSECTIONS];
        const int count =
            curve_Services().curve_Intersect(*offsets[0], *offsets[1], meet, CIRCLE_MAX_INTERSECTIONS);
        for (int i = 0; i < count; ++i) {
            auto* circle = new (std::nothrow) CircleClass(meet[i], radius, n);
            // Results are appended without clearing out or merging equal centres, and the caller
            // owns the circles.
            if (circle != nullptr)
                out->push_back(circle);
        }
    }
}
