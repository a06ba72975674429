// Automatic constraints (see sketch_autocon.h).
#include "modeling/sketch/sketch_autocon.h"

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/constraints/dcm_delete.h"
#include "modeling/constraints/dcm_driving.h"
#include "modeling/math/lines.h"
#include "modeling/sketch/sketch_constrain.h"
#include "modeling/sketch/sketch_geometry.h"
#include "modeling/sketch/sketch_layers.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

using sketch_geom::AsCurve;
using sketch_geom::Centre;
using sketch_geom::Dist;
using sketch_geom::Foot;
using sketch_geom::kCurve;
using sketch_geom::kPoint;
using sketch_geom::kSurface;

// These two are compared with Category(), not with Type(); sketch_AddMember tests ENT_DIMENSION
// against Type() instead, so the two sets of numbers must not be mixed.
constexpr int32_t kDimension = 33;
constexpr int32_t kConstraint = 39;
constexpr uint8_t kConstructionLine = 3;
// Number of the text that sketch_Text turns into the title of the undo command opened by
// constr_CoincidentAmong.
constexpr uint32_t kCoincidentAmongUndo = 4868;

// A zero vector comes back as it is, which avoids a division by zero. The product v * v is the dot
// product: (3, 4, 0) gives length 5 and the result (0.6, 0.8, 0).
Pt3D Unit(const Pt3D& v) {
    const double l = std::sqrt(v * v);
    return l > 0.0 ? Pt3D(v.x / l, v.y / l, v.z / l) : v;
}

bool IsCurve(const EntData* e) {
    return e != nullptr && e->Category() == kCurve;
}

bool IsSketchAxis(EntData* e) {
    EntData* sketch = sketch_GetActive();
    if (sketch == nullptr)
        return false;
    EntData* axis = nullptr;
    // Parents are numbered from 1, and the walk ends at the first number for which no parent of
    // this link type is found.
    for (int n = 1; link_FindParent(sketch->LinkHead(), LINK_SKETCH_AXIS, n, &axis); ++n)
        if (axis == e)
            return true;
    return false;
}

// Calls f for every other visible entity of the model list, in list order.
template <typename F>
void ForOthers(EntData* n, F f) {
    // The next element is read after f has run, so f must not take the current element out of the
    // list. Constraints are marked deleted instead of being unlinked.
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        // Axes of the active sketch are passed over here, so no rule that walks the list through
        // this function ties geometry to them.
        if (e == nullptr || e == n || !e->IsVisible() || IsSketchAxis(e))
            continue;
        // The callback answers true to go on and false to stop. Rules that skip an entity
        // therefore return true, and only constr_FindCurveThrough stops early.
        if (!f(e))
            return;
    }
}

// Whether the world boxes of a and b (their cached extents) come within tol:
// a cheap test that lets every rule pass over far curves without projecting.
bool BoxesNear(EntData* a, EntData* b, double tol) {
    // Missing or empty extents count as near. The exact test then decides, whereas answering false
    // would silently drop a pair that may touch.
    if (!EntData::EnsureExtents(a) || !EntData::EnsureExtents(b))
        return true;
    const ExtentsCache* x = a->Extents();
    const ExtentsCache* y = b->Extents();
    if (ExtentsCache::IsEmpty(x->worldMin) || ExtentsCache::IsEmpty(y->worldMin))
        return true;
    // On each axis the intervals must overlap once widened by tol. With tol 0.1, a box ending at x
    // = 5.0 and one starting at 5.05 pass (4.95 <= 5.0), while a start at 5.2 fails (5.1 > 5.0).
    return x->worldMin.x - tol <= y->worldMax.x && y->worldMin.x - tol <= x->worldMax.x &&
           x->worldMin.y - tol <= y->worldMax.y && y->worldMin.y - tol <= x->worldMax.y &&
           x->worldMin.z - tol <= y->worldMax.z && y->worldMin.z - tol <= x->worldMax.z;
}

// The same test for a single point, with the same rule that unknown extents count as near.
bool PointNear(const Pt3D& p, EntData* e, double tol) {
    if (!EntData::EnsureExtents(e))
        return true;
    const ExtentsCache* x = e->Extents();
    if (ExtentsCache::IsEmpty(x->worldMin))
        return true;
    return p.x >= x->worldMin.x - tol && p.x <= x->worldMax.x + tol && p.y >= x->worldMin.y - tol &&
           p.y <= x->worldMax.y + tol && p.z >= x->worldMin.z - tol && p.z <= x->worldMax.z + tol;
}

// The box test comes first because it is cheap. When it fails, t and p are not written, so callers
// read them only after a true answer.
bool Touches(EntData* a, EntData* b, double tol, double* t, Pt3D* p) {
    return BoxesNear(a, b, tol) && constr_TouchPoint(a, b, nullptr, t, p, tol);
}

// Reads the reference points 0 and 1, so callers first check that the line has at least two
// allocated points.
Pt3D LineDirection(EntData* line) {
    return Unit(line->RefPts(1) - line->RefPts(0));
}

void RecordList(const kelList& list) {
    EntUniqueList unique;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        unique.Add(static_cast<EntData*>(list.GetAt(i)));
    sketch_RecordListForUndo(unique);
}

EntData* Entry(const kelList& list, int32_t i) {
    return static_cast<EntData*>(list.GetAt(i));
}

// The flag is recorded before it changes, so that the undo record is taken from the live state.
// The object is only marked here, not freed, and pointers to it stay usable.
void DeleteWithUndo(EntData* c) {
    c->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
    c->Flags().SetDeleteState(ENT_DELETED);
}

}  // namespace

bool autocon_Enabled() {
    return globals != nullptr && globals->SketchMode != 0 && globals->InPaletteLoop != 0;
}

void sketch_AttachNewEntity(EntData* entity) {
    SketchModeState& s = sketch_State();
    // The entity is left alone unless a sketch is active, no drawing view is open for work and the
    // current window is the one the sketch belongs to.
    if (entity == nullptr || globals == nullptr || globals->ActiveDrawingView != nullptr || s.active == 0 ||
        s.sketch == nullptr || globals->CurDrawWindow != s.sketchWindow)
        return;
    const int32_t category = entity->Category();
    int16_t layer = category == kDimension    ? s.dimensionLayer
                    : category == kConstraint ? s.constraintLayer
                                              : s.geometryLayer;
    // Construction lines would otherwise fall under the geometry layer chosen above, since their
    // category is neither dimension nor constraint.
    if (entity->Type() == ENT_LINE && entity->IsSubType() == kConstructionLine)
        layer = s.constructionLayer;
    // A layer number of zero or less means that none is set, and the entity keeps its own.
    if (layer > 0)
        entity->SetLayer(layer, nullptr);
    // Membership comes before the rules, and an entity that is refused gets none. An entity that
    // already was a member also answers 1, so attaching it again runs the rules again.
    if (sketch_AddMember(entity) == 1 && autocon_Enabled())
        autocon_ForEntity(entity);
}

// Answers 1 when the entity belongs to the active sketch afterwards, whether the link is new or
// was there before, and 0 when it was refused.
int16_t sketch_AddMember(EntData* entity) {
    EntData* sketch = sketch_GetActive();
    if (sketch == nullptr || entity == nullptr || !entity->IsVisible())
        return 0;
    const int32_t category = entity->Category();
    if (category != kCurve && entity->Type() != ENT_POINT && entity->Type() != ENT_DIMENSION)
        return 0;
    // An entity without links cannot be a member yet, so the collection of all members is done
    // only for linked ones. The check keeps a second sketch link from being added.
    if (entity->LinkHead() != nullptr) {
        EntUniqueList members;
        sketch_CollectEntities(sketch, &members, true);
        if (members.Contains(entity))
            return 1;
    }
    link_Add(entity, sketch, LINK_SKETCH, 0, LINK_STATE_REFERENCE);
    link_Propagate(1, sketch);
    return 1;
}

void autocon_ForEntity(EntData* entity) {
    if (entity == nullptr)
        return;
    // A point has no direction, tangent or centre to compare, so the coincidence rule is the only
    // one that applies.
    if (entity->Type() == ENT_POINT) {
        autocon_Coincident(entity);
        return;
    }
    if (entity->Category() != kCurve)
        return;
    // The order matters. The perpendicular rule looks for partners among the coincidences made
    // here, and it gives up on a line that already is horizontal or vertical. Run earlier, it
    // would find no partners or would add a constraint on top of an axis one.
    autocon_Coincident(entity);
    autocon_Horizontal(entity);
    autocon_Vertical(entity);
    autocon_Perpendicular(entity);
    autocon_Tangent(entity);
    autocon_Concentric(entity);
    autocon_LineEndAtCentre(entity);
}

// Answers the first curve in list order that passes close enough, not the nearest one. The outputs
// closest and t are written only when a curve is found.
EntData* constr_FindCurveThrough(EntData* n, const Pt3D& point, Pt3D* closest, double* t) {
    EntData* found = nullptr;
    ForOthers(n, [&](EntData* e) {
        if (!IsCurve(e) || !PointNear(point, e, AUTOCON_THROUGH))
            return true;
        Pt3D foot;
        double u = 0.0;
        if (Foot(e, point, &foot, &u) && Dist(foot, point) < AUTOCON_THROUGH) {
            found = e;
            *closest = foot;
            *t = u;
            return false;
        }
        return true;
    });
    return found;
}

namespace {

// Ties each reference point of n to at most one curve, the first found through it. Answers 1 as
// soon as one constraint was made, not the number of them.
int16_t PointsStep(EntData* n, bool spline) {
    int16_t made = 0;
    for (int32_t i = 0; i < n->AllocatedPts(); ++i) {
        const Pt3D p = n->RefPts(i);
        Pt3D q;
        double t = 0.0;
        EntData* c = constr_FindCurveThrough(n, p, &q, &t);
        if (c == nullptr)
            continue;
        double one = 1.0;
        const double* help1 = nullptr;
        // Only the third point from the end of a spline of subtype 1 gets this extra parameter:
        // with 6 points that is index 3. All other points pass null.
        if (spline && n->IsSubType() == 1 && i == n->AllocatedPts() - 3)
            help1 = &one;
        if (constr_AddCoincidentAt(n, c, p, q, help1, spline ? &t : nullptr, 0, 0) != nullptr)
            made = 1;
    }
    return made;
}

}  // namespace

// This and the next two functions answer 0 for a foreign type, so autocon_Coincident can try them
// one after the other without asking for the type itself.
int16_t autocon_SplinePoints(EntData* n) {
    return n != nullptr && n->Type() == ENT_BSPL ? PointsStep(n, true) : 0;
}

int16_t autocon_ArcPoints(EntData* n) {
    // Circles of other subtypes are refused here and are left to the general pass in
    // autocon_Coincident.
    return n != nullptr && n->Type() == ENT_CIRCLE && (n->IsSubType() == 2 || n->IsSubType() == 3)
               ? PointsStep(n, false)
               : 0;
}

int16_t autocon_LinePoints(EntData* n) {
    return n != nullptr && n->Type() == ENT_LINE ? PointsStep(n, false) : 0;
}

int16_t autocon_Coincident(EntData* n) {
    if (n == nullptr)
        return 0;
    // The three steps exclude each other by type. One constraint made at a reference point ends
    // the rule, so the general pass below runs only for entities whose points met no curve, and
    // for points and other curves.
    if (autocon_SplinePoints(n) || autocon_ArcPoints(n) || autocon_LinePoints(n))
        return 1;
    int16_t made = 0;
    const bool nPoint = n->Category() == kPoint;
    ForOthers(n, [&](EntData* e) {
        const int32_t cat = e->Category();
        if (cat != kCurve && cat != kPoint && cat != kSurface)
            return true;
        // Surfaces skip the box test because they are compared through a single reference point
        // further down, not through their whole extent.
        if (e->Type() != ENT_SURF && !BoxesNear(n, e, AUTOCON_LAST_TOUCH))
            return true;
        // An answer of 0 means that the pair already has a coincidence, and a second one would
        // duplicate it.
        if (constr_NoneOfKind(n, e, dcmkind::coincident) == 0)
            return true;
        // Throughout the branches p is the position on n's side and r the one on e's side, the
        // order in which constr_AddCoincident receives them.
        Pt3D p, r;
        double t = 0.0;
        bool make = false;
        if (e->Type() == ENT_SURF) {
            if (!e->HasPoints())
                return true;
            // A point is compared with the surface's reference point 1, a curve with its point 0.
            // Index 1 needs the check for more than one allocated point.
            if (nPoint && n->HasPoints() && e->AllocatedPts() > 1) {
                p = n->RefPts(0);
                r = e->RefPts(1);
                make = Dist(p, r) < AUTOCON_ON_POINT;
            } else if (!nPoint) {
                r = e->RefPts(0);
                // The roles are turned round here: the surface's point is projected onto n, so the
                // foot goes to p and the given point to r.
                make = Foot(n, r, &p, &t) && Dist(p, r) < AUTOCON_ON_POINT;
            }
        } else if (nPoint) {
            if (!n->HasPoints())
                return true;
            p = n->RefPts(0);
            make = Foot(e, p, &r, &t) && Dist(p, r) < AUTOCON_ON_POINT;
        } else if (Touches(n, e, AUTOCON_LAST_TOUCH, &t, &p)) {
            // The touch gives one position only, so it is projected onto e to get the second;
            // without a foot no constraint is made.
            make = Foot(e, p, &r, &t);
        }
        if (make && constr_AddCoincident(n, e, &p, &r, CONSTR_FIT_TOLERANCE) != nullptr)
            made = 1;
        return true;
    });
    return made;
}

namespace {

void AxisRule(EntData* n, bool horizontal) {
    // Lines that already have an offset constraint are left out.
    if (n == nullptr || n->Type() != ENT_LINE || n->AllocatedPts() < 2 ||
        constr_NoneOfKind(n, nullptr, dcmkind::offset) == 0)
        return;
    Pt3D axis = horizontal ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
    // Horizontal and vertical follow the active plane's axes. The world X and Y axes serve only
    // when there is no active plane.
    if (ActivePlane != nullptr)
        axis = horizontal ? ActivePlane->GetXAxis() : ActivePlane->GetYAxis();
    // The absolute value makes the drawing direction irrelevant: a line drawn from right to left
    // has direction (-1, 0, 0), its product with the X axis is -1, and it counts as horizontal all
    // the same.
    if (std::fabs(LineDirection(n) * Unit(axis)) > AUTOCON_AXIS_COS) {
        if (horizontal)
            constr_AddHorizontal(n);
        else
            constr_AddVertical(n);
    }
}

}  // namespace

void autocon_Horizontal(EntData* n) {
    AxisRule(n, true);
}

void autocon_Vertical(EntData* n) {
    AxisRule(n, false);
}

void autocon_Perpendicular(EntData* n) {
    if (n == nullptr || n->Type() != ENT_LINE || n->AllocatedPts() < 2)
        return;
    for (int16_t kind :
         {dcmkind::offset, dcmkind::perpendicular, dcmkind::normal, dcmkind::horizontal, dcmkind::vertical})
        if (constr_NoneOfKind(n, nullptr, kind) == 0)
            return;
    kelList coincidences;
    // Partners are taken from the line's coincidences and not from the model list, so a curve that
    // merely lies near is not considered.
    dcm_CollectConstraints(n, dcmkind::coincident, &coincidences, true, false);
    const Pt3D dir = LineDirection(n);
    for (int32_t i = 0; i < coincidences.GetCount(); ++i) {
        EntData* x = dcm_OtherGeometry(Entry(coincidences, i), n);
        if (!IsCurve(x))
            continue;
        Pt3D foot, tangent;
        double t = 0.0;
        if (!Foot(x, n->RefPts(0), &foot, &t, &tangent, 1))
            continue;
        // The product of two unit vectors is the cosine of their angle: tangent (0, 1, 0) against
        // direction (1, 0, 0) gives 0, while 45 degrees gives about 0.71. The pair must also have
        // neither a normal nor a perpendicular constraint yet.
        if (std::fabs(Unit(tangent) * dir) < AUTOCON_PERPENDICULAR_COS &&
            constr_NoneOfKind(n, x, dcmkind::normal) == 1 &&
            constr_NoneOfKind(n, x, dcmkind::perpendicular) == 1)
            constr_AddPerpendicular(n, x, 0, 0);
    }
}

// Compares the two tangents at the feet of the same point. Opposite directions agree as well,
// because of the absolute value, and a failed projection counts as no agreement.
int16_t constr_TangentsAgree(EntData* a, EntData* b, const Pt3D& point) {
    Pt3D fa, fb, ta, tb;
    double t = 0.0;
    if (!Foot(a, point, &fa, &t, &ta) || !Foot(b, point, &fb, &t, &tb))
        return 0;
    return std::fabs(Unit(ta) * Unit(tb)) > AUTOCON_TANGENT_COS ? 1 : 0;
}

void autocon_Tangent(EntData* n) {
    if (!IsCurve(n) || constr_NoneOfKind(n, nullptr, dcmkind::offset) == 0)
        return;
    ForOthers(n, [&](EntData* e) {
        // Two lines are passed over: with equal tangents they would merely be collinear or
        // parallel.
        if (!IsCurve(e) || (n->Type() == ENT_LINE && e->Type() == ENT_LINE))
            return true;
        double t = 0.0;
        Pt3D p;
        // Touches must come first, because it fills p, the place where constr_TangentsAgree then
        // compares the directions.
        if (Touches(n, e, AUTOCON_TOUCH, &t, &p) && constr_NoneOfKind(n, e, dcmkind::tangent) == 1 &&
            constr_TangentsAgree(n, e, p) == 1)
            constr_AddTangent(n, e, 0, 0);
        return true;
    });
}

int16_t constr_SameCentre(EntData* a, EntData* b) {
    Pt3D ca, cb;
    return Centre(a, &ca) && Centre(b, &cb) && Dist(ca, cb) < AUTOCON_SAME_CENTRE ? 1 : 0;
}

void autocon_Concentric(EntData* n) {
    if (n == nullptr || n->Type() != ENT_CIRCLE)
        return;
    ForOthers(n, [&](EntData* e) {
        // The new entity must be a circle, but its partner may also be an ellipse.
        if (!IsCurve(e) || (e->Type() != ENT_CIRCLE && e->Type() != ENT_ELLIPSE) ||
            !BoxesNear(n, e, AUTOCON_SAME_CENTRE))
            return true;
        if (constr_NoneOfKind(n, e, dcmkind::concentric) == 1 && constr_SameCentre(n, e) == 1)
            constr_AddConcentric(n, e, 0, 0);
        return true;
    });
}

void autocon_LineEndAtCentre(EntData* n) {
    if (n == nullptr || n->Type() != ENT_LINE || n->AllocatedPts() < 2)
        return;
    ForOthers(n, [&](EntData* e) {
        if (e->Type() != ENT_CIRCLE || !BoxesNear(n, e, AUTOCON_ON_POINT) ||
            constr_NoneOfKind(n, e, dcmkind::coincident) == 0)
            return true;
        // The cast relies on the type check above.
        const Pt3D centre = static_cast<CircleClass*>(e)->GetCenter();
        for (int32_t i = 0; i < 2; ++i) {
            const Pt3D p = n->RefPts(i);
            if (Dist(p, centre) < AUTOCON_ON_POINT)
                constr_AddCoincident(n, e, &p, &centre, AUTOCON_THROUGH);
        }
        return true;
    });
}

// The tolerance is one hundredth of the diagonal of the box around all entries. A common box from
// (0, 0, 0) to (30, 40, 0) has the diagonal 50 and gives 0.5. Null entries are skipped, and a list
// without entities gives 0.
double autocon_SetTolerance(const kelList& list) {
    bool any = false;
    Pt3D lo, hi;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        EntData* e = Entry(list, i);
        if (e == nullptr)
            continue;
        Pt3D mn, mx;
        e->GetExtents(0, &mn, &mx);
        // The first box sets both corners; taking the minimum and maximum against the initial
        // points would bring in a position that belongs to no entity.
        if (!any) {
            lo = mn;
            hi = mx;
            any = true;
            continue;
        }
        lo = Pt3D(std::fmin(lo.x, mn.x), std::fmin(lo.y, mn.y), std::fmin(lo.z, mn.z));
        hi = Pt3D(std::fmax(hi.x, mx.x), std::fmax(hi.y, mx.y), std::fmax(hi.z, mx.z));
    }
    return any ? 0.01 * Dist(lo, hi) : 0.0;
}

void constr_CoincidentAmong(const kelList& list, bool record, double tolerance) {
    if (list.GetCount() == 0)
        return;
    // Exactly -1.0 asks for a tolerance derived from the size of the set. Any other value is used
    // as given.
    if (tolerance == -1.0)
        tolerance = autocon_SetTolerance(list);
    UndoList* history = record ? undo_GetCurrent() : nullptr;
    if (history != nullptr)
        history->InitList(sketch_Text(kCoincidentAmongUndo).c_str(), 1);
    // Each pair comes up in both orders, (0, 1) and later (1, 0). The check for an existing
    // coincidence is what turns the second one away.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        for (int32_t j = 0; j < list.GetCount(); ++j) {
            EntData* p = Entry(list, i);
            EntData* q = Entry(list, j);
            if (i == j || p == q || !IsCurve(p) || !IsCurve(q))
                continue;
            double t = 0.0;
            Pt3D at;
            if (Touches(p, q, tolerance, &t, &at) && constr_NoneOfKind(p, q, dcmkind::coincident) == 1)
                constr_AddCoincident(p, q, nullptr, nullptr, tolerance);
        }
    if (record) {
        // The list is not empty here, thanks to the early return at the top, so the last index is
        // valid.
        EntData* last = Entry(list, list.GetCount() - 1);
        sketch_RecordForUndo(last);
        // The open command is remembered before the list is closed. It is passed on only if it
        // then is the top of the history; otherwise null is passed, so that no other command is
        // taken for this one.
        const UndoCmd* own = history != nullptr ? history->OpenCmd() : nullptr;
        if (history != nullptr)
            history->CloseList();
        sketch_ApplyClosedChange(last, history != nullptr && history->TopUndoCmd() == own ? own : nullptr);
    }
}

void constr_TangentAmong(const kelList& list, bool record, const std::vector<int32_t>* edgeIds) {
    // The entities are recorded before the loops below add constraints to them.
    if (record)
        RecordList(list);
    const int32_t count = list.GetCount();
    auto edge = [&](int32_t i) {
        // Missing edge ids read as 0. With three entries and the single id 7, entry 0 gets 7 and
        // entries 1 and 2 get 0.
        return edgeIds != nullptr && i < static_cast<int32_t>(edgeIds->size()) ? (*edgeIds)[i] : 0;
    };
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = 0; j < count; ++j) {
            EntData* a = dcm_ResolveGeometry(Entry(list, i), edge(i));
            EntData* b = dcm_ResolveGeometry(Entry(list, j), edge(j));
            // The comparison is made after resolving, so it catches the same index as well as one
            // entity listed twice.
            if (a == nullptr || b == nullptr || a == b || (a->Type() == ENT_LINE && b->Type() == ENT_LINE))
                continue;
            double t = 0.0;
            Pt3D p;
            // Touch and tangents are tested on the resolved curves a and b, but the constraint is
            // looked up and added on the list's own entries, with the edge ids naming the curve
            // within them.
            if (Touches(a, b, AUTOCON_TOUCH, &t, &p) &&
                constr_NoneOfKind(Entry(list, i), Entry(list, j), dcmkind::tangent) == 1 &&
                constr_TangentsAgree(a, b, p) == 1)
                constr_AddTangent(Entry(list, i), Entry(list, j), edge(i), edge(j));
        }
}

void constr_ConcentricAmong(const kelList& list, bool record) {
    if (record)
        RecordList(list);
    for (int32_t i = 0; i < list.GetCount(); ++i)
        for (int32_t j = 0; j < list.GetCount(); ++j) {
            EntData* a = Entry(list, i);
            EntData* b = Entry(list, j);
            // Only circles take part here, whereas autocon_Concentric also accepts an ellipse as
            // partner.
            if (a == b || a == nullptr || b == nullptr || a->Type() != ENT_CIRCLE || b->Type() != ENT_CIRCLE)
                continue;
            if (constr_NoneOfKind(a, b, dcmkind::concentric) == 1 && constr_SameCentre(a, b) == 1)
                constr_AddConcentric(a, b, 0, 0);
        }
}

void constr_AxisRulesAmong(const kelList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        EntData* e = Entry(list, i);
        if (!IsCurve(e))
            continue;
        autocon_Horizontal(e);
        autocon_Vertical(e);
        // The perpendicular rule comes last for the same reason as in autocon_ForEntity. No
        // coincidences are made in this function, so they must exist beforehand for it to find
        // partners.
        autocon_Perpendicular(e);
    }
}

void constr_EqualRadiusAmong(const kelList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        for (int32_t j = 0; j < list.GetCount(); ++j) {
            EntData* a = Entry(list, i);
            EntData* b = Entry(list, j);
            if (a == b || a == nullptr || b == nullptr || a->Type() != ENT_CIRCLE || b->Type() != ENT_CIRCLE)
                continue;
            // The check works by pair and not by group, so three circles of equal radius can get
            // constraints for (0, 1), (0, 2) and (1, 2).
            if (constr_NoneOfKind(a, b, dcmkind::equalRadius) == 0)
                continue;
            if (std::fabs(static_cast<CircleClass*>(a)->GetRadius() -
                          static_cast<CircleClass*>(b)->GetRadius()) >= AUTOCON_SAME_RADIUS)
                continue;
            auto* c = new DCMClass(dcmkind::equalRadius);
            EntData* g[2] = {a, b};
            constr_Commit(c, g, 2, true, false);
        }
}

// Answers the constraint, new or reused, or null when nothing was changed. The early returns all
// come before an object is created or recorded.
DCMClass* autocon_Offset(EntData* source, int32_t edgeId, EntData* made, double distance) {
    if (!autocon_Enabled() || source == nullptr || made == nullptr)
        return nullptr;
    const bool solid = source->Type() == ENT_SOLID;
    // The source and its offset must be of one type, except for a solid, where the source curve is
    // one of its edges, named by edgeId.
    if (!solid && source->Type() != made->Type())
        return nullptr;
    // A distance of exactly 0 means that it is to be measured, from the start of the made curve to
    // its foot on the source. A start at (0, 5, 0) over a source along the X axis gives 5. The
    // result has no sign.
    if (distance == 0.0) {
        CurveClass* m = AsCurve(made);
        EntData* s = dcm_ResolveGeometry(source, edgeId);
        Pt3D start, foot;
        double t = 0.0;
        if (m == nullptr || s == nullptr || m->Evaluate(1, 0.0, &start, nullptr) == 0 ||
            !Foot(s, start, &foot, &t))
            return nullptr;
        distance = Dist(start, foot);
    }
    DCMClass* c = nullptr;
    // Only a source that is not a solid can reuse a constraint; each offset from a solid gets its
    // own.
    if (!solid && constr_NoneOfKind(source, made, dcmkind::offset) == 0) {
        kelList existing;
        dcm_CollectConstraints(source, dcmkind::offset, &existing, true, false);
        c = existing.GetCount() > 0 ? dcm_Of(Entry(existing, 0)) : nullptr;
    }
    const bool fresh = c == nullptr;
    if (fresh) {
        c = new DCMClass(dcmkind::offset);
        if (ModelList != nullptr)
            ModelList->Append(c);
        link_Add(source, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
        link_Add(made, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    } else {
        // The reused object's header, fields (the distance and edge ids
        // change below) and anchor go into the open command.
        c->Undo(UNDO_FLAGS, 0);
        c->Undo(UNDO_MISC_DATA, 0);
        c->Undo(UNDO_PTS, 0);
    }
    c->Value = distance;
    c->EdgeIds = {edgeId, 0};
    if (sketch_State().constraintLayer > 0)
        c->SetLayer(sketch_State().constraintLayer, nullptr);
    c->Update();
    // A new object has no earlier state to restore, so its record is the one that removes it on
    // undo. The reused one was recorded before its fields changed.
    if (fresh)
        c->Undo(UNDO_REMOVE, 0);
    if (c->IsVisible())
        c->DrawAs(1);
    return c;
}

// The first hit stays in first, and each later hit overwrites last: touching curves A, B and C
// give A and C. With a single hit last stays null, which callers must check.
void autocon_FindTouching(EntData* entity, EntData** first, EntData** last) {
    *first = nullptr;
    *last = nullptr;
    ForOthers(entity, [&](EntData* e) {
        if (!IsCurve(e))
            return true;
        double t = 0.0;
        Pt3D p;
        if (Touches(entity, e, AUTOCON_TOUCH, &t, &p) &&
            constr_NoneOfKind(entity, e, dcmkind::coincident) == 1) {
            if (*first == nullptr)
                *first = e;
            else
                *last = e;
        }
        return true;
    });
}

void autocon_AfterFillet(EntData* arc, int16_t cornerMode) {
    if (arc == nullptr)
        return;
    // The arc joins the sketch even when the automatic rules are off; only the constraints depend
    // on them.
    sketch_AddMember(arc);
    if (!autocon_Enabled())
        return;
    if (cornerMode == 1) {
        autocon_Coincident(arc);
        return;
    }
    EntData* a = nullptr;
    EntData* b = nullptr;
    autocon_FindTouching(arc, &a, &b);
    // The corner is rebuilt only when the arc touches two curves. With fewer, their existing
    // constraints stay as they are.
    if (a == nullptr || b == nullptr)
        return;
    a->DrawAs(5);
    b->DrawAs(5);
    kelList first, second;
    dcm_CollectConstraints(a, dcmkind::coincident, &first, true, false);
    dcm_CollectConstraints(b, dcmkind::coincident, &second, true, false);
    for (const kelList* list : {&first, &second})
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            EntData* c = Entry(*list, i);
            // A coincidence between a and b is in both lists. The first pass marks it deleted, and
            // this test keeps the second from drawing and recording it again.
            if (c->Flags().DeleteState() != ENT_LIVE)
                continue;
            if (c->IsVisible())
                c->DrawAs(5);
            DeleteWithUndo(c);
        }
    // All coincidences of a and b were removed, not only the one at the old corner, so the rule
    // runs for both curves as well as for the arc. It must follow the deletion, since an existing
    // coincidence makes the rule skip a pair.
    autocon_Coincident(arc);
    autocon_Coincident(a);
    autocon_Coincident(b);
    autocon_Tangent(arc);
    a->DrawAs(5);
    b->DrawAs(5);
}

void constr_DeleteAllOf(EntData* entity, bool withUndo) {
    kelList list;
    dcm_CollectConstraints(entity, dcmkind::any, &list, true, false);
    // The constraints are drawn in this mode while they are still in place, before the call below
    // deletes them.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        Entry(list, i)->DrawAs(0);
    dcm_DeleteEntityConstraints(entity, withUndo);
}

int16_t autocon_RefitCoincidence(DCMClass* c) {
    if (c == nullptr)
        return 0;
    EntData* g1 = c->Geometry(1);
    EntData* g2 = c->Geometry(2);
    double t1 = 0.0, t2 = 0.0;
    Pt3D p;
    // The touch is tested in both directions, because each call gives the parameter for its first
    // curve. Both must succeed before anything is stored, so a failed refit leaves the constraint
    // unchanged.
    if (g1 == nullptr || g2 == nullptr || !Touches(g1, g2, AUTOCON_TOUCH, &t1, &p) ||
        !Touches(g2, g1, AUTOCON_TOUCH, &t2, &p))
        return 0;
    c->HelpParam1 = t1;
    c->HelpParam2 = t2;
    return 1;
}

void autocon_RefitCoincidences(EntData* entity) {
    kelList list;
    dcm_CollectConstraints(entity, dcmkind::coincident, &list, true, false);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        DCMClass* c = dcm_Of(Entry(list, i));
        if (autocon_RefitCoincidence(c) == 1)
            continue;
        autocon_Coincident(entity);
        c->Flags().SetDeleteState(1);
    }
}

namespace {
// Null until a function is set; autocon_SymmetryAxis then leaves the line's pen alone.
int16_t (*g_centreLinePattern)() = nullptr;
}

void autocon_SetCentreLinePattern(int16_t (*pattern)()) {
    g_centreLinePattern = pattern;
}

EntData* autocon_SymmetryAxis(const Pt3D& point, const Pt3D& normal) {
    Pt3D a, b;
    if (!Pt3D_MakeFrameAxes(normal, &a, &b))
        return nullptr;
    // The axis runs from the point along the first frame axis, twice its length: point (1, 0, 0)
    // and a = (0, 1, 0) give the end (1, 2, 0).
    const Pt3D end(point.x + 2 * a.x, point.y + 2 * a.y, point.z + 2 * a.z);
    auto* line = new LineClass(&point, &end);
    line->Update();
    // Until the list has accepted the line it belongs to this function, which therefore deletes it
    // on failure.
    if (ModelList == nullptr || !ModelList->Append(line)) {
        delete line;
        return nullptr;
    }
    if (g_centreLinePattern != nullptr) {
        const int16_t pattern = g_centreLinePattern();
        // A negative answer keeps the pen's present pattern, while the scale is set to 1 in either
        // case.
        if (pattern >= 0)
            line->Pen().SetPattern(static_cast<uint8_t>(pattern));
        line->Pen().SetPatScale(1.0f);
    }
    line->Undo(UNDO_REMOVE, 0);
    line->DrawAs(1);
    // The axis's fixed constraint goes into the same command, so that undo
    // takes it away with the axis.
    auto* fixed = new DCMClass(dcmkind::fixed);
    fixed->Value = -1.0;
    EntData* g[1] = {line};
    constr_Commit(fixed, g, 1, true, false);
    return line;
}

void autocon_Mirror(const Pt3D& point, const Pt3D& normal, const kelList& originals, const kelList& copies) {
    // The lists run in parallel, with copies[i] made from originals[i], so different counts are
    // refused before an axis is created. Only sketch mode is asked for here, not the palette loop
    // that autocon_Enabled also requires.
    if (globals == nullptr || globals->SketchMode == 0 || originals.GetCount() != copies.GetCount() ||
        originals.GetCount() == 0)
        return;
    EntData* axis = autocon_SymmetryAxis(point, normal);
    if (axis == nullptr)
        return;
    for (int32_t i = 0; i < originals.GetCount(); ++i) {
        EntData* o = Entry(originals, i);
        EntData* c = Entry(copies, i);
        if (o == nullptr || c == nullptr || o->Type() != c->Type())
            continue;
        // Copied constraints and dimensions are marked deleted, with an undo record; what ties the
        // copies to their originals are the symmetric constraints added below.
        if (c->Type() == ENT_DCM || c->Type() == ENT_DIMENSION) {
            c->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
            c->Flags().SetDeleteState(ENT_DELETED);
            continue;
        }
        if (!IsCurve(o))
            continue;
        DCMClass* s = constr_AddSymmetric(axis, o, c, 0, 0);
        if (s != nullptr)
            s->Undo(UNDO_REMOVE, 0);
    }
}
