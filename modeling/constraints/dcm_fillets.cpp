// Fillet re-fit and offset pre-placement (see dcm_fillets.h).
#include "modeling/constraints/dcm_fillets.h"

#include <cmath>
#include <memory>

#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/constraints/solver_node.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"

namespace {

// Null, points and entities outside category 1 all give null, so callers test the result before
// using the curve.
CurveClass* AsCurve(EntData* e) {
    return e != nullptr && e->Category() == 1 && e->Type() != ENT_POINT ? static_cast<CurveClass*>(e)
                                                                        : nullptr;
}

Pt3D At(CurveClass* c, double t) {
    Pt3D p;
    c->Evaluate(1, t, &p, nullptr);
    return p;
}

bool IsLive(const EntData* e) {
    return e != nullptr && e->Flags().DeleteState() == ENT_LIVE;
}

void Translate(EntData* e, const Pt3D& by) {
    Matrix3D m;
    m.Translate(by.x, by.y, by.z);
    m.SetType(MATRIX3D_TRANSLATION);
    e->Transform(2, m);
}

// Puts the two curves on the sides of each other that the constraint recorded, before any solving.
// Only one parent changes: the first when the second is a solid, otherwise the second. Pairs other
// than circle-circle and line-line are left alone.
void PlaceOffsetPair(DCMClass* c, EntData* parent1, EntData* parent2, CurveClass* curve1,
                     CurveClass* curve2) {
    const bool solid2 = parent2->Type() == ENT_SOLID;
    if (curve1->Type() == ENT_CIRCLE && curve2->Type() == ENT_CIRCLE) {
        auto* c1 = static_cast<CircleClass*>(curve1);
        auto* c2 = static_cast<CircleClass*>(curve2);
        // For circles the reference point holds no position: x and y are compared as the sizes of
        // curve1 and curve2, and only their order matters.
        const double x = c->RefPoint.x, y = c->RefPoint.y;
        if (x == y)
            return;
        const double r1 = c1->GetRadius(), r2 = c2->GetRadius();
        // The factor 1.1 or 0.9 only restores which circle is the larger. With x = 10, y = 8, r1 =
        // 4 and r2 = 5, the first circle becomes 5.5 when the second parent is a solid; otherwise
        // the second becomes 3.6.
        if (x > y && r1 < r2) {
            if (solid2)
                c1->SetRadiusConcentric(1.1 * r2);
            else
                c2->SetRadiusConcentric(0.9 * r1);
        } else if (x < y && r1 > r2) {
            if (solid2)
                c1->SetRadiusConcentric(0.9 * r2);
            else
                c2->SetRadiusConcentric(1.1 * r1);
        }
        // The centres are brought together even when the radii already had the right order.
        if (solid2) {
            c1->MoveCenterTo(c2->GetCenter());
            c1->Update();
        } else {
            c2->MoveCenterTo(c1->GetCenter());
            c2->Update();
        }
        return;
    }
    if (curve1->Type() == ENT_LINE && curve2->Type() == ENT_LINE && c->NumDefPts() >= 2) {
        Pt3D q1, q2;
        // ClosestPoint also writes the parameter it finds through this pointer, so the unclamped
        // marker has to be set again before the second call.
        double t = CURVE_UNCLAMPED;
        curve1->ClosestPoint(1, c->RefPts(1), &q1, nullptr, &t);
        t = CURVE_UNCLAMPED;
        curve2->ClosestPoint(1, c->RefPts(0), &q2, nullptr, &t);
        // A non-negative dot product means that the step from the first line to the second still
        // points the recorded way, so nothing needs to move.
        if (Pt3D_Unit(q2 - q1) * Pt3D_Unit(c->RefPts(1) - c->RefPts(0)) >= 0.0)
            return;
        // Twice the gap mirrors a line across the other and keeps the distance. With the first
        // line at 0 and the second at 3, the first goes to 6 or the second to -3.
        const Pt3D move = q2 - q1;
        if (solid2)
            Translate(parent1, move * 2.0);
        else
            Translate(parent2, move * -2.0);
    }
}

}  // namespace

// Decides which ends of the arc no longer run smoothly into their curves. The arc's parameter 0
// belongs to the first curve and parameter 1 to the second, so the order of the arguments matters.
// Both flags are cleared first and stay 0 when an entity is not a curve.
int16_t dcm_FilletEndsToRefit(EntData* arcEntity, EntData* firstEntity, EntData* secondEntity, int16_t* start,
                              int16_t* end) {
    *start = *end = 0;
    CurveClass* arc = AsCurve(arcEntity);
    CurveClass* first = AsCurve(firstEntity);
    CurveClass* second = AsCurve(secondEntity);
    if (arc == nullptr || first == nullptr || second == nullptr)
        return 0;
    Pt3D crossings[CURVE_INTERSECT_CAPACITY];
    int count = 0;
    // Curves that cross each other need both ends refitted, whatever the tangents say.
    curve_Intersect(first, second, 0, crossings, &count);
    if (count > 0) {
        *start = *end = 1;
        return 1;
    }
    const Pt3D s = At(arc, 0.0), e = At(arc, 1.0);
    double t1 = 0, t2 = 0;
    first->ClosestPoint(0, s, nullptr, nullptr, &t1);
    second->ClosestPoint(0, e, nullptr, nullptr, &t2);
    // These directions lead from each arc end into the arc, while o1 and o2 lead out of the curve
    // at whichever of its ends is nearer. In a smooth joint the two agree and their dot product is
    // near 1; below 0.9, about 26 degrees apart, the end counts as loose.
    const Pt3D u1 = Pt3D_Unit(At(arc, 0.15) - s);
    const Pt3D u2 = Pt3D_Unit(At(arc, 0.95) - e);
    const Pt3D o1 = Pt3D_Unit(t1 > 0.5 ? At(first, 1.0) - At(first, 0.95) : At(first, 0.0) - At(first, 0.05));
    const Pt3D o2 =
        Pt3D_Unit(t2 > 0.5 ? At(second, 1.0) - At(second, 0.95) : At(second, 0.0) - At(second, 0.05));
    *start = u1 * o1 < 0.9 ? 1 : 0;
    *end = u2 * o2 < 0.9 ? 1 : 0;
    return static_cast<int16_t>(*start != 0 || *end != 0);
}

// Finds the centre as the crossing of both curves offset by the arc's radius, since that point
// lies one radius from each. The corner is written as soon as it is known, so it may be set even
// when the result is 0.
int16_t dcm_FilletCentre(EntData* firstEntity, EntData* secondEntity, EntData* arcEntity, Pt3D* corner,
                         int16_t start, int16_t end, Pt3D* centre) {
    auto* arc = dynamic_cast<CircleClass*>(arcEntity);
    CurveClass* first = AsCurve(firstEntity);
    CurveClass* second = AsCurve(secondEntity);
    if (arc == nullptr || first == nullptr || second == nullptr)
        return 0;
    // Two lines on one common line have no single corner to round.
    if (first->Type() == ENT_LINE && second->Type() == ENT_LINE && first->NumDefPts() >= 2 &&
        second->NumDefPts() >= 2 && Pt3D_Collinear(first->RefPts(0), second->RefPts(0), first->RefPts(1)) &&
        Pt3D_Collinear(first->RefPts(0), second->RefPts(1), first->RefPts(1)))
        return 0;
    Pt3D points[CURVE_INTERSECT_CAPACITY];
    int count = 0;
    curve_Intersect(first, second, 1, points, &count);
    if (count != 1)
        return 0;
    *corner = points[0];
    const double r = arc->GetRadius();
    const Pt3D n = arc->GetNormal();
    const Pt3D c = arc->GetCenter();
    // This point tells Offset which side to take. A loose start pulls it towards the arc's end
    // point and a loose end towards the start point, by two radii each. With centre (0,0), radius
    // 5, end point (5,0) and only the start loose, it becomes (10,0).
    Pt3D reference = c;
    if (start != 0)
        reference += (arc->GetEndPoint() - c) * 2.0;
    if (end != 0)
        reference += (arc->GetStartPoint() - c) * 2.0;
    // The offset curves are temporary and owned here, so every return path frees them.
    std::unique_ptr<CurveClass> offset1(first->Offset(3, r, &n, &reference));
    std::unique_ptr<CurveClass> offset2(second->Offset(3, r, &n, &reference));
    if (!offset1 || !offset2)
        return 0;
    count = 0;
    curve_Intersect(offset1.get(), offset2.get(), 1, points, &count);
    if (count != 1)
        return 0;
    *centre = points[0];
    return 1;
}

// Rebuilds the arc with its present radius from a new centre and the points of both curves closest
// to it. Returns 0 when no unique corner or centre exists.
int16_t dcm_RefitFillet(EntData* arcEntity, EntData* first, EntData* second, int16_t start, int16_t end) {
    auto* arc = dynamic_cast<CircleClass*>(arcEntity);
    if (arc == nullptr || AsCurve(first) == nullptr || AsCurve(second) == nullptr)
        return 0;
    Pt3D corner, centre;
    if (dcm_FilletCentre(first, second, arc, &corner, start, end, &centre) == 0)
        return 0;
    Pt3D t1, t2;
    double u = CURVE_UNCLAMPED;
    AsCurve(first)->ClosestPoint(0, centre, &t1, nullptr, &u);
    u = CURVE_UNCLAMPED;
    AsCurve(second)->ClosestPoint(0, centre, &t2, nullptr, &u);
    const Pt3D pts[3] = {centre, t1, t2};
    arc->AssignPts(pts, 3);
    // This normal makes the arc turn from t1 towards the corner. With corner (0,0), centre (1,1),
    // t1 (1,0) and t2 (0,1), the cross product is (0,0,-1), which gives the 90 degree clockwise
    // arc on the corner's side instead of the 270 degree one.
    Pt3D normal = (t1 - centre) ^ (corner - centre);
    if (!normal.Normalize())
        return 0;
    arc->SetNormal(normal);
    arc->Update();
    // A fillet spans at most half a turn, so a longer sweep is swapped for its complement by
    // reversing the normal.
    if (std::fabs(arc->GetSweepAngle()) > 180.0) {
        arc->SetNormal(-normal);
        arc->Update();
    }
    return 1;
}

// Returns 1 when at least one arc was rebuilt. The list must not hold null, because each member is
// dereferenced.
int16_t dcm_RefitFillets(const EntUniqueList& members) {
    int16_t changed = 0;
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        EntData* e = members.GetAt(i);
        SolverNodeRec* r = dcm_NodeRecOf(e);
        if (e->Type() != ENT_CIRCLE || e->NumDefPts() != 3 || r == nullptr || r->arcFlag == 0)
            continue;
        EntData* first = nullptr;
        EntData* second = nullptr;
        if (dcm_IsFillet(e, &first, &second) == 0)
            continue;
        int16_t start = 0, end = 0;
        // The order matters: the first call fills the start and end flags that the second uses to
        // choose the offset side.
        if (dcm_FilletEndsToRefit(e, first, second, &start, &end) != 0 &&
            dcm_RefitFillet(e, first, second, start, end) != 0)
            changed = 1;
    }
    return changed;
}

void dcm_PrePlaceOffset(EntData* constraint) {
    DCMClass* c = dcm_Of(constraint);
    if (c == nullptr || c->Kind() != dcmkind::offset)
        return;
    EntData* p1 = c->Geometry(1);
    EntData* p2 = c->Geometry(2);
    // Both curves on one parent are skipped, since moving that parent would carry them along
    // together.
    if (p1 == nullptr || p2 == nullptr || p1 == p2 || !IsLive(p1) || !IsLive(p2))
        return;
    CurveClass* c1 = AsCurve(dcm_ResolveGeometry(p1, c->EdgeIds[0]));
    CurveClass* c2 = AsCurve(dcm_ResolveGeometry(p2, c->EdgeIds[1]));
    if (c1 == nullptr || c2 == nullptr)
        return;
    // A solid is never moved: the other curve takes the change.
    if (p1->Type() == ENT_SOLID && p2->Type() == ENT_SOLID)
        return;
    PlaceOffsetPair(c, p1, p2, c1, c2);
}

void dcm_PrePlaceOffsets(const EntUniqueList& members) {
    // A pair between two members is placed once.
    EntUniqueList placed;
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        // A constraint between two members is collected from each of them; Add returning non-zero
        // marks its first appearance.
        kelList offsets;
        dcm_CollectConstraints(members.GetAt(i), dcmkind::offset, &offsets, true, false);
        for (int32_t k = 0; k < offsets.GetCount(); ++k)
            if (placed.Add(static_cast<EntData*>(offsets.GetAt(k))) != 0)
                dcm_PrePlaceOffset(static_cast<EntData*>(offsets.GetAt(k)));
    }
}
