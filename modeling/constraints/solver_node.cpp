// The solver node records of entities and their builders (see solver_node.h).
#include "modeling/constraints/solver_node.h"

#include <cmath>

#include "modeling/acis/curves/control_data.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_system.h"

namespace {

// Asks for the system at each use instead of keeping a pointer, so a builder works on whatever
// dcm_GetSystem answers at that moment; a null answer makes the builders return early.
DcmSystem* System() {
    return dcm_GetSystem();
}

// An empty handle is passed over, so a builder may hand on whatever add_g gave it without testing
// it first.
void FixIf(bool fixed, solver2d::g_node node) {
    if (fixed && node && System() != nullptr)
        System()->fix(node);
}

}  // namespace

// The slot is typed as the base class. The dynamic_cast gives null both for an empty slot and for
// a node of another class, so callers need one test.
SolverNodeRec* dcm_NodeRecOf(const EntData* entity) {
    return entity != nullptr ? dynamic_cast<SolverNodeRec*>(entity->ConstraintNode()) : nullptr;
}

SolverNodeRec* SolverNodeRec::Child(int32_t index) {
    if (children.empty())
        return nullptr;
    // With five children 9999 becomes 4. The range test below then runs on the translated index.
    if (index == DCM_LAST_CHILD)
        index = static_cast<int32_t>(children.size()) - 1;
    if (index < 0 || index >= static_cast<int32_t>(children.size()))
        return nullptr;
    return children[static_cast<size_t>(index)].get();
}

bool SolverNodeRec::MovedBySolver() const {
    if (moved)
        return true;
    // Looks one level down only: the flags of a child's own children are not consulted.
    for (const std::unique_ptr<SolverNodeRec>& c : children)
        if (c->moved)
            return true;
    return false;
}

solver2d::g_node SolverNodeRec::ChildNode(int32_t index, const EntData* of) const {
    // With 8 definition points the index becomes 5. Fewer than three points give a negative index,
    // which Child turns into null.
    if (index == DCM_LAST_CHILD && of != nullptr && of->Type() == ENT_BSPL && of->IsSubType() == 1)
        index = of->NumDefPts() - 3;
    // Child is not const but only looks a record up, so casting const away changes nothing.
    auto* self = const_cast<SolverNodeRec*>(this);
    SolverNodeRec* child = self->Child(index);
    return child != nullptr ? child->gnode : solver2d::g_node();
}

int SolverNodeRec::ChildPoint(int32_t index, Pt3D* out) const {
    SolverNodeRec* child = const_cast<SolverNodeRec*>(this)->Child(index);
    if (child == nullptr || out == nullptr)
        return 0;
    *out = child->point;
    return 1;
}

int SolverNodeRec::BuildPoint(EntData* e, bool fixed) {
    if (e == nullptr || System() == nullptr)
        return 0;
    point = dcm_ToPlane(e->HasPoints() ? e->RefPts(0) : Pt3D());
    kind = ENT_POINT;
    entity = e;
    children.clear();
    gnode = System()->add_g(this);
    FixIf(fixed, gnode);
    // The answer says whether the point was fixed, not whether a node was made: a free point gets
    // its node and still answers 0.
    return fixed ? 1 : 0;
}

int SolverNodeRec::BuildLine(EntData* e, bool fixed) {
    if (e == nullptr || System() == nullptr || e->NumDefPts() < 2)
        return 0;
    point = dcm_ToPlane(e->RefPts(0));
    // A difference of two points has no position, so it goes through the direction conversion and
    // not through dcm_ToPlane.
    direction = dcm_DirectionToPlane(e->RefPts(1) - e->RefPts(0));
    kind = ENT_LINE;
    entity = e;
    children.clear();
    gnode = System()->add_g(this);
    FixIf(fixed, gnode);
    return 1;
}

int SolverNodeRec::BuildCircle(EntData* e, bool fixed) {
    if (e == nullptr || System() == nullptr)
        return 0;
    kind = ENT_CIRCLE;
    entity = e;
    // Centre and radius are not copied into the record; the entity pointer is what leads to them.
    point = Pt3D();
    splineFlag1 = splineFlag2 = 0;
    children.clear();
    gnode = System()->add_g(this);
    FixIf(fixed, gnode);
    arcFlag = static_cast<int16_t>(dcm_IsFillet(e, nullptr, nullptr));
    return 1;
}

int SolverNodeRec::BuildEllipse(EntData* e, bool fixed) {
    if (e == nullptr || System() == nullptr)
        return 0;
    kind = ENT_ELLIPSE;
    entity = e;
    point = Pt3D();
    splineFlag1 = splineFlag2 = 0;
    children.clear();
    gnode = System()->add_g(this);
    FixIf(fixed, gnode);
    return 1;
}

int SolverNodeRec::BuildSpline(EntData* e) {
    if (e == nullptr || System() == nullptr)
        return 0;
    NurbDataClass nurbs;
    // Tested before the record is touched, so a failure leaves its old children in place. The
    // knots must not be empty because front() and back() are read from them below.
    if (GEI_EdgeToSplineArray(e, &nurbs, 1) == 0 || nurbs.controlPoints.empty() || nurbs.knots.empty())
        return 0;
    children.clear();
    solver2d::bs_data data;
    data.degree = nurbs.degree;
    data.rational = nurbs.rational != 0;
    data.knots = nurbs.knots;
    data.poles.reserve(nurbs.controlPoints.size());
    data.weights.reserve(nurbs.controlPoints.size());
    // bs_data names its poles by node handle, so each control point needs its own node before the
    // spline can be added. A pole without a weight, or any pole of a non-rational curve, gets 1.0.
    for (size_t i = 0; i < nurbs.controlPoints.size(); ++i) {
        // The solver is given the record's address. Children live on the heap, so a growing vector
        // moves only the pointers and the records stay where they are.
        auto child = std::make_unique<SolverNodeRec>(ENT_POINT);
        child->point = dcm_ToPlane(nurbs.controlPoints[i]);
        child->gnode = System()->add_g(child.get());
        data.poles.push_back(child->gnode);
        data.weights.push_back(data.rational && i < nurbs.weights.size() ? nurbs.weights[i] : 1.0);
        children.push_back(std::move(child));
    }
    // Knots 0 0 0 0 1 1 1 1 give the range 0 to 1.
    help1 = nurbs.knots.front();
    help2 = nurbs.knots.back();
    kind = DCM_REC_SPLINE;
    entity = e;
    point = Pt3D();
    splineFlag1 = splineFlag2 = 0;
    solver2d::bs_status status = solver2d::bs_status::accepted;
    gnode = System()->add_spline_g(this, data, &status);
    // A refused spline leaves the record with an empty handle and the answer 0; the control point
    // children stay in the list.
    if (status == solver2d::bs_status::refused)
        gnode = solver2d::g_node();
    return gnode ? 1 : 0;
}

int SolverNodeRec::BuildControlSpline(EntData* e, bool fixed) {
    if (e == nullptr || System() == nullptr)
        return 0;
    kind = DCM_REC_CONTROL_SPLINE;
    entity = e;
    // The curve's node comes first here, the reverse of BuildSpline, because each control point is
    // tied to it as soon as that point exists.
    gnode = System()->add_g(this);
    children.clear();
    help1 = 0.0;
    help2 = 1.0;
    for (int32_t i = 0; i < e->NumDefPts(); ++i) {
        auto child = std::make_unique<SolverNodeRec>(ENT_POINT);
        child->point = dcm_ToPlane(e->RefPts(i));
        child->gnode = System()->add_g(child.get());
        FixIf(fixed, child->gnode);
        // The tie goes to the model and not into children. That keeps child i equal to definition
        // point i, which FollowEntity relies on.
        auto* tie = dcm_OwnRecord(new SolverNodeRec(DCM_REC_CONTROL_TIE));
        tie->entity = e;
        if (gnode)
            tie->dnode = System()->add_d(tie, child->gnode, gnode);
        children.push_back(std::move(child));
    }
    FixIf(fixed, gnode);
    return 1;
}

// Needs a node from one of the builders first. Since those clear the children, sub-points have to
// be added after building.
SolverNodeRec* SolverNodeRec::AddPointOnCurve(const Pt3D& at, bool fixed, double parameter) {
    if (!gnode || System() == nullptr)
        return nullptr;
    auto* tie = dcm_OwnRecord(new SolverNodeRec(DCM_REC_ON_CURVE_TIE));
    tie->entity = entity;
    tie->value = parameter;
    auto child = std::make_unique<SolverNodeRec>(ENT_POINT);
    child->point = dcm_ToPlane(at);
    child->gnode = System()->add_g(child.get());
    tie->dnode = System()->add_d(tie, child->gnode, gnode);
    // The tie keeps this point's own parameter, while the curve's record holds that of the point
    // added last.
    value = parameter;
    FixIf(fixed, child->gnode);
    children.push_back(std::move(child));
    // The pointer is not owned by the caller; it survives later additions and ends when the
    // children are cleared.
    return children.back().get();
}

SolverNodeRec* SolverNodeRec::AddCentrePoint(const Pt3D& at, bool fixed) {
    if (!gnode || System() == nullptr)
        return nullptr;
    auto* tie = dcm_OwnRecord(new SolverNodeRec(DCM_REC_CENTRE_TIE));
    tie->entity = entity;
    auto child = std::make_unique<SolverNodeRec>(ENT_POINT);
    child->point = dcm_ToPlane(at);
    child->gnode = System()->add_g(child.get());
    tie->dnode = System()->add_d(tie, child->gnode, gnode);
    FixIf(fixed, child->gnode);
    children.push_back(std::move(child));
    return children.back().get();
}

// No tie is made, so nothing here holds the point to the curve. The number v goes into this
// record, not into the child's.
SolverNodeRec* SolverNodeRec::AddFreePoint(const Pt3D& at, bool fixed, double v) {
    if (!gnode || System() == nullptr)
        return nullptr;
    auto child = std::make_unique<SolverNodeRec>(ENT_POINT);
    child->point = dcm_ToPlane(at);
    child->gnode = System()->add_g(child.get());
    value = v;
    FixIf(fixed, child->gnode);
    children.push_back(std::move(child));
    return children.back().get();
}

// Splines and lines are read again from the entity, which must therefore have been moved already.
// Sub-points of an ellipse entity are instead transformed by m, so a second call would move them
// twice.
void SolverNodeRec::FollowEntity(const Matrix3D& m) {
    if (entity == nullptr)
        return;
    if (entity->Type() == ENT_BSPL && (entity->IsSubType() == 1 || entity->IsSubType() == 4)) {
        for (size_t i = 0; i < children.size() && static_cast<int32_t>(i) < entity->NumDefPts(); ++i)
            children[i]->point = dcm_ToPlane(entity->RefPts(static_cast<int32_t>(i)));
        return;
    }
    if (entity->Type() == ENT_LINE && entity->NumDefPts() >= 2) {
        point = dcm_ToPlane(entity->RefPts(0));
        direction = dcm_DirectionToPlane(entity->RefPts(1) - entity->RefPts(0));
        return;
    }
    if (entity->Type() != ENT_ELLIPSE)
        return;
    std::vector<int> follow;
    // The subtype picks which children take the move: subtype 2 moves child 2 and leaves 0 and 1
    // alone. An index without a child is skipped below.
    switch (entity->IsSubType()) {
        case 1:
            follow = {0, 1};
            break;
        case 2:
            follow = {2};
            break;
        case 4:
            follow = {0, 1, 2};
            break;
        case 6:
            follow = {1};
            break;
        default:
            break;
    }
    for (int i : follow)
        if (SolverNodeRec* c = Child(i))
            Matrix3D_TransformPoint(&c->point, c->point, m);
}
