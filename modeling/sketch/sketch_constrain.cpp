// Constraint creators (see sketch_constrain.h).
#include "modeling/sketch/sketch_constrain.h"

#include <cmath>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/sketch/sketch_geometry.h"
#include "modeling/undo/hook/undo.h"

namespace {

using sketch_geom::AsCurve;
using sketch_geom::Centre;
using sketch_geom::Dist;
using sketch_geom::Foot;
using sketch_geom::kCurve;
using sketch_geom::kPoint;
using sketch_geom::kSolid;
using sketch_geom::kSurface;

// These three distances are compared strictly: a foot counts as lying on the geometry under
// 0.0001, a point as the centre or as on the curve under 0.001, and as a definition point under
// 0.0005.
constexpr double kOnGeometry = 0.0001;
constexpr double kAtCentre = 0.001;
constexpr double kAtDefPoint = 0.0005;

// The ends of e (a point entity has its one point twice).
bool Ends(EntData* e, Pt3D* start, Pt3D* end) {
    // A point entity answers the same position for both ends, so callers can treat it as a curve
    // of no length. Anything that is neither a point nor a curve has no ends and gives false.
    if (e != nullptr && e->Category() == kPoint && e->HasPoints()) {
        *start = *end = e->RefPts(0);
        return true;
    }
    CurveClass* c = AsCurve(e);
    if (c == nullptr)
        return false;
    return c->Evaluate(1, 0.0, start, nullptr) != 0 && c->Evaluate(1, 1.0, end, nullptr) != 0;
}

// Which point of the geometry p names: the centre, an end, a line's middle,
// a definition point, else a free point.
int32_t PointRefCode(EntData* e, const Pt3D& p) {
    // The tests run from the most specific meaning to the least, and the first hit wins. The
    // centre comes first, so a point there is never reported as an end or a definition point.
    Pt3D centre;
    if (Centre(e, &centre) && Dist(centre, p) < kAtCentre)
        return DCM_SEL_CENTRE;
    // An entity of type ENT_ELLIPSE skips the end and middle tests, so apart from its centre a
    // point on it can only name a definition point or be free.
    const bool fullEllipse = e != nullptr && e->Type() == ENT_ELLIPSE;
    Pt3D foot;
    double t = 0.0;
    if (!fullEllipse && e != nullptr && e->Category() == kCurve && Foot(e, p, &foot, &t) &&
        Dist(foot, p) < kAtCentre) {
        if (t <= 0.0)
            return DCM_SEL_START;
        if (t >= 1.0)
            return DCM_SEL_END;
        // On a line from (0,0,0) to (10,0,0), the point (5,0,0) has t = 0.5 and names the middle,
        // while (4,0,0) has t = 0.4 and goes on to the definition points.
        if (e->Type() == ENT_LINE && std::fabs(t - 0.5) < 1e-9)
            return DCM_SEL_MIDDLE;
    }
    // The index of the first definition point close enough is itself the selector, so the result
    // is either one of the DCM_SEL codes or a plain point index.
    if (e != nullptr)
        for (int32_t i = 0; i < e->AllocatedPts(); ++i)
            if (Dist(e->RefPts(i), p) < kAtDefPoint)
                return i;
    return DCM_SEL_FREE;
}

// Links are added in array order, which is how the constraint's first, second and third geometry
// are told apart. Null entries are skipped.
void LinkAll(DCMClass* c, EntData* const* geometries, int count) {
    for (int i = 0; i < count; ++i)
        if (geometries[i] != nullptr)
            link_Add(geometries[i], c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
}

// Builds a kind-20/42/43 object at user-given points; null when refused.
DCMClass* AtPoints(int16_t kind, bool allowSurface, EntData* g1, EntData* g2, const Pt3D& p1, const Pt3D& p2,
                   const double* help1, const double* help2, int32_t edge1, int32_t edge2) {
    EntData* g[2] = {g1, g2};
    const Pt3D* p[2] = {&p1, &p2};
    const double* help[2] = {help1, help2};
    const int32_t edges[2] = {edge1, edge2};
    EntData* resolved[2] = {nullptr, nullptr};
    // Every refusal happens in this loop, before the constraint is allocated, so returning null
    // leaves nothing to free and the model untouched.
    for (int i = 0; i < 2; ++i) {
        if (g[i] == nullptr)
            return nullptr;
        const int32_t cat = g[i]->Category();
        if (cat != kCurve && cat != kPoint && cat != kSolid && !(allowSurface && cat == kSurface))
            return nullptr;
        resolved[i] = dcm_ResolveGeometry(g[i], edges[i]);
        // A stale edge id names no edge: no object rather than one on nothing.
        if (resolved[i] == nullptr)
            return nullptr;
    }
    auto* c = new DCMClass(kind);
    // The edge ids are kept because the links go to the picked entities in g, not to the resolved
    // edges. Only the measuring below uses the resolved geometry.
    c->EdgeIds = {edge1, edge2};
    double params[2] = {0.0, 0.0};
    for (int i = 0; i < 2; ++i) {
        // A surface in a coincidence keeps parameter 0, since it is not measured with a single
        // curve parameter here.
        if (kind == dcmkind::coincident && resolved[i]->Type() == ENT_SURF)
            continue;
        Pt3D foot;
        double t = 0.0;
        // A point that lies off its geometry, such as a circle's centre, leaves the parameter at
        // 0. The selector found below then says which point is meant.
        if (Foot(resolved[i], *p[i], &foot, &t) && Dist(foot, *p[i]) < kOnGeometry)
            params[i] = t;
    }
    for (int i = 0; i < 2; ++i)
        c->PointSelectors[i] = PointRefCode(resolved[i], *p[i]);
    // Parameters given by the caller replace the measured ones, so this must follow both loops
    // above. A value of exactly 1.0 also forces the end selector; other values leave the selector
    // found from the point.
    for (int i = 0; i < 2; ++i)
        if (help[i] != nullptr) {
            params[i] = *help[i];
            if (*help[i] == 1.0)
                c->PointSelectors[i] = DCM_SEL_END;
        }
    c->HelpParam1 = params[0];
    c->HelpParam2 = params[1];
    constr_Commit(c, g, 2, true, false);
    return c;
}

bool HasLiveOfKind(EntData* e, int16_t kind) {
    kelList list;
    dcm_CollectConstraints(e, kind, &list, true, false);
    return list.GetCount() > 0;
}

// A line gets at most one live constraint of the kind, so calling this again on the same line
// makes nothing and answers null.
DCMClass* AxisConstraint(EntData* line, int16_t kind) {
    if (line == nullptr || HasLiveOfKind(line, kind))
        return nullptr;
    auto* c = new DCMClass(kind);
    // RefPoint holds a direction here, not a position. Without an active work plane the world X or
    // Y axis stands in.
    if (ActivePlane != nullptr)
        c->RefPoint = kind == dcmkind::horizontal ? ActivePlane->GetXAxis() : ActivePlane->GetYAxis();
    else
        c->RefPoint = kind == dcmkind::horizontal ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
    EntData* g[1] = {line};
    constr_Commit(c, g, 1, true, true);
    return c;
}

DCMClass* Fitted(int16_t kind, EntData* g1, EntData* g2, int32_t edge1, int32_t edge2, bool fit, double tol) {
    if (g1 == nullptr || g2 == nullptr)
        return nullptr;
    auto* c = new DCMClass(kind);
    // The edge ids must be set before the fit, because constr_FitParameters reads them from the
    // constraint to resolve g1 and g2.
    c->EdgeIds = {edge1, edge2};
    if (fit)
        constr_FitParameters(c, g1, g2, nullptr, nullptr, tol);
    EntData* g[2] = {g1, g2};
    constr_Commit(c, g, 2, true, true);
    return c;
}

}  // namespace

// Each component is read before it is written and is not used again, so out may be the same object
// as a or b.
Pt3D* Pt3D_Add(Pt3D* out, const Pt3D& a, const Pt3D& b) {
    out->x = a.x + b.x;
    out->y = a.y + b.y;
    out->z = a.z + b.z;
    return out;
}

// The outputs are written only when true is returned. The roles are not symmetric: t and point
// belong to a, so a caller that needs both parameters calls this twice with the entities swapped.
bool constr_TouchPoint(EntData* a, EntData* b, const Pt3D* hint, double* t, Pt3D* point, double tol) {
    Pt3D s, e;
    if (!Ends(a, &s, &e))
        return false;
    Pt3D ends[2] = {s, e};
    const double params[2] = {0.0, 1.0};
    int order[2] = {0, 1};
    // The hint only changes which end of a is tried first; the other end is still tried. At equal
    // distance the start stays first.
    if (hint != nullptr && Dist(e, *hint) < Dist(s, *hint)) {
        order[0] = 1;
        order[1] = 0;
    }
    for (int k : order) {
        Pt3D foot;
        double u = 0.0;
        if (Foot(b, ends[k], &foot, &u) && Dist(foot, ends[k]) < tol) {
            *t = params[k];
            *point = ends[k];
            return true;
        }
    }
    Pt3D bs, be;
    if (!Ends(b, &bs, &be))
        return false;
    // Reached when neither end of a lies on b, as in a T joint: if b starts at the middle of line
    // a, the foot on a gives t = 0.5. The hint plays no part here, and b's start goes first.
    for (const Pt3D& end : {bs, be}) {
        Pt3D foot;
        double u = 0.0;
        if (Foot(a, end, &foot, &u) && Dist(foot, end) < tol) {
            *t = u;
            *point = foot;
            return true;
        }
    }
    return false;
}

int16_t constr_NoneOfKind(EntData* first, EntData* second, int16_t kind) {
    if (first == nullptr)
        return 1;
    kelList a;
    dcm_CollectConstraints(first, kind, &a, true, false);
    if (second == nullptr)
        return a.GetCount() == 0 ? 1 : 0;
    kelList b;
    dcm_CollectConstraints(second, kind, &b, true, false);
    if (a.GetCount() == 0 || b.GetCount() == 0)
        return 1;
    // Each entity may have constraints of the kind with other partners. Only the same constraint
    // object found in both lists joins these two.
    for (int32_t i = 0; i < a.GetCount(); ++i)
        for (int32_t j = 0; j < b.GetCount(); ++j)
            if (a.GetAt(i) == b.GetAt(j))
                return 0;
    return 1;
}

int16_t constr_FitParameters(DCMClass* c, EntData* g1, EntData* g2, const Pt3D* p1, const Pt3D* p2,
                             double tol) {
    if (c == nullptr)
        return 0;
    // A solid is accepted only if its edge id resolves it to a curve, point or surface. The
    // constraint's EdgeIds therefore have to be filled before this call.
    EntData* r1 = dcm_ResolveGeometry(g1, c->EdgeIds[0]);
    EntData* r2 = dcm_ResolveGeometry(g2, c->EdgeIds[1]);
    auto accepted = [](EntData* e) {
        return e != nullptr &&
               (e->Category() == kCurve || e->Category() == kPoint || e->Category() == kSurface);
    };
    if (!accepted(r1) || !accepted(r2))
        return 0;
    c->HelpParam1 = 0.0;
    c->HelpParam2 = 0.0;
    double t1 = 0.0, t2 = 0.0;
    Pt3D at;
    // The touch has to be found from both sides, as each call yields the parameter on its own
    // first argument. If either fails, both parameters are worked out afresh below.
    if (constr_TouchPoint(r1, r2, p1, &t1, &at, tol) && constr_TouchPoint(r2, r1, p2, &t2, &at, tol)) {
        c->HelpParam1 = t1;
        c->HelpParam2 = t2;
    } else {
        if (r1->Category() == kSurface || r2->Category() == kSurface)
            return 0;
        Pt3D ref1, ref2;
        // Both points are needed to steer the fit; with only one given, the closest points of the
        // two curves are used instead.
        if (p1 != nullptr && p2 != nullptr) {
            ref1 = *p1;
            ref2 = *p2;
        } else {
            double d = 0.0;
            curve_ClosestPoints(r1, r2, &ref1, &ref2, &d);
        }
        Pt3D foot;
        Foot(r1, ref1, &foot, &t1);
        Foot(r2, ref2, &foot, &t2);
        // Curves that nearly meet at an end are taken to meet there: 0.99 becomes 1.0 and 0.01
        // becomes 0.0, while 0.5 stays. Without the snap the selector below would call such points
        // free, as it wants the exact end values.
        auto snap = [](double t) { return t > 0.985 ? 1.0 : (t < 0.015 ? 0.0 : t); };
        c->HelpParam1 = snap(t1);
        c->HelpParam2 = snap(t2);
    }
    auto selector = [](double t) {
        return t <= 0.0 ? DCM_SEL_START : (t >= 1.0 ? DCM_SEL_END : DCM_SEL_FREE);
    };
    c->PointSelectors[0] = selector(c->HelpParam1);
    c->PointSelectors[1] = selector(c->HelpParam2);
    Pt3D centre;
    // A line's point on the circle's centre is a whole radius away from the curve, so the
    // parameter cannot express it. The centre selector replaces the one just derived, but only
    // when the caller passed the line's point.
    if (r1->Type() == ENT_CIRCLE && r2->Type() == ENT_LINE && p2 != nullptr && Centre(r1, &centre) &&
        Dist(*p2, centre) < kAtCentre)
        c->PointSelectors[0] = DCM_SEL_CENTRE;
    if (r1->Type() == ENT_LINE && r2->Type() == ENT_CIRCLE && p1 != nullptr && Centre(r2, &centre) &&
        Dist(*p1, centre) < kAtCentre)
        c->PointSelectors[1] = DCM_SEL_CENTRE;
    return 1;
}

// The order matters: links come before Update, so the update runs on a constraint that already has
// its geometries, and the undo record is taken of the updated object. Without record the caller is
// left to do both recording and drawing.
void constr_Commit(DCMClass* c, EntData* const* geometries, int count, bool record, bool select) {
    if (c == nullptr)
        return;
    if (ModelList != nullptr)
        ModelList->Append(c);
    LinkAll(c, geometries, count);
    c->Update();
    if (!record)
        return;
    c->Undo(3, 0);
    if (c->IsVisible()) {
        // Selected before drawing, so that the one draw call already sees the flag.
        if (select)
            c->Flags().SetSelected(1);
        c->DrawAs(1);
    }
}

DCMClass* constr_AddCoincident(EntData* g1, EntData* g2, const Pt3D* p1, const Pt3D* p2, double tol) {
    if (g1 == nullptr || g2 == nullptr)
        return nullptr;
    auto* c = new DCMClass(dcmkind::coincident);
    constr_FitParameters(c, g1, g2, p1, p2, tol);
    EntData* g[2] = {g1, g2};
    constr_Commit(c, g, 2, true, true);
    return c;
}

DCMClass* constr_AddCoincidentAt(EntData* g1, EntData* g2, const Pt3D& p1, const Pt3D& p2,
                                 const double* help1, const double* help2, int32_t edge1, int32_t edge2) {
    return AtPoints(dcmkind::coincident, true, g1, g2, p1, p2, help1, help2, edge1, edge2);
}

DCMClass* constr_AddPointPair(int16_t kind, EntData* g1, EntData* g2, const Pt3D& p1, const Pt3D& p2,
                              const double* help1, const double* help2, int32_t edge1, int32_t edge2) {
    // AtPoints does not check the kind itself, so any other kind is turned away here.
    if (kind != dcmkind::horizontalPoints && kind != dcmkind::verticalPoints)
        return nullptr;
    return AtPoints(kind, false, g1, g2, p1, p2, help1, help2, edge1, edge2);
}

DCMClass* constr_AddTangent(EntData* g1, EntData* g2, int32_t edge1, int32_t edge2) {
    return Fitted(dcmkind::tangent, g1, g2, edge1, edge2, true, CONSTR_FIT_TOLERANCE);
}

DCMClass* constr_AddConcentric(EntData* g1, EntData* g2, int32_t edge1, int32_t edge2) {
    // Concentricity concerns whole curves, not a touch between them, so no parameters are fitted
    // and the tolerance goes unused.
    return Fitted(dcmkind::concentric, g1, g2, edge1, edge2, false, 0.0);
}

DCMClass* constr_AddPerpendicular(EntData* g1, EntData* g2, int32_t edge1, int32_t edge2) {
    // The choice looks at the entities as passed, not at resolved edges: a solid's straight edge
    // against a line therefore gives the normal kind.
    const bool lines = g1 != nullptr && g2 != nullptr && g1->Type() == ENT_LINE && g2->Type() == ENT_LINE;
    return Fitted(lines ? dcmkind::perpendicular : dcmkind::normal, g1, g2, edge1, edge2, true,
                  CONSTR_FIT_TOLERANCE);
}

DCMClass* constr_AddHorizontal(EntData* line) {
    return AxisConstraint(line, dcmkind::horizontal);
}

DCMClass* constr_AddVertical(EntData* line) {
    return AxisConstraint(line, dcmkind::vertical);
}

DCMClass* constr_AddSymmetric(EntData* axis, EntData* first, EntData* second, int32_t axisEdge,
                              int32_t secondEdge) {
    if (axis == nullptr || first == nullptr || second == nullptr)
        return nullptr;
    auto* c = new DCMClass(dcmkind::symmetric);
    // There are two edge id slots for three geometries: the first serves the axis, the second the
    // second entity. The first entity has none, so it has to be passed as itself.
    c->EdgeIds = {axisEdge, secondEdge};
    EntData* g[3] = {axis, first, second};
    constr_Commit(c, g, 3, false, false);
    return c;
}
