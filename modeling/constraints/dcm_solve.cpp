// Solving, read-back and dragging (see dcm_solve.h).
#include "modeling/constraints/dcm_solve.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/constraints/dcm_colours.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_fillets.h"
#include "modeling/constraints/dcm_nodes.h"
#include "modeling/constraints/dcm_system.h"
#include "modeling/constraints/solver_node.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/refresh_port.h"

namespace {

using solver2d::evaluation_type;

// Only these two results stop a solve. Any other one goes on to the read-back, where the status of
// each node tells what was left unsolved.
bool Failed(evaluation_type t) {
    return t == evaluation_type::failed_bad_value || t == evaluation_type::failed_refused;
}

// A sketch whose plane cannot be told (a zero normal or X direction, or both
// along one line) is refused: nothing of it is moved.
bool PlaneIsDegenerate(EntData* sketch) {
    SketchFrame f;
    // A sketch without a frame is not refused; only a frame that is there and cannot span a plane
    // is.
    if (!sketch_GetFrame(sketch, &f))
        return false;
    const Pt3D cross = f.normal ^ f.x;
    // The comparison is negated so that a NaN length is caught as well, and the second test
    // catches an infinite one.
    return !(cross.Length() > 1e-12) || !std::isfinite(cross.Length());
}

// The drag arrays: grown as needed and kept for the next drag.
struct DragArrays {
    // The arrays run side by side: entry i has one node, nine transform values and one kind. Add
    // is the only place that fills them, which keeps them in step.
    std::vector<solver2d::g_node> nodes;
    std::vector<double> transforms;
    std::vector<solver2d::dragging_transformation> kinds;
    std::unordered_set<const void*> seen;  // the solver nodes already entered

    // Clearing keeps the vectors' memory for the next step. It has to happen before each
    // collection, because dcm_CollectDragged only appends.
    void Reset() {
        nodes.clear();
        transforms.clear();
        kinds.clear();
        seen.clear();
    }
    void Add(solver2d::g_node node, double x, double y) {
        if (!node)
            return;
        // The same node twice would be two targets for one geometry.
        if (!seen.insert(node.application()).second)
            return;
        nodes.push_back(node);
        // A 3 by 3 matrix, row by row, with the shift in the last column. A move by 3 and -2 gives
        // 1, 0, 3, 0, 1, -2, 0, 0, 1.
        const double m[9] = {1, 0, x, 0, 1, y, 0, 0, 1};
        transforms.insert(transforms.end(), m, m + 9);
        kinds.push_back(solver2d::dragging_transformation::general);
    }
};

DragArrays& Drag() {
    static DragArrays arrays;
    return arrays;
}

// Takes back dcm_SketchToPlane, so each path that moved the sketch to the plane has to end here or
// do the same steps. The entities let go of their records before the system is released, so none
// is left pointing into it.
void Finish(EntData* sketch, const EntUniqueList& members) {
    dcm_PlaneToSketch(sketch, members);
    dcm_FreeNodeRecords(members);
    dcm_ReleaseSystem();
}

// A solved point, back in the world.
bool ReadPoint(SolverNodeRec* r, int32_t index, Pt3D* out) {
    // Zero means that the child has no point to give. The caller then leaves the entity alone.
    if (r->ChildPoint(index, out) == 0)
        return false;
    *out = dcm_ToWorld(*out);
    return true;
}

// The read-back of one entity; true when it changed.
bool ReadEntity(EntData* e, SolverNodeRec* r) {
    Pt3D s0, s1, s2, s3, last;
    switch (e->Type()) {
        case ENT_POINT:
            if (!ReadPoint(r, 0, &s0))
                return false;
            e->AssignPts(&s0, 1);
            return true;
        case ENT_LINE: {
            if (e->NumDefPts() < 2 || !ReadPoint(r, 0, &s0) || !ReadPoint(r, DCM_LAST_CHILD, &last))
                return false;
            // The direction is taken before the points are written, because it is gone afterwards.
            const Pt3D oldDirection = e->RefPts(1) - e->RefPts(0);
            if (Pt3D_Distance(s0, last) < 1e-7) {
                // A line is never written with zero length: it keeps its direction.
                Pt3D d = oldDirection;
                // Normalize fails when the old line had no length either, and the X direction
                // stands in. With both ends solved to (2, 3, 0) and an old direction of (0, 4, 0),
                // the last point becomes (2, 3.00001, 0).
                if (!d.Normalize())
                    d = Pt3D(1, 0, 0);
                last = s0 + d * 0.00001;
            }
            e->SetPts(0, s0.x, s0.y, s0.z);
            e->SetPts(1, last.x, last.y, last.z);
            return true;
        }
        case ENT_CIRCLE: {
            auto* c = static_cast<CircleClass*>(e);
            switch (c->IsSubType()) {
                case 2: {
                    if (!ReadPoint(r, 0, &s0) || !ReadPoint(r, 1, &s1))
                        return false;
                    const Pt3D p[2] = {s0, s1};
                    c->AssignPts(p, 2);
                    return true;
                }
                case 3:
                case 4:
                case 8: {
                    // Child 2 is the centre for these subtypes, as dcm_CircleChildIndex lays out.
                    // It follows from the three points on the arc and is not read.
                    if (!ReadPoint(r, 0, &s0) || !ReadPoint(r, 1, &s1) || !ReadPoint(r, 3, &s3))
                        return false;
                    const Pt3D p[3] = {s0, s1, s3};
                    c->AssignPts(p, 3);
                    return true;
                }
                case 5: {
                    if (!ReadPoint(r, 0, &s0) || !ReadPoint(r, 1, &s1) || !ReadPoint(r, 2, &s2))
                        return false;
                    // Child 1 is the centre, so the points are stored as centre, start, end. That
                    // is the point order of subtype 9, and the subtype has to change with it.
                    const Pt3D p[3] = {s1, s0, s2};
                    c->AssignPts(p, 3);
                    c->SetSubType(9);
                    return true;
                }
                case 6:
                case 9: {
                    if (!ReadPoint(r, 0, &s0) || !ReadPoint(r, 1, &s1) || !ReadPoint(r, 2, &s2))
                        return false;
                    const Pt3D p[3] = {s1, s0, s2};
                    c->AssignPts(p, 3);
                    return true;
                }
                case 7: {
                    // Only the two ends are stored; child 1, the centre, is skipped.
                    if (!ReadPoint(r, 0, &s0) || !ReadPoint(r, 2, &s2))
                        return false;
                    const Pt3D p[2] = {s0, s2};
                    c->AssignPts(p, 2);
                    return true;
                }
                case 10: {
                    if (c->NumDefPts() < 2 || !ReadPoint(r, 0, &s0) || !ReadPoint(r, 2, &s2) ||
                        !ReadPoint(r, 3, &s3))
                        return false;
                    // The distance between the first two definition points is measured before
                    // AssignPts overwrites them, so the second point keeps its distance from the
                    // first.
                    const double handle = Pt3D_Distance(c->RefPts(0), c->RefPts(1));
                    // s0 turned a quarter about the normal through s2.
                    Pt3D n = c->GetNormal();
                    n.Normalize();
                    const Pt3D v = s0 - s2;
                    // With n along Z, s2 at the origin and s0 at (2, 0, 0), v turns into (0, 2,
                    // 0). A distance of 5 then puts the second point at (2, 5, 0), on the tangent
                    // at s0.
                    const Pt3D turned = s2 + (n ^ v) + n * (n * v);
                    Pt3D toward = turned - s2;
                    toward.Normalize();
                    const Pt3D p[3] = {s0, s0 + toward * handle, s3};
                    c->AssignPts(p, 3);
                    return true;
                }
                default:
                    return false;
            }
        }
        case ENT_ELLIPSE: {
            auto* el = static_cast<EllipseClass*>(e);
            // A full ellipse is rebuilt from its definition points by subtype. An elliptical arc
            // keeps its shape and has only its centre, and for subtype 5 its ends, set below.
            if (el->GetEndAngle() - el->GetStartAngle() >= 360.0) {
                switch (el->IsSubType()) {
                    case 1: {
                        if (!ReadPoint(r, 0, &s0) || !ReadPoint(r, 1, &s1) || !ReadPoint(r, 2, &s2))
                            return false;
                        const Pt3D p[2] = {s0, s1};
                        el->AssignPts(p, 2);
                        return true;
                    }
                    case 2:
                    case 4: {
                        if (!ReadPoint(r, 0, &s0) || !ReadPoint(r, 1, &s1) || !ReadPoint(r, 2, &s2))
                            return false;
                        // The fourth point must be readable for subtype 4, although only the first
                        // three are written.
                        if (el->IsSubType() == 4 && !ReadPoint(r, 3, &s3))
                            return false;
                        const Pt3D p[3] = {s0, s1, s2};
                        el->AssignPts(p, 3);
                        return true;
                    }
                    case 6: {
                        if (!ReadPoint(r, 0, &s0) || !ReadPoint(r, 1, &s1))
                            return false;
                        const Pt3D p[2] = {s0, s1};
                        el->AssignPts(p, 2);
                        return true;
                    }
                    default:
                        return false;
                }
            }
            if (!ReadPoint(r, 0, &s0) || !ReadPoint(r, 1, &s1) || !ReadPoint(r, 2, &s2))
                return false;
            // The centre goes first because the angles of the ends are measured around it.
            el->SetCenter(s2);
            if (el->IsSubType() == 5) {
                el->SetStartAngleFromPoint(s0);
                el->SetEndAngleFromPoint(s1);
            }
            return true;
        }
        case ENT_CONIC: {
            if (!ReadPoint(r, 0, &s0) || !ReadPoint(r, 1, &s1) || !ReadPoint(r, 2, &s2))
                return false;
            const Pt3D p[3] = {s0, s1, s2};
            e->AssignPts(p, 3);
            e->SetSubType(2);
            return true;
        }
        case ENT_BSPL: {
            const uint8_t sub = e->IsSubType();
            if (sub != 1 && sub != 3 && sub != 4)
                return false;
            // Every definition point must have a readable child. If one is missing, the whole
            // spline stays as it was and is not half moved.
            const int32_t n = e->NumDefPts();
            std::vector<Pt3D> points(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i)
                if (!ReadPoint(r, i, &points[static_cast<size_t>(i)]))
                    return false;
            e->AssignPts(points.data(), n);
            return true;
        }
        default:
            return false;
    }
}

// The node of a circle's point with the given definition-point index, by the
// point's role on the arc.
solver2d::g_node ArcPointNode(CircleClass* c, SolverNodeRec* r, int32_t index) {
    const Pt3D p = c->RefPts(index);
    int32_t selector = index;
    if (Pt3D_Distance(p, c->GetCenter()) < 0.001)
        selector = DCM_SEL_CENTRE;
    else if (Pt3D_Distance(p, c->GetStartPoint()) < 0.001)
        selector = DCM_SEL_START;
    else if (Pt3D_Distance(p, c->GetEndPoint()) < 0.001)
        selector = DCM_SEL_END;
    const int child = dcm_CircleChildIndex(c->IsSubType(), selector);
    return child == DCM_NO_CHILD ? solver2d::g_node() : r->ChildNode(child, c);
}

// Enters only the marked points of an entity. Splines and conics use each mark, while lines and
// circles look at the first mark alone.
void CollectMarked(EntData* e, SolverNodeRec* r, double x, double y) {
    DragArrays& a = Drag();
    const std::vector<PointMark>& marks = e->PointMarks();
    if (marks.empty())
        return;
    switch (e->Type()) {
        case ENT_BSPL:
            if (e->IsSubType() == 1 || e->IsSubType() == 3 || e->IsSubType() == 4)
                for (const PointMark& m : marks)
                    a.Add(r->ChildNode(m.index, e), x, y);
            break;
        case ENT_CONIC:
            for (const PointMark& m : marks) {
                // Marks 1 and 2 are crossed over: mark 1 drags child 2 and mark 2 drags child 1.
                static const int map[3] = {0, 2, 1};
                if (m.index >= 0 && m.index <= 2)
                    a.Add(r->ChildNode(map[m.index], e), x, y);
            }
            break;
        case ENT_LINE:
            // A corner grip moves the marked end alone; the rest follows the constraints.
            if (marks.front().kind == DCM_MARK_CORNER) {
                if (marks.front().index == 0 || marks.front().index == 1)
                    a.Add(r->ChildNode(marks.front().index == 0 ? 0 : DCM_LAST_CHILD, e), x, y);
            } else if (marks.front().index == 0) {
                a.Add(r->ChildNode(0, e), x, y);
                a.Add(r->ChildNode(DCM_LAST_CHILD, e), 0, 0);
            } else if (marks.front().index == 1) {
                a.Add(r->ChildNode(DCM_LAST_CHILD, e), x, y);
                a.Add(r->ChildNode(0, e), 0, 0);
            }
            break;
        case ENT_CIRCLE: {
            auto* c = static_cast<CircleClass*>(e);
            // A full circle has no arc end to pull, so the drag moves its own node.
            if (std::fabs(c->GetSweepAngle()) >= 360.0 - CIRCLE_FULL_TOLERANCE)
                a.Add(r->gnode, x, y);
            else if (marks.front().index >= 0 && marks.front().index < c->NumDefPts())
                a.Add(ArcPointNode(c, r, marks.front().index), x, y);
            break;
        }
        default:
            break;
    }
}

// Moves an entity as a whole by giving each of its points the same shift. Add drops empty nodes
// and those already entered.
void CollectWhole(EntData* e, SolverNodeRec* r, double x, double y) {
    DragArrays& a = Drag();
    if (e->Type() == ENT_LINE) {
        a.Add(r->ChildNode(0, e), x, y);
        a.Add(r->ChildNode(DCM_LAST_CHILD, e), x, y);
    } else if (e->Type() == ENT_CIRCLE) {
        for (int32_t i = 0; i <= 3; ++i)
            a.Add(r->ChildNode(i, e), x, y);
    } else {
        a.Add(r->gnode, x, y);
    }
}

// One dynamic evaluation of the collected entries; false when it was refused
// (then undone in the solver, with one beep).
bool DragOnce() {
    DragArrays& a = Drag();
    // It starts as invalid, so a call that leaves the result untouched counts as refused.
    solver2d::dragging_result result = solver2d::dragging_result::invalid;
    dcm_GetSystem()->dynamic_evaluate(static_cast<int>(a.nodes.size()), a.nodes.data(), a.transforms.data(),
                                      a.kinds.data(), &result);
    if (result != solver2d::dragging_result::dragged) {
        dcm_GetSystem()->undo_evaluation(1);
        beep_Port().win_Beep();
        return false;
    }
    return true;
}

}  // namespace

void dcm_ReadBack(const EntUniqueList& members) {
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        EntData* e = members.GetAt(i);
        SolverNodeRec* r = dcm_NodeRecOf(e);
        // What the solver left where it was is already as it stands: a drag in
        // one corner of a large sketch reads back only what it moved.
        if (r == nullptr || !r->MovedBySolver())
            continue;
        // Update runs only for an entity that was written, but a shown one is drawn again either
        // way.
        if (ReadEntity(e, r))
            e->Update();
        if (e->Flags().hiddenState == 0 && e->Flags().shown != 0)
            e->DrawAs(5);
    }
}

void dcm_FreeNodeRecords(const EntUniqueList& members) {
    // The holders are walked before their list is forgotten. The members are cleared as well, so
    // no member keeps a record even if it is not on that list.
    for (EntData* e : dcm_RecordHolders())
        e->SetConstraintNode(nullptr);
    dcm_ForgetRecordHolders();
    for (int32_t i = 0; i < members.GetCount(); ++i)
        members.GetAt(i)->SetConstraintNode(nullptr);
}

// Constraints are collected from each member in turn, so one between two members may be updated
// more than once.
void dcm_UpdateConstraintObjects(const EntUniqueList& members) {
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        kelList constraints;
        dcm_CollectConstraints(members.GetAt(i), dcmkind::any, &constraints, true, false);
        for (int32_t k = 0; k < constraints.GetCount(); ++k)
            static_cast<EntData*>(constraints.GetAt(k))->Update();
    }
}

// The shift is in plane coordinates, and the caller resets the arrays first. The return value is
// the number of entries now in them.
int32_t dcm_CollectDragged(const EntUniqueList& members, const Pt3D& translation) {
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        EntData* e = members.GetAt(i);
        SolverNodeRec* r = dcm_NodeRecOf(e);
        if (e->Type() != ENT_DCM && r != nullptr)
            CollectMarked(e, r, translation.x, translation.y);
    }
    // Selected entities come after the marks on purpose. If a selected line has its last end
    // marked, the first pass has already entered that end with the shift and the other with zero,
    // and Add ignores the second request.
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        EntData* e = members.GetAt(i);
        SolverNodeRec* r = dcm_NodeRecOf(e);
        if (e->Type() != ENT_DCM && r != nullptr && e->Flags().IsSelected() != 0)
            CollectWhole(e, r, translation.x, translation.y);
    }
    return static_cast<int32_t>(Drag().nodes.size());
}

// Gives 1 when the sketch was solved and 0 when its plane is refused or the evaluation fails.
// After the plane check, success and failure both go through Finish.
int16_t dcm_Solve(EntData* sketch, const EntUniqueList& members) {
    if (PlaneIsDegenerate(sketch))
        return 0;
    int16_t result = 0;
    // The offset pairs are placed first, because dcm_BuildModel takes the geometry as it stands
    // when it is called.
    dcm_PrePlaceOffsets(members);
    Matrix3D toPlane;
    dcm_SketchToPlane(sketch, members, &toPlane);
    dcm_BuildModel(sketch, members);
    DcmSystem* system = dcm_GetSystem();
    if (system != nullptr && !Failed(system->evaluate())) {
        dcm_ReadBack(members);
        // A rebuilt arc no longer matches the model, so the model is built again from the new
        // geometry. The system is fetched anew each time, since a rebuild may replace it. There
        // are at most two refits, so arcs that keep flipping cannot hold the solve in a loop.
        if (dcm_RefitFillets(members) != 0) {
            dcm_BuildModel(sketch, members);
            dcm_GetSystem()->evaluate();
            dcm_ReadBack(members);
            if (dcm_RefitFillets(members) != 0) {
                dcm_GetSystem()->evaluate();
                dcm_ReadBack(members);
            }
        }
        // The equations take their solved values first: one that the solver
        // left out as contradicting colours its dimension over-defined.
        if (dcm_BuildHooks().afterSolve != nullptr)
            dcm_BuildHooks().afterSolve(sketch);
        // The colours come from the solver's status, so this has to run before Finish lets the
        // records and the system go.
        dcm_ColourByStatus(members);
        result = 1;
    }
    Finish(sketch, members);
    return result;
}

// Solves, reads back and colours like dcm_Solve, so the sketch is changed by the check. It does
// not pre-place offset pairs, and it gives 1 only when nothing was found.
int16_t dcm_SolveAndCheck(EntData* sketch, const EntUniqueList& members, DcmCheckFindings* findings) {
    DcmCheckFindings found;
    if (PlaneIsDegenerate(sketch)) {
        // Only the failed flag is set on this path; the other findings keep what the caller had in
        // them.
        if (findings != nullptr)
            findings->failed = true;
        return 0;
    }
    int16_t result = 1;
    Matrix3D toPlane;
    dcm_SketchToPlane(sketch, members, &toPlane);
    dcm_BuildModel(sketch, members);
    DcmSystem* system = dcm_GetSystem();
    if (system == nullptr || Failed(system->evaluate())) {
        result = 0;
        found.failed = true;
    } else {
        dcm_ReadBack(members);
        if (dcm_RefitFillets(members) != 0) {
            dcm_BuildModel(sketch, members);
            dcm_GetSystem()->evaluate();
            dcm_ReadBack(members);
            if (dcm_RefitFillets(members) != 0) {
                dcm_GetSystem()->evaluate();
                dcm_ReadBack(members);
            }
        }
        if (dcm_BuildHooks().afterSolve != nullptr)
            dcm_BuildHooks().afterSolve(sketch);
        for (int32_t i = 0; i < members.GetCount(); ++i) {
            EntData* e = members.GetAt(i);
            SolverNodeRec* r = dcm_NodeRecOf(e);
            if (r == nullptr || !r->gnode)
                continue;
            const solver2d::g_status s = dcm_GetSystem()->status(r->gnode);
            // Both states make the result 0, but they are reported apart: over-defined geometry
            // sets overDefined, inconsistent geometry sets failed.
            if (s == solver2d::g_status::over_defined)
                found.overDefined = true;
            if (s == solver2d::g_status::inconsistent)
                found.failed = true;
            // Zero from dcm_ColourDimensions counts as a failure, even when the status of the
            // geometry itself is good.
            if (dcm_ColourDimensions(e, false) == 0)
                found.failed = true;
        }
        // Constraints the solver left out as contradicting the others make the sketch fail as well.
        for (int32_t i = 0; i < members.GetCount(); ++i) {
            kelList constraints;
            dcm_CollectConstraints(members.GetAt(i), dcmkind::any, &constraints, true, false);
            for (int32_t k = 0; k < constraints.GetCount(); ++k) {
                auto* c = static_cast<EntData*>(constraints.GetAt(k));
                SolverNodeRec* r = dcm_NodeRecOf(c);
                if (r == nullptr)
                    continue;
                // Radius constraints have only an rnode and most others a dnode, so both are
                // asked. A constraint with neither cannot contradict.
                const bool contradicts =
                    (r->dnode && dcm_GetSystem()->status(r->dnode) == solver2d::d_status::inconsistent) ||
                    (r->rnode && dcm_GetSystem()->status(r->rnode) == solver2d::d_status::inconsistent);
                if (!contradicts)
                    continue;
                found.failed = true;
                // A constraint is met again from its other geometries, so the list is searched
                // before it is added and each one is reported once.
                if (std::find(found.contradicting.begin(), found.contradicting.end(), c) ==
                    found.contradicting.end())
                    found.contradicting.push_back(c);
            }
        }
    }
    // This also runs after a failed evaluation, as long as there is a system, so the sketch shows
    // the state it failed in.
    if (dcm_GetSystem() != nullptr)
        dcm_ColourByStatus(members);
    Finish(sketch, members);
    if (found.overDefined || found.failed)
        result = 0;
    if (findings != nullptr)
        *findings = found;
    return result;
}

// Carries out one step of a drag. On entry the vector is in sketch directions; after the transform
// it is overwritten with its plane version. A refused step differs from a failed one in that there
// was a model and the solver turned the movement down.
int16_t dcm_Drag(EntData* sketch, const EntUniqueList& members, Pt3D* vector) {
    if (sketch == nullptr || vector == nullptr || PlaneIsDegenerate(sketch)) {
        // An invalid call also ends a drag under way, so no model kept from an earlier step is
        // left behind.
        dcm_EndDrag();
        return DCM_DRAG_FAILED;
    }
    Drag().Reset();
    Matrix3D toPlane;
    dcm_SketchToPlane(sketch, members, &toPlane);
    // The length is taken first and multiplied back in afterwards, which relies on the transform
    // giving a unit direction. A vector (3, 4, 0) has length 5, becomes (0.6, 0.8, 0) in an
    // aligned plane, and is scaled back to (3, 4, 0).
    const double length = vector->Length();
    Pt3D carried = *vector;
    Pt3D_TransformDirections(1, &carried, toPlane);
    carried *= length;
    *vector = carried;
    // A step of a drag already under way re-reads the model of the step before.
    bool fresh = !dcm_ResumeDragModel(sketch, members);
    if (fresh)
        dcm_BuildModel(sketch, members);
    if (dcm_GetSystem() == nullptr) {
        Finish(sketch, members);
        return DCM_DRAG_FAILED;
    }
    // The read-back and the moved list both go by these marks, so marks from the step before would
    // bring in entities that did not move now.
    dcm_ClearMoved();
    int16_t result = DCM_DRAG_DONE;
    dcm_CollectDragged(members, carried);
    if (!DragOnce()) {
        result = DCM_DRAG_REFUSED;
    } else {
        dcm_ReadBack(members);
        if (dcm_RefitFillets(members) != 0) {
            // The collected entries hold nodes of the model before the rebuild, so the arrays are
            // emptied and filled again from the new records.
            dcm_BuildModel(sketch, members);
            fresh = true;
            Drag().Reset();
            dcm_CollectDragged(members, carried);
            if (!DragOnce())
                result = DCM_DRAG_REFUSED;
            else
                dcm_ReadBack(members);
        }
    }
    // The constraints of what moved follow it; the rest stay as they are.
    EntUniqueList moved;
    // The list is made while the records still exist, because the branch below may free them. It
    // holds entities only, so it can still be used after that.
    for (int32_t i = 0; i < members.GetCount(); ++i)
        if (SolverNodeRec* r = dcm_NodeRecOf(members.GetAt(i)); r != nullptr && r->MovedBySolver())
            moved.Add(members.GetAt(i));
    // A new model colours the whole sketch; a kept one only what moved, since
    // a drag changes no other status.
    if (result == DCM_DRAG_DONE)
        dcm_ColourByStatus(fresh ? members : moved);
    // The sketch goes back before the model is kept or dropped, so the geometry is in its own
    // place between two steps.
    dcm_PlaneToSketch(sketch, members);
    if (result == DCM_DRAG_DONE) {
        // Only a step that succeeded leaves its model for the next one. After a refusal everything
        // is freed, and the next step builds from the geometry again.
        dcm_KeepDragModel(sketch, members);
    } else {
        dcm_FreeNodeRecords(members);
        dcm_ReleaseSystem();
    }
    // The constraint objects come last, when the geometry they follow is back in the sketch.
    dcm_UpdateConstraintObjects(moved);
    refresh_Port().RedrawCurrentView();
    return result;
}
