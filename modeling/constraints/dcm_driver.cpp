// The constraint driver's model, node records, plane moves and model build
// (see dcm_driver.h).
#include "modeling/constraints/dcm_driver.h"

#include <cmath>
#include <memory>
#include <new>
#include <unordered_set>
#include <utility>

#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/constraints/dcm_callbacks.h"
#include "modeling/constraints/dcm_nodes.h"
#include "modeling/constraints/dcm_solve.h"
#include "modeling/constraints/dcm_system.h"
#include "modeling/constraints/solver_node.h"

namespace {

constexpr int32_t kCategoryCurve = 1;
constexpr int32_t kCategoryPoint = 8;

// The current model and what it owns besides the entities' records.
struct Model {
    std::unique_ptr<DcmSystem> system;
    std::vector<std::unique_ptr<SolverNodeRec>> owned;
};

Model& Current() {
    static Model* model = new Model();  // kept to the end of the program
    return *model;
}

DcmSystemFactory& Factory() {
    static DcmSystemFactory factory;
    return factory;
}

// Entities that own a record now. dcm_GetNodeRec and dcm_ResumeDragModel append, dcm_KeepDragModel
// and dcm_ForgetRecordHolders empty it. The pointers are borrowed: an entity owns its record and
// this list just names it.
std::vector<EntData*>& Holders() {
    static std::vector<EntData*> holders;
    return holders;
}

// A constraint hangs on several entities, so the walk in dcm_BuildModel can meet it more than
// once; these marks tell that its nodes are already in.
std::unordered_set<const EntData*>& Built() {
    static std::unordered_set<const EntData*> built;
    return built;
}

DcmBuildHooks& Hooks() {
    static DcmBuildHooks hooks;
    return hooks;
}

EntData* g_axes[2] = {nullptr, nullptr};

// A drag's model kept between its steps, with what it was built for.
struct KeptDrag {
    Model model;
    std::vector<std::pair<EntData*, std::unique_ptr<EntConstraintNode>>> records;
    std::unordered_set<const EntData*> built;
    EntData* sketch = nullptr;
    // The id beside the pointer tells a new entity at a reused address from the old one.
    std::vector<std::pair<const EntData*, int32_t>> members;
    EntData* axes[2] = {nullptr, nullptr};
};

std::unique_ptr<KeptDrag>& Kept() {
    static auto* kept = new std::unique_ptr<KeptDrag>();  // kept to the end of the program
    return *kept;
}

// Records whose moved flag is set, each listed once, so that dcm_ClearMoved need not walk the
// whole model.
std::vector<SolverNodeRec*>& Moved() {
    static std::vector<SolverNodeRec*> moved;
    return moved;
}

std::vector<std::pair<const EntData*, int32_t>> Snapshot(const EntUniqueList& members) {
    std::vector<std::pair<const EntData*, int32_t>> out;
    out.reserve(static_cast<size_t>(members.GetCount()));
    for (int32_t i = 0; i < members.GetCount(); ++i)
        out.emplace_back(members.GetAt(i), members.GetAt(i)->GetId());
    return out;
}

bool IsLive(const EntData* e) {
    return e != nullptr && e->Flags().DeleteState() == ENT_LIVE;
}

EntData* Parent(EntData* e, uint8_t type, int n) {
    EntData* out = nullptr;
    return e != nullptr && link_FindParent(e->LinkHead(), type, n, &out) ? out : nullptr;
}

EntData* Child(EntData* e, uint8_t type, int n) {
    EntData* out = nullptr;
    return e != nullptr && link_FindChild(e->LinkHead(), type, n, &out) ? out : nullptr;
}

// The map between the world and the solver's plane of the sketch being solved.
struct PlaneMap {
    bool active = false;
    Matrix3D toPlane;
    Matrix3D toWorld;
};

PlaneMap g_map;

// The world frame itself: nothing to map.
bool IsWorldFrame(const SketchFrame& f) {
    return f.origin == Pt3D() && f.x == Pt3D(1, 0, 0) && f.normal == Pt3D(0, 0, 1);
}

// An exact test: a tiny but nonzero vector passes as usable.
bool IsZero(const Pt3D& v) {
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

// The frame with unit axes: X made square to the normal.
SketchFrame UnitFrame(const SketchFrame& f) {
    // The part of X along the normal is taken off and Y is rebuilt, so the frame's own Y is
    // ignored. Normal (0,0,2) with X (3,0,4) gives normal (0,0,1), X (3,0,4) - 4 * (0,0,1) =
    // (3,0,0), so (1,0,0), and Y (0,1,0). The caller must first rule out zero or parallel vectors,
    // which leave no direction to scale to unit length.
    SketchFrame u = f;
    u.normal = Pt3D_Unit(f.normal);
    u.x = Pt3D_Unit(f.x - u.normal * (f.x * u.normal));
    u.y = u.normal ^ u.x;
    return u;
}

void AddOnCurve(SolverNodeRec* r, const Pt3D& at, bool fixed, double t) {
    r->AddPointOnCurve(at, fixed, t);
}

void AddCircleHelpPoints(CircleClass* c, SolverNodeRec* r, bool fixed) {
    const Pt3D centre = c->GetCenter();
    // A definition point the circle does not have is replaced by the centre, so a short point list
    // is never read past its end.
    const auto P = [&](int i) { return c->NumDefPts() > i ? c->RefPts(i) : centre; };
    switch (c->IsSubType()) {
        case 2:
            r->AddCentrePoint(centre, fixed);
            AddOnCurve(r, c->GetStartPoint(), fixed, 0.0);
            break;
        case 3:
        case 8:
            AddOnCurve(r, c->GetStartPoint(), fixed, 0.0);
            AddOnCurve(r, P(1), fixed, 0.5);
            r->AddCentrePoint(centre, fixed);
            AddOnCurve(r, c->GetEndPoint(), fixed, 1.0);
            break;
        case 4:
            AddOnCurve(r, P(0), fixed, 0.0);
            AddOnCurve(r, P(1), fixed, 0.5);
            r->AddCentrePoint(centre, fixed);
            AddOnCurve(r, P(2), fixed, 1.0);
            break;
        case 5:
            AddOnCurve(r, c->GetStartPoint(), fixed, 0.0);
            r->AddCentrePoint(centre, fixed);
            AddOnCurve(r, c->GetEndPoint(), fixed, 1.0);
            break;
        case 6:
        case 9:
            AddOnCurve(r, P(1), fixed, 0.0);
            r->AddCentrePoint(P(0), fixed);
            AddOnCurve(r, P(2), fixed, 0.5);
            break;
        case 7:
            AddOnCurve(r, P(0), fixed, 0.0);
            r->AddCentrePoint(centre, fixed);
            AddOnCurve(r, P(1), fixed, 0.5);
            break;
        case 10:
            AddOnCurve(r, P(0), fixed, 0.0);
            r->AddFreePoint(P(1), fixed, 0.0);
            r->AddCentrePoint(centre, fixed);
            AddOnCurve(r, P(2), fixed, 1.0);
            break;
        default:
            break;
    }
}

void AddEllipseHelpPoints(EllipseClass* e, SolverNodeRec* r, bool fixed) {
    const Pt3D centre = e->GetCenter();
    const auto P = [&](int i) { return e->NumDefPts() > i ? e->RefPts(i) : centre; };
    // A sweep below a full turn is an arc and gets its two ends and the centre whatever its
    // subtype; the return keeps it out of the switch below. 90 to 270 sweeps 180 and ends here, 0
    // to 360 goes on to the switch.
    if (e->GetEndAngle() - e->GetStartAngle() < 360.0) {
        AddOnCurve(r, centre + e->GetXAxis() * e->GetXRadius(), fixed, 0.0);
        Pt3D end;
        e->Evaluate(1, 1.0, &end, nullptr);
        AddOnCurve(r, end, fixed, 1.0);
        r->AddCentrePoint(centre, fixed);
        return;
    }
    switch (e->IsSubType()) {
        case 1:
            r->AddFreePoint(P(0), fixed, 0.0);
            r->AddFreePoint(P(1), fixed, 0.0);
            r->AddCentrePoint(centre, fixed);
            break;
        case 2:
            r->AddCentrePoint(P(0), fixed);
            AddOnCurve(r, P(1), fixed, 0.0);
            r->AddFreePoint(P(2), fixed, 0.0);
            break;
        case 4:
            r->AddFreePoint(P(0), fixed, 0.0);
            r->AddFreePoint(P(1), fixed, 0.0);
            r->AddFreePoint(P(2), fixed, 0.0);
            r->AddCentrePoint(centre, fixed);
            break;
        case 6:
            r->AddCentrePoint(P(0), fixed);
            r->AddFreePoint(P(1), fixed, 0.0);
            break;
        default:
            break;
    }
}

// A driving dimension's entity list: its LINK_DIMENSION child n, or its LINK_DIM_TEXT child n.
EntData* DimensionChild(EntData* e, int n) {
    EntData* c = Child(e, LINK_DIMENSION, n);
    return c != nullptr ? c : Child(e, LINK_DIM_TEXT, n);
}

}  // namespace

// An installed factory wins over the built-in solver; installing an empty one brings the built-in
// solver back. A system that already stands is not replaced.
std::unique_ptr<DcmSystem> dcm_MakeSystem() {
    return Factory() ? Factory()() : dcm_MakeSolverSystem();
}

void dcm_SetSystemFactory(DcmSystemFactory factory) {
    Factory() = std::move(factory);
}

// Borrowed: the pointer goes stale when the model is released or replaced, and it is null while a
// drag's model is put aside.
DcmSystem* dcm_GetSystem() {
    return Current().system.get();
}

void dcm_ReleaseSystem() {
    // The model goes first: it must never outlive the records its nodes point at.
    Current().system.reset();
    Current().owned.clear();
    // The list is emptied without resetting the flags, unlike in dcm_ClearMoved: some of these
    // records may be among the owned ones just freed, and writing to them would touch dead memory.
    Moved().clear();
    // The axes are those of the sketch just solved; they are not kept past it.
    g_axes[0] = g_axes[1] = nullptr;
}

void dcm_CreateSystem() {
    // A kept drag model must not survive a new model, since its records belong to entities that
    // are about to get fresh ones.
    dcm_EndDrag();
    dcm_ReleaseSystem();
    Current().system = dcm_MakeSystem();
    // The factory may answer null; then there is no current model and dcm_GetSystem stays null.
    if (Current().system)
        dcm_RegisterCallbacks(*Current().system);
}

void dcm_KeepDragModel(EntData* sketch, const EntUniqueList& members) {
    auto kept = std::make_unique<KeptDrag>();
    kept->model.system = std::move(Current().system);
    kept->model.owned = std::move(Current().owned);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    Current().owned.clear();
    for (EntData* e : Holders())
        if (e->ConstraintNode() != nullptr)
            kept->records.emplace_back(e, e->TakeConstraintNode());
    Holders().clear();
    kept->built = std::move(Built());
    Built().clear();
    kept->sketch = sketch;
    kept->members = Snapshot(members);
    kept->axes[0] = g_axes[0];
    kept->axes[1] = g_axes[1];
    // The records still live inside the kept model, as moving their owners does not move them, so
    // their flags can be reset here. The next drag step then starts with nothing marked as moved.
    dcm_ClearMoved();
    g_axes[0] = g_axes[1] = nullptr;
    Kept() = std::move(kept);
}

bool dcm_ResumeDragModel(EntData* sketch, const EntUniqueList& members) {
    // The kept model is taken out before the test, so it is used up either way: on a mismatch it
    // is freed at the return, and a second call without a new dcm_KeepDragModel answers false.
    std::unique_ptr<KeptDrag> kept = std::move(Kept());
    // The snapshots are compared in list order, so the same members in another order count as a
    // different sketch and the caller has to build afresh.
    if (!kept || kept->sketch != sketch || kept->members != Snapshot(members))
        return false;
    dcm_ReleaseSystem();
    Current().system = std::move(kept->model.system);
    Current().owned = std::move(kept->model.owned);
    for (auto& [entity, record] : kept->records) {
        entity->SetConstraintNode(std::move(record));
        Holders().push_back(entity);
    }
    Built() = std::move(kept->built);
    // The axes are put back after dcm_ReleaseSystem, which clears them.
    g_axes[0] = kept->axes[0];
    g_axes[1] = kept->axes[1];
    return true;
}

void dcm_EndDrag() {
    // The kept records are off their entities: they go without touching them.
    Kept().reset();
}

bool dcm_HasKeptDragModel() {
    return Kept() != nullptr;
}

void dcm_NoteMoved(SolverNodeRec* record) {
    if (record != nullptr && !record->moved) {
        record->moved = true;
        Moved().push_back(record);
    }
}

void dcm_ClearMoved() {
    for (SolverNodeRec* r : Moved())
        r->moved = false;
    Moved().clear();
}

// Takes ownership of a raw pointer: the same record must not be handed over twice, nor a record
// that an entity holds, or it would be freed twice.
SolverNodeRec* dcm_OwnRecord(SolverNodeRec* record) {
    if (record != nullptr)
        Current().owned.emplace_back(record);
    return record;
}

SolverNodeRec* dcm_GetNodeRec(EntData* entity) {
    if (entity == nullptr)
        return nullptr;
    SolverNodeRec* record = dcm_NodeRecOf(entity);
    if (record == nullptr) {
        std::unique_ptr<SolverNodeRec> made(new (std::nothrow) SolverNodeRec());
        if (!made)
            return nullptr;
        made->entity = entity;
        record = made.get();
        entity->SetConstraintNode(std::move(made));
        Holders().push_back(entity);
    }
    // Also runs for a record that already existed. dcm_CreateSystem leaves the entities' records
    // alone, so the one just made stays valid.
    if (dcm_GetSystem() == nullptr)
        dcm_CreateSystem();
    return record;
}

// A reference to the live list: dcm_GetNodeRec may append to it, so it must not be called while
// iterating here.
const std::vector<EntData*>& dcm_RecordHolders() {
    return Holders();
}

void dcm_ForgetRecordHolders() {
    Holders().clear();
}

EntData* dcm_SketchAxis(int which) {
    return which == 1 || which == 2 ? g_axes[which - 1] : nullptr;
}

bool dcm_SketchToPlane(EntData* sketch, const EntUniqueList& /*members*/, Matrix3D* matrix) {
    // The map is dropped first, so each early return below leaves the identity and not the plane
    // of an earlier sketch.
    g_map = PlaneMap();
    g_axes[0] = Parent(sketch, LINK_SKETCH_AXIS, 1);
    g_axes[1] = Parent(sketch, LINK_SKETCH_AXIS, 2);
    SketchFrame frame;
    if (!sketch_GetFrame(sketch, &frame) || IsZero(frame.normal) || IsZero(frame.x) ||
        IsZero(frame.normal ^ frame.x) || IsWorldFrame(frame)) {
        if (matrix != nullptr && sketch != nullptr && IsWorldFrame(frame))
            *matrix = Matrix3D();
        return true;
    }
    const SketchFrame f = UnitFrame(frame);
    // World to sketch coordinates: (p - origin) projected on the axes.
    Matrix3D m(f.x, f.y, f.normal);
    // Points are row vectors, so the shift sits in row 3. With origin (10,0,5), X (0,1,0) and
    // normal (1,0,0), Y is (0,0,1) and the row is 0, -5, -10: the world point (10,3,9) becomes (3,
    // 9-5, 10-10) = (3,4,0).
    m.m[3][0] = -(f.origin * f.x);
    m.m[3][1] = -(f.origin * f.y);
    m.m[3][2] = -(f.origin * f.normal);
    m.SetType(MATRIX3D_GENERAL);
    // The way back needs no general inversion: the axes are square and of unit length, so they
    // become the rows, with the origin as the shift. (3,4,0) gives 3 * (0,1,0) + 4 * (0,0,1) +
    // (10,0,5) = (10,3,9). Without UnitFrame the two matrices would not undo each other.
    Matrix3D back;
    const Pt3D rows[4] = {f.x, f.y, f.normal, f.origin};
    for (int r = 0; r < 4; ++r) {
        back.m[r][0] = rows[r].x;
        back.m[r][1] = rows[r].y;
        back.m[r][2] = rows[r].z;
        back.m[r][3] = r == 3 ? 1.0 : 0.0;
    }
    back.SetType(MATRIX3D_GENERAL);
    g_map.active = true;
    g_map.toPlane = m;
    g_map.toWorld = back;
    if (matrix != nullptr)
        *matrix = m;
    return true;
}

bool dcm_PlaneToSketch(EntData* sketch, const EntUniqueList& /*members*/) {
    g_map = PlaneMap();
    if (sketch != nullptr)
        sketch->Flags().SetNeedsRegen(0);
    return true;
}

Pt3D dcm_ToPlane(const Pt3D& p) {
    if (!g_map.active)
        return p;
    Pt3D out;
    Matrix3D_TransformPoint(&out, p, g_map.toPlane);
    return out;
}

Pt3D dcm_ToWorld(const Pt3D& p) {
    if (!g_map.active)
        return p;
    Pt3D out;
    Matrix3D_TransformPoint(&out, p, g_map.toWorld);
    return out;
}

// Uses the rotation part alone. dcm_ToPlane would add the shift of the origin, which means nothing
// for a direction.
Pt3D dcm_DirectionToPlane(const Pt3D& v) {
    if (!g_map.active)
        return v;
    const Matrix3D& m = g_map.toPlane;
    return Pt3D(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]);
}

Matrix3D dcm_PlaneMoveToWorld(const Matrix3D& move) {
    if (!g_map.active)
        return move;
    // Read left to right for row vectors: world to plane, the move, plane to world. A shift of 2
    // along the plane's X thus comes out as a shift of 2 along the sketch's X axis in the world.
    return Matrix3D_Multiply(Matrix3D_Multiply(g_map.toPlane, move), g_map.toWorld);
}

void sketch_CollectDimensions(EntData* sketch, const EntUniqueList& members, EntUniqueList* out) {
    if (out == nullptr)
        return;
    // Without a sketch the first member's owner stands in for it; with no members either, nothing
    // is collected.
    if (sketch == nullptr && members.GetCount() > 0)
        sketch = sketch_OwnerSolid(members.GetAt(0));
    // One walk of the sketch's links: a sketch of thousands of members is not
    // searched again for each of them.
    for (LinkRecord* r = sketch != nullptr ? sketch->LinkHead() : nullptr; r != nullptr; r = r->next) {
        EntData* p = r->other;
        // IsLive also rejects null, so it has to stand before the tests that read p.
        if (r->role == LINK_ROLE_CHILD && r->type == LINK_SKETCH && IsLive(p) &&
            p->Flags().hiddenState == 0 && p->Category() == ENT_DIMENSION)
            out->Add(p);
    }
    for (int32_t i = 0; i < members.GetCount(); ++i)
        for (int n = 1;; ++n) {
            EntData* d = DimensionChild(members.GetAt(i), n);
            // Children are numbered from 1 and the first gap ends the walk. A deleted dimension is
            // skipped without ending it, and a hidden one is still taken here, unlike in the walk
            // above.
            if (d == nullptr)
                break;
            if (IsLive(d))
                out->Add(d);
        }
}

bool dcm_IsBuilt(const EntData* constraint) {
    return Built().count(constraint) != 0;
}

void dcm_SetBuilt(const EntData* constraint) {
    Built().insert(constraint);
}

void dcm_ClearBuiltMarks() {
    Built().clear();
}

DcmBuildHooks dcm_SetBuildHooks(const DcmBuildHooks& hooks) {
    // The previous hooks are answered so that a caller can install its own for a while and put the
    // old ones back.
    return std::exchange(Hooks(), hooks);
}

const DcmBuildHooks& dcm_BuildHooks() {
    return Hooks();
}

void dcm_AddEntityGeometry(EntData* entity, bool fixed) {
    SolverNodeRec* r = dcm_GetNodeRec(entity);
    if (r == nullptr)
        return;
    // Edge id -10 forces the curve fixed here because the test in dcm_BuildModel, EdgeId() > 0,
    // lets a negative id through as free.
    if (entity->Category() == kCategoryCurve && entity->Type() != ENT_POINT &&
        static_cast<CurveClass*>(entity)->EdgeId() == -10)
        fixed = true;
    switch (entity->Type()) {
        case ENT_POINT:
            r->BuildPoint(entity, fixed);
            if (entity->HasPoints())
                r->AddPointOnCurve(entity->RefPts(0), fixed, 0.0);
            break;
        case ENT_LINE:
            // When no line node was made the end points are left out too, as they would have
            // nothing to lie on.
            if (r->BuildLine(entity, fixed) == 0)
                break;
            r->AddPointOnCurve(entity->RefPts(0), fixed, 0.0);
            r->AddPointOnCurve(entity->RefPts(1), fixed, 1.0);
            // A line of subtype 3 is fixed even when the caller passed false. The system exists
            // here, since dcm_GetNodeRec asks for one when there is none.
            if (entity->IsSubType() == 3 && r->gnode)
                dcm_GetSystem()->fix(r->gnode);
            break;
        case ENT_CIRCLE:
            r->BuildCircle(entity, fixed);
            AddCircleHelpPoints(static_cast<CircleClass*>(entity), r, fixed);
            break;
        case ENT_CONIC:
            r->BuildSpline(entity);
            break;
        case ENT_ELLIPSE:
            r->BuildEllipse(entity, fixed);
            AddEllipseHelpPoints(static_cast<EllipseClass*>(entity), r, fixed);
            break;
        case ENT_ACURVE:
            // Other subtypes, and subtype 0 when it is free to move, add no geometry to the model.
            if (entity->IsSubType() == 20 || (entity->IsSubType() == 0 && fixed))
                r->BuildSpline(entity);
            break;
        case ENT_BSPL:
            if (entity->IsSubType() == 3)
                r->BuildSpline(entity);
            else if (entity->IsSubType() == 1 || entity->IsSubType() == 4)
                r->BuildControlSpline(entity, fixed);
            break;
        default:
            break;
    }
}

void dcm_BuildModel(EntData* sketch, const EntUniqueList& members) {
    dcm_CreateSystem();
    // Read again after dcm_CreateSystem, whose release cleared the axes that dcm_SketchToPlane had
    // set.
    g_axes[0] = Parent(sketch, LINK_SKETCH_AXIS, 1);
    g_axes[1] = Parent(sketch, LINK_SKETCH_AXIS, 2);
    dcm_ClearBuiltMarks();
    // Records left from an earlier build point into a model that is gone, so they are freed before
    // the members get new geometry.
    dcm_FreeNodeRecords(members);
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        EntData* m = members.GetAt(i);
        bool fixed = false;
        // The cast to CurveClass is made just for curves and points; other members stay free. A
        // positive edge id marks the member as fixed, so the solver moves the rest of the sketch
        // around it.
        if (m->Category() == kCategoryCurve || m->Type() == ENT_POINT)
            fixed = static_cast<CurveClass*>(m)->EdgeId() > 0;
        dcm_AddEntityGeometry(m, fixed);
    }
    if (Hooks().addSketchAxes != nullptr)
        Hooks().addSketchAxes(sketch);
    const auto addNodesOf = [](EntData* e) {
        kelList constraints;
        dcm_CollectConstraints(e, dcmkind::any, &constraints, false, false);
        for (int32_t k = 0; k < constraints.GetCount(); ++k)
            dcm_AddConstraintNodes(static_cast<EntData*>(constraints.GetAt(k)));
        if (Hooks().addDrivingDimensions != nullptr)
            Hooks().addDrivingDimensions(e);
    };
    // A second pass over the members: a constraint can tie two of them, so the geometry of both
    // has to stand before its nodes are added.
    for (int32_t i = 0; i < members.GetCount(); ++i)
        addNodesOf(members.GetAt(i));
    // The axes are looked up apart from the members, so their constraints and dimensions are
    // gathered here; a missing axis is skipped.
    for (int a = 1; a <= 2; ++a)
        if (EntData* axis = dcm_SketchAxis(a))
            addNodesOf(axis);
    // Last, once the geometry and the dimension nodes that equations can refer to are in the
    // model.
    if (Hooks().addEquations != nullptr)
        Hooks().addEquations(sketch);
}
