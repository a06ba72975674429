// The solver nodes of constraints and driving dimensions (see dcm_nodes.h).
#include "modeling/constraints/dcm_nodes.h"

#include <cmath>

#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_system.h"
#include "modeling/constraints/solver_node.h"

namespace {

using solver2d::d_node;
using solver2d::g_node;

constexpr int32_t kCategoryCurve = 1;
constexpr int32_t kCategoryPoint = 8;
// Dimension angles are held in degrees, while the record of an angular dimension takes its value
// in radians.
constexpr double kDegreesToRadians = 0.017453292519943295;
// A child index that names no child.
constexpr int kNone = DCM_NO_CHILD;

// Null counts as not live, so callers can pass a geometry they have not tested yet.
bool IsLive(const EntData* e) {
    return e != nullptr && e->Flags().DeleteState() == ENT_LIVE;
}

// A point is turned away even if its category says curve, because callers go on to cast the entity
// to CurveClass and evaluate it.
bool IsCurve(const EntData* e) {
    return e != nullptr && e->Category() == kCategoryCurve && e->Type() != ENT_POINT;
}

// The sweep is compared by size only, in degrees, so a circle drawn the other way round, with a
// sweep of -360, also counts as full.
bool IsFullCircle(const EntData* e, double limit) {
    return e != nullptr && e->Type() == ENT_CIRCLE &&
           std::fabs(static_cast<const CircleClass*>(e)->GetSweepAngle()) > limit;
}

// The parents are numbered from 1 for each link type. Null comes back both for a null entity and
// when there is no n-th parent.
EntData* Parent(EntData* e, uint8_t type, int n) {
    EntData* out = nullptr;
    return e != nullptr && link_FindParent(e->LinkHead(), type, n, &out) ? out : nullptr;
}

// The system is dereferenced without a test, so the public functions below check dcm_GetSystem()
// before any path that leads here.
DcmSystem& Sys() {
    return *dcm_GetSystem();
}

// The record goes to dcm_OwnRecord at once and is owned there. Callers fill in the raw pointer and
// must not delete it.
SolverNodeRec* NewRecord(int16_t kind, EntData* entity = nullptr, double value = 0.0) {
    auto* r = dcm_OwnRecord(new SolverNodeRec(kind));
    r->entity = entity;
    r->value = value;
    return r;
}

// An entity without a record gives an empty handle, which tests false, so a caller can check the
// node without looking at the record first.
g_node NodeOf(EntData* e) {
    SolverNodeRec* r = dcm_NodeRecOf(e);
    return r != nullptr ? r->gnode : g_node();
}

g_node FirstChild(EntData* e) {
    SolverNodeRec* r = dcm_NodeRecOf(e);
    return r != nullptr ? r->ChildNode(0, e) : g_node();
}

// DCM_LAST_CHILD lets the end of a curve be asked for without knowing how many children its record
// has.
g_node LastChild(EntData* e) {
    SolverNodeRec* r = dcm_NodeRecOf(e);
    return r != nullptr ? r->ChildNode(DCM_LAST_CHILD, e) : g_node();
}

// The column of a point selector in the child tables below: selectors 0, 1,
// 2, -1, -3, -4; -1 for any other selector.
int SelectorColumn(int32_t selector) {
    // The order of this list is the column order of the children arrays in EllipseChild and
    // dcm_CircleChildIndex. A change here has to be made in every row of both tables.
    static const int32_t columns[6] = {0, 1, 2, DCM_SEL_START, DCM_SEL_END, DCM_SEL_CENTRE};
    for (int c = 0; c < 6; ++c)
        if (columns[c] == selector)
            return c;
    return -1;
}

// The child index of a point of a full ellipse by selector and construction subtype.
int EllipseChild(uint8_t subType, int32_t selector) {
    // Each row belongs to one construction subtype and each column to one selector. For subtype 4
    // the centre selector is column 5, which gives child 3; for subtype 1 the same column gives
    // child 2. A subtype without a row, or an unknown selector, gives kNone.
    struct Row {
        uint8_t subType;
        int children[6];
    };
    static const Row rows[] = {
        {1, {0, 1, kNone, kNone, kNone, 2}}, {2, {0, 1, 2, kNone, kNone, 0}},
        {4, {0, 1, 2, kNone, kNone, 3}},     {5, {kNone, kNone, kNone, 0, 1, 2}},
        {6, {0, 1, kNone, kNone, kNone, 0}},
    };
    const int column = SelectorColumn(selector);
    for (const Row& row : rows)
        if (row.subType == subType && column >= 0)
            return row.children[column];
    return kNone;
}

// kNone is filtered out here because it is a negative marker and must not reach ChildNode as an
// index.
g_node ChildAt(SolverNodeRec* r, EntData* e, int index) {
    return index == kNone || r == nullptr ? g_node() : r->ChildNode(index, e);
}

// The parameter node of one side of a constraint on a spline or parametric curve.
void ParameterNode(SolverNodeRec* record, EntData* geometry, int side, int32_t selector, double t) {
    if (geometry == nullptr || !record->dnode)
        return;
    const int32_t type = geometry->Type();
    if (type != ENT_CONIC && type != ENT_ACURVE && type != ENT_BSPL)
        return;
    SolverNodeRec* g = dcm_NodeRecOf(geometry);
    if (g == nullptr || !g->gnode)
        return;
    const double a = g->help1, b = g->help2;
    // Maps t from 0..1 onto the parameter range held in the geometry's help1 and help2. With a
    // range of 2 to 6, t = 0.25 gives 3. Values below 0.001 or above 0.999 snap to the exact end,
    // so a rounded t still lands on the end of the curve.
    const double mapped = t < 0.001 ? a : t > 0.999 ? b : a + t * (b - a);
    (side == 1 ? record->help1 : record->help2) = mapped;
    // The mapped value has to be in the record before this call, as parameter_node is given only
    // the record and the nodes. A free selector leaves the parameter for the solver to move; any
    // other one pins it.
    solver2d::p_node p = Sys().parameter_node(record, g->gnode, record->dnode);
    if (p && selector != DCM_SEL_FREE)
        Sys().fix(p);
}

double DimensionValue(EntData* dimension) {
    auto* d = dynamic_cast<DimenClass*>(dimension);
    return d != nullptr ? d->GetDrivingValue(nullptr, true) : 0.0;
}

uint8_t DimensionLetter(EntData* dimension) {
    return dimension != nullptr ? dimension->IsSubType() : 0;
}

// A dimension without the typed-value flag only measures. Callers leave it out of the model, so it
// cannot hold the geometry in place.
bool IsDriving(EntData* dimension) {
    auto* d = dynamic_cast<DimenClass*>(dimension);
    return d != nullptr && (d->Style.DimFlags & DIMFLAG_TYPED_VALUE) != 0;
}

// The direction is given in the sketch plane. A missing axis gives a zero vector, which is no
// usable direction, so callers check that the axes exist.
Pt3D AxisDirection(int which) {
    EntData* axis = dcm_SketchAxis(which);
    if (axis == nullptr || axis->NumDefPts() < 2)
        return Pt3D();
    return dcm_DirectionToPlane(axis->RefPts(1) - axis->RefPts(0));
}

// Handles a line with a full circle in either order first, then a point or a line as the first
// geometry. The caller has already made sure that both geometries have nodes.
void AddMidpointRelation(DCMClass* c, SolverNodeRec* record, EntData* e1, EntData* e2) {
    const bool lineCircle = (e1->Type() == ENT_LINE && IsFullCircle(e2, 359.99)) ||
                            (e2->Type() == ENT_LINE && IsFullCircle(e1, 359.99));
    if (lineCircle) {
        EntData* line = e1->Type() == ENT_LINE ? e1 : e2;
        EntData* circle = line == e1 ? e2 : e1;
        // The middle of a line has no node of its own, so a help point is made there. Three
        // relations then hold it: it lies on the line, it is the midpoint of the two ends, and it
        // is tied to the circle. Without the first two it could drift away from the middle.
        SolverNodeRec* help = NewRecord(ENT_POINT);
        static_cast<CurveClass*>(line)->Evaluate(1, 0.5, &help->point, nullptr);
        // Evaluate gives world coordinates and the solver works in the sketch plane, so the point
        // is converted before its node is made.
        help->point = dcm_ToPlane(help->point);
        help->gnode = Sys().add_g(help);
        SolverNodeRec* on = NewRecord(DCM_REC_ON_CURVE_TIE, line, 0.5);
        on->dnode = Sys().add_d(on, help->gnode, NodeOf(line));
        record->dnode = Sys().add_d(record, FirstChild(line), LastChild(line), help->gnode);
        SolverNodeRec* centre = NewRecord(DCM_REC_CENTRE_TIE, circle);
        centre->dnode = Sys().add_d(centre, help->gnode, NodeOf(circle));
        return;
    }
    SolverNodeRec* coincidence = NewRecord(DCM_REC_ON_CURVE_TIE, c);
    // The point is bound twice: as the midpoint between the ends of e2, and as lying on e2 itself.
    if (e1->Type() == ENT_POINT) {
        record->dnode = Sys().add_d(record, FirstChild(e2), LastChild(e2), NodeOf(e1));
        coincidence->dnode = Sys().add_d(coincidence, NodeOf(e1), NodeOf(e2));
    } else if (e1->Type() == ENT_LINE) {
        // The help parameter tells which end of the first line sits at the middle of e2: 0.5 and
        // above picks the last child, anything below picks the first.
        const g_node end = c->HelpParam1 >= 0.5 ? LastChild(e1) : FirstChild(e1);
        record->dnode = Sys().add_d(record, FirstChild(e2), LastChild(e2), end);
        coincidence->dnode = Sys().add_d(coincidence, NodeOf(e2), end);
    }
}

}  // namespace

// Selectors 0, 1 and 2 follow the definition points, while start, end and centre go by role, so
// the two can differ. For subtype 9, selector 1 and the start both give child 0, and the centre
// gives child 1. Rows with fewer than four subtypes repeat one to fill the array.
int dcm_CircleChildIndex(uint8_t subType, int32_t selector) {
    struct Row {
        uint8_t subTypes[4];
        int children[6];
    };
    static const Row rows[] = {
        {{2, 2, 2, 2}, {0, 1, kNone, 1, 0, 0}}, {{3, 4, 8, 10}, {0, 1, 3, 0, 3, 2}},
        {{5, 5, 5, 5}, {0, 2, kNone, 0, 2, 1}}, {{6, 9, 6, 9}, {kNone, 0, 2, 0, 2, 1}},
        {{7, 7, 7, 7}, {0, 2, kNone, 0, 0, 1}},
    };
    const int column = SelectorColumn(selector);
    for (const Row& row : rows)
        for (uint8_t sub : row.subTypes)
            if (sub == subType && column >= 0)
                return row.children[column];
    return DCM_NO_CHILD;
}

// With x = 30 the results are 30 when no flag is set, 150 when just one of 0x4000 and 0x2000 is
// set, 330 when 0x1000 is set and the other two agree, and 210 when 0x1000 is set and they differ.
double dcm_DimensionAngle(double x, uint32_t flags) {
    const bool a = (flags & 0x4000u) != 0;
    const bool b = (flags & 0x2000u) != 0;
    if ((flags & 0x1000u) != 0)
        return a == b ? 360.0 - x : x + 180.0;
    return a != b ? 180.0 - x : x;
}

// The key comes from EdgeIds, which counts from 0 while which counts from 1. Another value of
// which, or an entity that is no dimension, looks the edge up with key 0. onSolid is cleared
// first, so it is valid on every return, and it is set even when the lookup then finds no edge.
EntData* dcm_ResolveDimensionGeometry(EntData* dimension, EntData* geometry, int which, bool* onSolid) {
    if (onSolid != nullptr)
        *onSolid = false;
    if (geometry == nullptr)
        return nullptr;
    if (geometry->Category() == kCategoryCurve || geometry->Category() == kCategoryPoint ||
        geometry->Type() == ENT_SURF)
        return geometry;
    if (geometry->Type() != ENT_SOLID)
        return nullptr;
    auto* d = dynamic_cast<DimenClass*>(dimension);
    const int32_t key =
        d != nullptr && (which == 1 || which == 2) ? d->EdgeIds[static_cast<size_t>(which - 1)] : 0;
    if (onSolid != nullptr)
        *onSolid = true;
    return dcm_ResolveGeometry(geometry, key);
}

g_node dcm_PointNode(EntData* geometry, int32_t edgeId, int32_t selector, double t, Pt3D* out) {
    // The scratch point lets the branches below write through out without testing it each time.
    Pt3D scratch;
    if (out == nullptr)
        out = &scratch;
    EntData* g = geometry;
    // A solid has no node of its own here, so the edge curve named by edgeId takes its place. What
    // is neither solid, curve, point nor surface becomes null and gives an empty node.
    if (g != nullptr && g->Type() == ENT_SOLID)
        g = dcm_ResolveGeometry(g, edgeId);
    else if (g != nullptr && g->Category() != kCategoryCurve && g->Category() != kCategoryPoint &&
             g->Type() != ENT_SURF)
        g = nullptr;
    if (g == nullptr || dcm_GetSystem() == nullptr)
        return g_node();
    SolverNodeRec* r = dcm_NodeRecOf(g);
    g_node found;
    if (g->Type() == ENT_CIRCLE) {
        found = selector == DCM_SEL_FREE ? NodeOf(g)
                                         : ChildAt(r, g, dcm_CircleChildIndex(g->IsSubType(), selector));
    } else if (g->Type() == ENT_ELLIPSE) {
        found = selector == DCM_SEL_FREE ? NodeOf(g) : ChildAt(r, g, EllipseChild(g->IsSubType(), selector));
    } else if (g->Type() == ENT_POINT) {
        found = r != nullptr && !r->children.empty() ? r->ChildNode(0, g) : NodeOf(g);
    } else if (g->Type() == ENT_SURF) {
        // A surface stands for the sketch origin side: its node is the first child of the first
        // sketch axis.
        found = FirstChild(dcm_SketchAxis(1));
        return found;
    } else if (r != nullptr) {
        if (selector == DCM_SEL_START) {
            found = r->ChildNode(0, g);
        } else if (selector == DCM_SEL_MIDDLE) {
            // No node is looked up for the middle. Setting t to 0.5 and leaving found empty sends
            // the call on to the help point below.
            t = 0.5;
        } else if (selector == DCM_SEL_END) {
            found = r->ChildNode(DCM_LAST_CHILD, g);
            // ChildPoint gives plane coordinates, and callers of this function expect the point in
            // the world.
            if (r->ChildPoint(DCM_LAST_CHILD, out) != 0)
                *out = dcm_ToWorld(*out);
        } else if (selector >= 0 && selector < g->NumDefPts()) {
            // A definition point without a child of its own leaves found empty, so it also ends up
            // as a help point at t.
            if (selector < static_cast<int32_t>(r->children.size()))
                found = r->ChildNode(selector, g);
        } else if (selector == DCM_SEL_FREE) {
            // A free selector binds the whole curve, so the solver may slide the contact along it.
            // The point at t is only reported through out.
            found = r->gnode;
            static_cast<CurveClass*>(g)->Evaluate(1, t, out, nullptr);
        }
    }
    // A help point can be made only on a real curve that already has a node. In every other case
    // the result goes back as it is, possibly empty.
    if (found || r == nullptr || !r->gnode || !IsCurve(g))
        return found;
    // No point of the curve stands there yet: a help point on the curve at t.
    static_cast<CurveClass*>(g)->Evaluate(1, t, out, nullptr);
    SolverNodeRec* coincidence = NewRecord(DCM_REC_ON_CURVE_TIE, g, t);
    SolverNodeRec* help = NewRecord(ENT_POINT);
    help->point = dcm_ToPlane(*out);
    help->gnode = Sys().add_g(help);
    // Lying on the line would still let the point slide, so at the middle a midpoint relation
    // between the two ends is added. At t = 0.25, say, only the coincidence is made.
    if (g->Type() == ENT_LINE && t > 0.49999 && t < 0.500001) {
        coincidence->dnode = Sys().add_d(coincidence, r->gnode, help->gnode);
        SolverNodeRec* middle = NewRecord(dcmkind::midpoint, g);
        middle->dnode = Sys().add_d(middle, r->ChildNode(0, g), r->ChildNode(DCM_LAST_CHILD, g), help->gnode);
    } else {
        coincidence->dnode = Sys().add_d(coincidence, help->gnode, r->gnode);
    }
    return help->gnode;
}

// Runs in three steps: find the two nodes to measure between, set the direction of measurement,
// then add the distance. A dimension that is deleted or only measures returns before the record is
// touched.
void dcm_AddDimensionNodes(EntData* constraint) {
    DCMClass* c = dcm_Of(constraint);
    if (c == nullptr || dcm_GetSystem() == nullptr)
        return;
    EntData* geometry = c->Geometry(1);
    EntData* dimension = c->Geometry(2);
    if (geometry == nullptr || dimension == nullptr || !IsLive(dimension) || !IsDriving(dimension))
        return;
    SolverNodeRec* record = dcm_GetNodeRec(constraint);
    if (record == nullptr)
        return;
    auto* dim = static_cast<DimenClass*>(dimension);
    const uint8_t letter = DimensionLetter(dimension);
    record->letter = letter;
    g_node n1, n2;
    EntData* t1 = Parent(dimension, LINK_DIM_TEXT, 1);
    EntData* t2 = Parent(dimension, LINK_DIM_TEXT, 2);
    // Two parents mean a distance between two geometries. Otherwise the dimension measures one
    // geometry between its own first and last child.
    if (t1 != nullptr && t2 != nullptr) {
        EntData* g1 = dcm_ResolveDimensionGeometry(dimension, t1, 1, nullptr);
        EntData* g2 = dcm_ResolveDimensionGeometry(dimension, t2, 2, nullptr);
        if (g1 == nullptr || g2 == nullptr)
            return;
        EntData* sides[2] = {g1, g2};
        g_node* nodes[2] = {&n1, &n2};
        for (int s = 0; s < 2; ++s) {
            const int32_t selector = dim->CurveIndex[static_cast<size_t>(s)];
            const int32_t key = dim->EdgeIds[static_cast<size_t>(s)];
            // A linear dimension binds whole geometries unless the selector names a point. A
            // distance between two lines is therefore measured between the line nodes, not between
            // places on them.
            if (letter == DIM_KIND_LINEAR) {
                if (selector == DCM_SEL_CENTRE && sides[s]->Type() == ENT_CIRCLE)
                    *nodes[s] = ChildAt(dcm_NodeRecOf(sides[s]), sides[s],
                                        dcm_CircleChildIndex(sides[s]->IsSubType(), DCM_SEL_CENTRE));
                else if (selector == DCM_SEL_START || selector == DCM_SEL_MIDDLE || selector == DCM_SEL_END)
                    *nodes[s] = dcm_PointNode(sides[s], key, selector, 0.0, nullptr);
                else
                    *nodes[s] = NodeOf(sides[s]);
            } else {
                *nodes[s] = dcm_PointNode(sides[s], key, selector, 0.0, nullptr);
            }
        }
    } else {
        n1 = FirstChild(geometry);
        n2 = LastChild(geometry);
    }
    // The solver measures along this direction. Horizontal and vertical take it from the
    // dimension's own plane and the parallel kind from its first two definition points; a zero
    // vector means that no direction is set.
    if (letter == DIM_KIND_HORIZONTAL)
        record->point = dcm_DirectionToPlane(dim->Style.PlaneX);
    else if (letter == DIM_KIND_VERTICAL)
        record->point = dcm_DirectionToPlane(dim->Style.PlaneY);
    else if (letter == DIM_KIND_PARALLEL && dim->NumDefPts() >= 2)
        record->point = dcm_DirectionToPlane(dim->RefPts(1) - dim->RefPts(0));
    else
        record->point = Pt3D();
    if (!n1 || !n2)
        return;
    record->value = DimensionValue(dimension);
    record->entity = dimension;
    record->dnode = Sys().add_d(record, n1, n2);
}

void dcm_AddConstraintNodes(EntData* constraint) {
    DCMClass* c = dcm_Of(constraint);
    // A constraint can be reached from each of its geometries, so one that is already built is
    // passed over; adding it again would give the solver the same relation twice.
    if (c == nullptr || dcm_IsBuilt(constraint) || dcm_GetSystem() == nullptr)
        return;
    const int16_t kind = c->Kind();
    EntData* p1 = c->Geometry(1);
    EntData* p2 = c->Geometry(2);
    // Only fixed, horizontal and vertical constraints work on one geometry. For the rest p2 is set
    // from here on.
    if (p1 == nullptr ||
        (p2 == nullptr && kind != dcmkind::fixed && kind != dcmkind::horizontal && kind != dcmkind::vertical))
        return;
    SolverNodeRec* record = dcm_GetNodeRec(constraint);
    if (record == nullptr)
        return;
    record->kind = kind;
    record->entity = constraint;
    // The geometries through the edge lookup, both live, both with nodes.
    const auto resolved = [&](EntData** e1, EntData** e2) {
        if (!IsLive(p1) || !IsLive(p2))
            return false;
        *e1 = dcm_ResolveGeometry(p1, c->EdgeIds[0]);
        *e2 = dcm_ResolveGeometry(p2, c->EdgeIds[1]);
        return *e1 != nullptr && *e2 != nullptr && NodeOf(*e1) && NodeOf(*e2);
    };
    EntData* e1 = nullptr;
    EntData* e2 = nullptr;
    switch (kind) {
        case dcmkind::midpoint:
            if (!resolved(&e1, &e2))
                return;
            AddMidpointRelation(c, record, e1, e2);
            break;
        case dcmkind::tangent:
        case dcmkind::parallel:
        case dcmkind::perpendicular:
        case dcmkind::concentric:
        case dcmkind::normal: {
            // A constraint of a geometry with itself gives the solver nothing to solve and is left
            // out.
            if (p1 == p2 || !resolved(&e1, &e2))
                return;
            // The solver is told perpendicular when a normal joins two lines or ends on an
            // ENT_ACURVE or ENT_BSPL. The constraint entity keeps its own kind; only the record
            // changes.
            if (kind == dcmkind::normal && ((e1->Type() == ENT_LINE && e2->Type() == ENT_LINE) ||
                                            e2->Type() == ENT_ACURVE || e2->Type() == ENT_BSPL))
                record->kind = dcmkind::perpendicular;
            // These are the plain 0..1 parameters. ParameterNode replaces them with the mapped
            // values for the curve types it handles, so it must come after them and after add_d.
            record->help1 = c->HelpParam1;
            record->help2 = c->HelpParam2;
            record->dnode = Sys().add_d(record, NodeOf(e1), NodeOf(e2));
            ParameterNode(record, e1, 1, c->PointSelectors[0], c->HelpParam1);
            ParameterNode(record, e2, 2, c->PointSelectors[1], c->HelpParam2);
            break;
        }
        case dcmkind::fixed: {
            if (!IsLive(p1))
                return;
            SolverNodeRec* g = dcm_NodeRecOf(p1);
            if (g == nullptr || !g->gnode)
                return;
            // Value tells how much is fixed: -1 is the whole geometry, 0 the first end of a line
            // and 1 its last end.
            const int n = static_cast<int>(c->Value);
            if (n == -1) {
                Sys().fix(g->gnode);
                // The ends of a line are nodes of their own, so fixing the line node alone would
                // still let them move along it.
                if (p1->Type() == ENT_LINE) {
                    if (g_node a = g->ChildNode(0, p1))
                        Sys().fix(a);
                    if (g_node b = g->ChildNode(DCM_LAST_CHILD, p1))
                        Sys().fix(b);
                }
            } else if (p1->Type() == ENT_LINE && (n == 0 || n == 1)) {
                if (g_node a = g->ChildNode(n == 0 ? 0 : DCM_LAST_CHILD, p1))
                    Sys().fix(a);
            }
            break;
        }
        case dcmkind::coincident:
        case dcmkind::horizontalPoints:
        case dcmkind::verticalPoints: {
            if (!IsLive(p1) || !IsLive(p2))
                return;
            e1 = dcm_ResolveGeometry(p1, c->EdgeIds[0]);
            e2 = dcm_ResolveGeometry(p2, c->EdgeIds[1]);
            if (e1 == nullptr || e2 == nullptr)
                return;
            if (kind == dcmkind::coincident) {
                const bool point1 = e1->Type() == ENT_POINT, point2 = e2->Type() == ENT_POINT;
                const auto inside = [](double t) { return t != 0.0 && t != 1.0; };
                // A point can be bound straight to the other geometry only when its help parameter
                // is not exactly 0 or 1. Those two values mean an end, and the constraint then
                // goes through the point nodes below.
                if ((point1 || point2) && (!point1 || inside(c->HelpParam1)) &&
                    (!point2 || inside(c->HelpParam2)) && NodeOf(e1) && NodeOf(e2)) {
                    record->dnode = Sys().add_d(record, NodeOf(e1), NodeOf(e2));
                    break;
                }
            }
            Pt3D at1, at2;
            // The unresolved geometry is passed with its edge key because dcm_PointNode does the
            // lookup itself.
            const g_node a = dcm_PointNode(p1, c->EdgeIds[0], c->PointSelectors[0], c->HelpParam1, &at1);
            const g_node b = dcm_PointNode(p2, c->EdgeIds[1], c->PointSelectors[1], c->HelpParam2, &at2);
            if (!a || !b)
                return;
            if (kind == dcmkind::coincident) {
                record->help1 = c->HelpParam1;
                record->help2 = c->HelpParam2;
                record->dnode = Sys().add_d(record, a, b);
                ParameterNode(record, e1, 1, c->PointSelectors[0], c->HelpParam1);
                ParameterNode(record, e2, 2, c->PointSelectors[1], c->HelpParam2);
            } else {
                // Without both axes AxisDirection would give a zero vector and the distance would
                // have no direction.
                if (dcm_SketchAxis(1) == nullptr || dcm_SketchAxis(2) == nullptr)
                    return;
                // Two points lined up horizontally share their height: no
                // distance between them measured along the second axis (the
                // vertical pair: along the first axis, so they share x).
                record->kind = dcmkind::linearDimension;
                record->letter = kind == dcmkind::horizontalPoints ? 'N' : 'M';
                record->point = AxisDirection(kind == dcmkind::horizontalPoints ? 2 : 1);
                record->value = 0.0;
                record->dnode = Sys().add_d(record, a, b);
            }
            break;
        }
        case dcmkind::offset: {
            if (p1 == p2 || !resolved(&e1, &e2))
                return;
            // The offset value lives in a separate record, so the relation between the two
            // geometries and their distance are two relations for the solver.
            SolverNodeRec* distance = NewRecord(dcmkind::linearDimension, constraint, c->Value);
            if (e1->Type() == ENT_LINE) {
                record->dnode = Sys().add_d(record, NodeOf(e1), NodeOf(e2));
                distance->dnode = Sys().add_d(distance, NodeOf(e1), NodeOf(e2));
            } else if (e1->Type() == ENT_CIRCLE) {
                // For circles the help records carry everything: the pair shares a centre and
                // keeps the distance, and the constraint's own record gets no node.
                SolverNodeRec* centre = NewRecord(dcmkind::concentric, constraint);
                centre->dnode = Sys().add_d(centre, NodeOf(e1), NodeOf(e2));
                distance->dnode = Sys().add_d(distance, NodeOf(e1), NodeOf(e2));
            } else if (e1->Type() == ENT_BSPL) {
                Sys().add_offset_g(distance, NodeOf(e1));
            }
            break;
        }
        case dcmkind::linearDimension:
            dcm_AddDimensionNodes(constraint);
            break;
        case dcmkind::angularDimension: {
            EntData* d = c->Geometry(3);
            // A reference dimension keeps its constraint but drives nothing.
            if (p1 == p2 || !IsLive(d) || d->Type() != ENT_DIMENSION ||
                DimensionLetter(d) != DIM_KIND_ANGULAR || !IsDriving(d))
                return;
            e1 = dcm_ResolveDimensionGeometry(d, p1, 1, nullptr);
            e2 = dcm_ResolveDimensionGeometry(d, p2, 2, nullptr);
            if (e1 == nullptr || e2 == nullptr || !NodeOf(e1) || !NodeOf(e2))
                return;
            record->letter = DimensionLetter(d);
            // The quadrant is applied in degrees, before the conversion. A value of 60 with only
            // flag 0x4000 becomes 120 degrees, which is 2.0944 radians.
            record->value =
                dcm_DimensionAngle(DimensionValue(d), static_cast<DimenClass*>(d)->Style.DimFlags) *
                kDegreesToRadians;
            record->dnode = Sys().add_d(record, NodeOf(e1), NodeOf(e2));
            break;
        }
        case dcmkind::radiusDimension:
        case dcmkind::ellipseXRadius:
        case dcmkind::ellipseYRadius: {
            // A reference dimension keeps its constraint but drives nothing.
            if (!IsLive(p1) || !IsLive(p2) || (p1->Type() != ENT_CIRCLE && p1->Type() != ENT_ELLIPSE) ||
                !NodeOf(p1) || !IsDriving(p2))
                return;
            record->letter = DimensionLetter(p2);
            record->value = DimensionValue(p2);
            // A radius goes into rnode and not into dnode, so code that asks for the status of a
            // constraint has to look at both.
            record->rnode = Sys().add_r(record, NodeOf(p1));
            break;
        }
        case dcmkind::horizontal:
        case dcmkind::vertical: {
            if (!IsLive(p1) || p1->Type() != ENT_LINE || !NodeOf(p1))
                return;
            // A horizontal line is related to the first sketch axis and a vertical one to the
            // second, so both follow the axes of the sketch and not those of the world.
            const g_node axis = NodeOf(dcm_SketchAxis(kind == dcmkind::horizontal ? 1 : 2));
            if (!axis)
                return;
            record->dnode = kind == dcmkind::horizontal ? Sys().add_d(record, NodeOf(p1), axis)
                                                        : Sys().add_d(record, axis, NodeOf(p1));
            break;
        }
        case dcmkind::symmetric: {
            EntData* p3 = c->Geometry(3);
            if (p2 == nullptr || p3 == nullptr || !IsLive(p1) || !IsLive(p2) || !IsLive(p3))
                return;
            // The first geometry is the mirror line; the second and third are the pair. Only p1
            // and p3 use the stored edge keys, while p2 is looked up with key 0.
            e1 = dcm_ResolveGeometry(p1, c->EdgeIds[0]);
            e2 = dcm_ResolveGeometry(p2, 0);
            EntData* e3 = dcm_ResolveGeometry(p3, c->EdgeIds[1]);
            if (!IsCurve(e1) || !IsCurve(e2) || !IsCurve(e3) || !NodeOf(e1) || !NodeOf(e2) || !NodeOf(e3))
                return;
            record->dnode = Sys().add_d(record, NodeOf(e3), NodeOf(e2), NodeOf(e1));
            SolverNodeRec* r2 = dcm_NodeRecOf(e2);
            SolverNodeRec* r3 = dcm_NodeRecOf(e3);
            // Mirroring the curves does not mirror their ends, so the children are paired one by
            // one. This works only when both have the same subtype and count, because child i then
            // means the same point on both sides.
            if (e3->IsSubType() == e2->IsSubType() && r2->children.size() == r3->children.size())
                for (size_t i = 0; i < r2->children.size(); ++i) {
                    SolverNodeRec* pair = NewRecord(dcmkind::symmetric, constraint);
                    pair->dnode =
                        Sys().add_d(pair, r2->children[i]->gnode, r3->children[i]->gnode, NodeOf(e1));
                }
            break;
        }
        case dcmkind::equalLength:
            if (p1 == p2 || !resolved(&e1, &e2))
                return;
            // Length is given as the distance between the ends of each geometry, so four end nodes
            // go in, two for each side.
            record->dnode = Sys().add_d(record, FirstChild(e1), LastChild(e1), FirstChild(e2), LastChild(e2));
            break;
        case dcmkind::colinear: {
            if (p1 == p2 || !resolved(&e1, &e2))
                return;
            record->value = 0.0;
            record->dnode = Sys().add_d(record, NodeOf(e1), NodeOf(e2));
            // The zero distance goes with the relation above and keeps the two lines on each other
            // rather than merely side by side.
            SolverNodeRec* distance = NewRecord(dcmkind::linearDimension, constraint, 0.0);
            distance->dnode = Sys().add_d(distance, NodeOf(e1), NodeOf(e2));
            break;
        }
        case dcmkind::equalRadius:
            if (p1 == p2 || !IsLive(p1) || !IsLive(p2) || !NodeOf(p1) || !NodeOf(p2))
                return;
            record->dnode = Sys().add_d(record, NodeOf(p1), NodeOf(p2));
            break;
        default:
            break;
    }
    // Only the cases that break arrive here. An early return leaves the mark unset, so a later
    // call can try the constraint again.
    dcm_SetBuilt(constraint);
}
