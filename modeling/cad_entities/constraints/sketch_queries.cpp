// Sketch membership and constraint queries (see sketch_queries.h).
#include "modeling/cad_entities/constraints/sketch_queries.h"

#include <cmath>
#include <vector>

#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"

namespace {

// Subtype of a sketch's plane surface.
constexpr uint8_t kSketchPlaneSubType = 73;
constexpr int32_t kCategoryCurve = 1;
constexpr int32_t kCategoryPoint = 8;

bool IsLive(const EntData* e) {
    return e != nullptr && e->Flags().DeleteState() == ENT_LIVE;
}

// Dereferences its argument without a test, so callers put IsLive before it in the same condition.
bool IsShown(const EntData* e) {
    return e->Flags().hiddenState == 0;
}

bool IsCurveOrPoint(const EntData* e) {
    const int32_t c = e->Category();
    return c == kCategoryCurve || c == kCategoryPoint || e->Type() == ENT_POINT;
}

// Link positions count from 1. Null comes back both for a null entity and when there is no n-th
// parent, which lets callers chain lookups without testing in between.
EntData* Parent(EntData* e, uint8_t type, int n) {
    EntData* out = nullptr;
    return e != nullptr && link_FindParent(e->LinkHead(), type, n, &out) ? out : nullptr;
}

// Every resolved parent of the link type, in link order, in one walk of the list.
std::vector<EntData*> Parents(EntData* e, uint8_t type) {
    std::vector<EntData*> out;
    // The role in a record is that of the entity holding the list: where it is the child, the
    // other end is the parent. Walking once avoids a search from the head for each n, which would
    // grow with the square of a large sketch's member count.
    for (LinkRecord* r = e != nullptr ? e->LinkHead() : nullptr; r != nullptr; r = r->next)
        if (r->role == LINK_ROLE_CHILD && r->type == type && r->other != nullptr)
            out.push_back(r->other);
    return out;
}

EntData* Child(EntData* e, uint8_t type, int n) {
    EntData* out = nullptr;
    return e != nullptr && link_FindChild(e->LinkHead(), type, n, &out) ? out : nullptr;
}

// The n-th LINK_DIMENSION parent of a dimension, or its n-th LINK_DIM_TEXT parent without one.
EntData* DimensionParent(EntData* dimension, int n) {
    EntData* p = Parent(dimension, LINK_DIMENSION, n);
    return p != nullptr ? p : Parent(dimension, LINK_DIM_TEXT, n);
}

// The n-th LINK_DIMENSION child of an entity, or its n-th LINK_DIM_TEXT child without one.
EntData* DimensionChild(EntData* entity, int n) {
    EntData* c = Child(entity, LINK_DIMENSION, n);
    return c != nullptr ? c : Child(entity, LINK_DIM_TEXT, n);
}

// Looks at the first child of the link type only, and gives null when that child is deleted or is
// no sketch solid.
EntData* SketchChild(EntData* e, uint8_t type) {
    EntData* c = Child(e, type, 1);
    return sketch_IsSketchSolid(c) ? c : nullptr;
}

// Adds the edge curve of a solid parent that a dimension or a constraint stands on.
void AddEdgeOf(EntData* parent, int32_t edgeId, EntUniqueList* list) {
    // Entities other than solids are left out because dcm_ResolveGeometry returns them unchanged,
    // and they are no edge curves.
    if (!IsLive(parent) || parent->Type() != ENT_SOLID)
        return;
    if (EntData* curve = dcm_ResolveGeometry(parent, edgeId); curve != nullptr && curve != parent)
        list->Add(curve);
}

}  // namespace

// The index answers whether an entity is already held, while the list keeps the order of adding.
// Returns 1 only when the entity is new; null and duplicates give 0.
int EntUniqueList::Add(EntData* entity) {
    if (entity == nullptr || !index_.insert(entity).second)
        return 0;
    if (!list_.Add(entity)) {
        // Takes the entity out of the index again, so that both containers agree and a later Add
        // of it is not refused as a duplicate.
        index_.erase(entity);
        return 0;
    }
    return 1;
}

void EntUniqueList::RemoveAll() {
    list_.RemoveAll();
    index_.clear();
}

int list_AddUnique(EntUniqueList* list, EntData* item) {
    return list != nullptr ? list->Add(item) : 0;
}

bool sketch_IsSketchSolid(const EntData* entity) {
    return IsLive(entity) && entity->Type() == ENT_SOLID && entity->IsSubType() == solidsub::sketch;
}

// Reduces the entity to a curve or point first, since it is these that link to the sketch: a
// dimension or a constraint is replaced by geometry it stands on. The result is a live sketch
// solid or null.
EntData* sketch_OwnerSolid(EntData* entity) {
    if (entity == nullptr)
        return nullptr;
    EntData* e = entity;
    if (e->Type() == ENT_DIMENSION) {
        // Stops at the first parent that is a curve or a point, so side 1 is preferred. A
        // dimension between a solid's edge and a sketch line is still placed by the line.
        for (int n = 1; n <= 2 && e == entity; ++n)
            if (EntData* p = DimensionParent(entity, n); p != nullptr && IsCurveOrPoint(p))
                e = p;
    }
    if (e->Type() == ENT_DCM) {
        // The loop reassigns e, so the constraint is held separately for looking up its second
        // parent. When both parents are curves, the second one decides.
        EntData* owner = e;
        for (int n = 1; n <= 2; ++n)
            if (EntData* p = Parent(owner, LINK_CONSTRAINTS, n);
                p != nullptr && p->Category() == kCategoryCurve)
                e = p;
    }
    if (e->Type() == ENT_SURF && e->IsSubType() == kSketchPlaneSubType)
        return SketchChild(e, LINK_SKETCH);
    if (!IsCurveOrPoint(e))
        return nullptr;
    if (EntData* s = SketchChild(e, LINK_SKETCH))
        return s;
    // Reached by a curve or point that is no member of a sketch but serves as an axis of one.
    return SketchChild(e, LINK_SKETCH_AXIS);
}

// Accepts a sketch solid, a member or a dimension, finds the sketch from it and adds to the list
// without emptying it. Returns 0 when no sketch is found, otherwise 1, even if nothing was added.
int sketch_CollectEntities(EntData* entity, EntUniqueList* list, bool withReferences) {
    if (entity == nullptr || list == nullptr)
        return 0;
    EntData* sketch = nullptr;
    if (entity->Type() == ENT_DIMENSION) {
        entity = sketch = sketch_OwnerSolid(entity);
        if (entity == nullptr)
            return 0;
    }
    if (entity->Type() != ENT_SOLID) {
        if (EntData* c = Child(entity, LINK_SKETCH, 1); IsLive(c) && c->Type() == ENT_SOLID)
            entity = sketch = c;
    }
    if ((sketch == nullptr && entity->Type() == ENT_SOLID) || entity->IsSubType() == solidsub::sketch)
        sketch = entity;
    if (sketch == nullptr)
        return 0;
    // Members are the link parents and the sketch is their child, hence the walk over parents.
    // Dimensions linked the same way fail IsCurveOrPoint and are gathered separately below.
    for (EntData* member : Parents(sketch, LINK_SKETCH))
        if (IsLive(member) && IsShown(member) && IsCurveOrPoint(member))
            list->Add(member);
    if (!withReferences)
        return 1;

    // The solid edges the sketch's dimensions measure.
    EntUniqueList dimensions;
    for (EntData* p : Parents(sketch, LINK_SKETCH))
        if (p->Type() == ENT_DIMENSION)
            dimensions.Add(p);
    // Dimensions may hang on a member without being linked to the sketch itself, so each listed
    // entity's children are tried from n = 1 until none is found. The unique list absorbs those
    // already found through the sketch.
    for (int32_t i = 0; i < list->GetCount(); ++i)
        for (int n = 1;; ++n) {
            EntData* d = DimensionChild(list->GetAt(i), n);
            if (d == nullptr)
                break;
            if (IsLive(d))
                dimensions.Add(d);
        }
    for (int32_t i = 0; i < dimensions.GetCount(); ++i) {
        EntData* d = dimensions.GetAt(i);
        if (!IsLive(d))
            continue;
        for (int side = 1; side <= 2; ++side) {
            EntData* p = DimensionParent(d, side);
            // Sides count from 1 and EdgeIds from 0, so the solid on side 2 goes with EdgeIds[1].
            if (IsLive(p) && p->Type() == ENT_SOLID)
                AddEdgeOf(p, static_cast<DimenClass*>(d)->EdgeIds[static_cast<size_t>(side - 1)], list);
        }
    }

    // The solid edges the constraints of the members stand on.
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        kelList constraints;
        dcm_CollectConstraints(list->GetAt(i), dcmkind::any, &constraints, true, false);
        for (int32_t k = 0; k < constraints.GetCount(); ++k) {
            auto* c = static_cast<DCMClass*>(constraints.GetAt(k));
            AddEdgeOf(c->Geometry(1), c->EdgeIds[0], list);
            AddEdgeOf(c->Geometry(2), c->EdgeIds[1], list);
        }
    }
    return 1;
}

int sketch_CollectProfile(EntData* sketch, kelList* out) {
    if (sketch == nullptr || out == nullptr)
        return 1;
    // Is -1 when the sketch names no construction layer; the test below then leaves out no curve
    // by its layer.
    const int16_t construction = sketch_LayerId(sketch, SketchLayer::construction);
    kelList scratch;
    for (EntData* m : Parents(sketch, LINK_SKETCH)) {
        if (!IsLive(m) || !IsShown(m) || m->Category() != kCategoryCurve || m->Type() == ENT_POINT)
            continue;
        if (m->Pen().GetPattern() != 0)
            continue;
        if (construction >= 0 && m->GetLayer() == construction)
            continue;
        scratch.Add(m);
    }
    curve_SortChain(&scratch, out, 0.0001, 1);
    // Curves the sorting did not place in the chain are appended after it, so the profile loses no
    // eligible curve. The set keeps those already in the output from being added again.
    std::unordered_set<const void*> held;
    for (int32_t i = 0; i < out->GetCount(); ++i)
        held.insert(out->GetAt(i));
    for (int32_t i = 0; i < scratch.GetCount(); ++i)
        if (held.insert(scratch.GetAt(i)).second)
            out->Add(scratch.GetAt(i));
    return 1;
}

void dcm_CollectConstraints(EntData* entity, int16_t kind, kelList* out, bool noDuplicates,
                            bool includeDeleted) {
    if (entity == nullptr || out == nullptr)
        return;
    // One walk of the entity's links: an axis line carries the constraints of
    // every horizontal or vertical line of its sketch.
    std::unordered_set<const void*> held;
    // Entries already in the output count as held, so calls for several entities can fill one list
    // without repeats.
    if (noDuplicates)
        for (int32_t i = 0; i < out->GetCount(); ++i)
            held.insert(out->GetAt(i));
    for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        // Constraints are children of the geometry they bind, so only records in which this entity
        // is the parent matter.
        if (r->role != LINK_ROLE_PARENT || r->type != LINK_CONSTRAINTS || r->other == nullptr)
            continue;
        DCMClass* constraint = dcm_Of(r->other);
        if (constraint == nullptr)
            continue;
        if (!includeDeleted && constraint->Flags().DeleteState() != ENT_LIVE)
            continue;
        if (kind != dcmkind::any && constraint->Kind() != kind)
            continue;
        if (noDuplicates && !held.insert(r->other).second)
            continue;
        out->Add(r->other);
    }
}

// An arc counts as a fillet when it is no full circle and has exactly two live tangent
// constraints, each leading to another geometry. The geometry touching the arc's start is returned
// first; either output may be null.
int dcm_IsFillet(EntData* arc, EntData** first, EntData** second) {
    if (arc == nullptr || arc->Type() != ENT_CIRCLE)
        return 0;
    auto* circle = static_cast<CircleClass*>(arc);
    if (std::fabs(circle->GetSweepAngle()) >= 359.98)
        return 0;
    kelList tangents;
    dcm_CollectConstraints(arc, dcmkind::tangent, &tangents, false, false);
    if (tangents.GetCount() != 2)
        return 0;
    EntData* p = dcm_OtherGeometry(static_cast<EntData*>(tangents.GetAt(0)), arc);
    EntData* q = dcm_OtherGeometry(static_cast<EntData*>(tangents.GetAt(1)), arc);
    if (p == nullptr || q == nullptr)
        return 0;
    const Pt3D start = circle->GetStartPoint();
    // Starting from the arc's own point makes the distance 0 when p is no curve, so the order
    // found then stands.
    Pt3D foot = start;
    if (p->Category() == kCategoryCurve)
        static_cast<CurveClass*>(p)->ClosestPoint(0, start, &foot, nullptr, nullptr);
    // If p passes 0.5 away from the start, it must belong to the other end and the two change
    // places; q itself is not measured.
    if (Pt3D_Distance(foot, start) > 0.001)
        std::swap(p, q);
    if (first != nullptr)
        *first = p;
    if (second != nullptr)
        *second = q;
    return 1;
}

// Tries the second parent first, so for an entity that is neither parent the second is returned.
// Null means that no parent differs from the entity.
EntData* dcm_OtherGeometry(EntData* constraint, EntData* entity) {
    EntData* a = Parent(constraint, LINK_CONSTRAINTS, 1);
    EntData* b = Parent(constraint, LINK_CONSTRAINTS, 2);
    if (b != nullptr && b != entity)
        return b;
    if (a != nullptr && a != entity)
        return a;
    return nullptr;
}

// Anything but a solid stands for itself, and the edge id is ignored. For a solid the result is
// null if no edge curve has the id. The curve remains owned by the solid's edge list, so callers
// must not delete it or keep it after that list is rebuilt.
EntData* dcm_ResolveGeometry(EntData* entity, int32_t edgeId) {
    if (entity == nullptr || entity->Type() != ENT_SOLID)
        return entity;
    auto* solid = static_cast<SolidClass*>(entity);
    solid->PrepareDisplay();
    // Edge curves may not have been built yet, and without them no id could be found.
    if (solid->EdgeCurves().empty())
        solid->Tessellate(1, 0, 0);
    EntData* found = nullptr;
    // Runs to the end without a break, so the last curve wins if several carry the same id.
    for (const std::unique_ptr<CurveClass>& curve : solid->EdgeCurves())
        if (curve->EdgeId() == edgeId)
            found = curve.get();
    return found;
}
