// The solver's callbacks (see dcm_callbacks.h).
//
// Geometry is exchanged in the solver's plane: the x and y of the program's
// coordinates mapped into the sketch's plane (dcm_ToPlane); z is neither sent
// nor changed.
#include "modeling/constraints/dcm_callbacks.h"
#include "modeling/constraints/dcm_equations.h"

#include <limits>

#include "modeling/acis/curves/edge_eval.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_system.h"
#include "modeling/constraints/solver_node.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/beep_port.h"

namespace {

using solver2d::dimension_type;
using solver2d::geometry_type;

// The cast checks nothing, so a pointer of another type would be read as a record without notice.
// Variable and equation pointers must not come through here: they are equation records.
SolverNodeRec* Rec(void* p) {
    return static_cast<SolverNodeRec*>(p);
}

void Put(double out[2], const Pt3D& p) {
    out[0] = p.x;
    out[1] = p.y;
}

// Null when the record is missing, has no entity, or its entity is of another type. On null the
// circle and ellipse callbacks leave a point output as it was, answer 0.0 for a radius, and set
// nothing.
template <class T>
T* EntityAs(void* g, int32_t type) {
    SolverNodeRec* r = Rec(g);
    return r != nullptr && r->entity != nullptr && r->entity->Type() == type ? static_cast<T*>(r->entity)
                                                                             : nullptr;
}

// The answer comes from the record's own kind, not the entity's type, so a record without an
// entity, such as a help point, still gets one. A null record silently counts as a point; an
// unlisted kind beeps first.
int GeometryType(void* g) {
    SolverNodeRec* r = Rec(g);
    if (r == nullptr)
        return static_cast<int>(geometry_type::point);
    switch (r->kind) {
        case ENT_POINT:
            return static_cast<int>(geometry_type::point);
        case ENT_LINE:
            return static_cast<int>(geometry_type::line);
        case ENT_CIRCLE:
            return static_cast<int>(geometry_type::circle);
        case ENT_ELLIPSE:
            return static_cast<int>(geometry_type::ellipse);
        case ENT_CONIC:
        case DCM_REC_CONTROL_SPLINE:
            return static_cast<int>(geometry_type::parametric);
        case ENT_ACURVE:
        case DCM_REC_SPLINE:
            return static_cast<int>(geometry_type::spline);
        default:
            beep_Port().win_Beep();
            return static_cast<int>(geometry_type::point);
    }
}

// Serves as both the point position and the point on a line. The record's point is already in
// plane coordinates, so unlike the circle and ellipse centres it is not mapped through
// dcm_ToPlane.
void PointPosition(double out[2], void* g) {
    if (SolverNodeRec* r = Rec(g))
        Put(out, r->point);
}

void LineDirection(double out[2], void* g) {
    if (SolverNodeRec* r = Rec(g))
        Put(out, r->direction);
}

void CircleCentre(double out[2], void* g) {
    if (auto* c = EntityAs<CircleClass>(g, ENT_CIRCLE))
        Put(out, dcm_ToPlane(c->GetCenter()));
}

double CircleRadius(void* g) {
    auto* c = EntityAs<CircleClass>(g, ENT_CIRCLE);
    return c != nullptr ? c->GetRadius() : 0.0;
}

void EllipseCentre(double out[2], void* g) {
    if (auto* e = EntityAs<EllipseClass>(g, ENT_ELLIPSE))
        Put(out, dcm_ToPlane(e->GetCenter()));
}

// The axis is a direction, so it takes the direction mapping where a centre takes the point
// mapping. The X axis goes with the X radius, reported as major, and the Y radius is reported as
// minor; the three answers must stay paired.
void EllipseAxis(double out[2], void* g) {
    if (auto* e = EntityAs<EllipseClass>(g, ENT_ELLIPSE))
        Put(out, dcm_DirectionToPlane(e->GetXAxis()));
}

double EllipseMajor(void* g) {
    auto* e = EntityAs<EllipseClass>(g, ENT_ELLIPSE);
    return e != nullptr ? e->GetXRadius() : 0.0;
}

double EllipseMinor(void* g) {
    auto* e = EntityAs<EllipseClass>(g, ENT_ELLIPSE);
    return e != nullptr ? e->GetYRadius() : 0.0;
}

// A null record gives kind 0, which no case lists, so it ends in the default: a beep and the
// distance type.
int DimensionType(void* d) {
    SolverNodeRec* r = Rec(d);
    const int16_t kind = r != nullptr ? r->kind : 0;
    switch (kind) {
        case 24:
            return static_cast<int>(dimension_type::distance);
        case 25:
            return static_cast<int>(dimension_type::angle);
        case 27:
            return static_cast<int>(dimension_type::concentric);
        case 26:
            return static_cast<int>(dimension_type::radius);
        case 21:
        case 23:
        case 28:
        case 29:
        case 32:
        case 42:
        case 43:
            return static_cast<int>(dimension_type::parallel);
        case 38:
            return static_cast<int>(dimension_type::major_radius);
        case 39:
            return static_cast<int>(dimension_type::minor_radius);
        case 11:
            return static_cast<int>(dimension_type::midpoint);
        case 18:
            return static_cast<int>(dimension_type::tangent);
        case 20:
            return static_cast<int>(dimension_type::coincident);
        case 22:
            return static_cast<int>(dimension_type::perpendicular);
        case 30:
            return static_cast<int>(dimension_type::symmetric);
        case 31:
            return static_cast<int>(dimension_type::equal_length);
        case 33:
            return static_cast<int>(dimension_type::equal_radius);
        case 41:
            return static_cast<int>(dimension_type::control_point);
        case 34:
            return static_cast<int>(dimension_type::normal);
        default:
            beep_Port().win_Beep();
            return static_cast<int>(dimension_type::distance);
    }
}

double DimensionValue(void* d) {
    SolverNodeRec* r = Rec(d);
    return r != nullptr ? r->value : 0.0;
}

int Zero3(double, double, void*) {
    return 0;
}

void Nothing1(void*) {}

// Only records with the letter 'M' or 'N' have a direction, and it is kept in the record's point
// field. The result says whether out was filled; on 0 it is untouched.
int MeasureDirection(void* d, double out[2]) {
    SolverNodeRec* r = Rec(d);
    if (r == nullptr || (r->letter != 'M' && r->letter != 'N'))
        return 0;
    Put(out, r->point);
    return 1;
}

int Zero1(void*) {
    return 0;
}

// m holds rows of three: x' = m[0]x + m[1]y + m[2] and y' = m[3]x + m[4]y + m[5]; m[6] to m[8] are
// not read. Matrix3D takes the indices the other way round, with the shift in row 3. With m = {1,
// 0, 5, 0, 1, -2, ...} the shift lands in t.m[3][0] = 5 and t.m[3][1] = -2, and the point (1, 1)
// goes to (6, -1).
void Transform(const double m[9], void* g) {
    SolverNodeRec* r = Rec(g);
    if (r == nullptr)
        return;
    Matrix3D t;
    t.m[0][0] = m[0];
    t.m[1][0] = m[1];
    t.m[3][0] = m[2];
    t.m[0][1] = m[3];
    t.m[1][1] = m[4];
    t.m[3][1] = m[5];
    t.m[2][2] = 1.0;
    t.SetType(MATRIX3D_GENERAL);
    dcm_NoteMoved(r);
    if (r->entity != nullptr) {
        // The entity stays in the world: it takes the plane's move as the world's.
        r->entity->Transform(2, dcm_PlaneMoveToWorld(t));
        // The record is kept in plane coordinates, so it gets t itself, while the entity above got
        // the world form of the same move. Swapping the two would part the record from its entity
        // wherever the sketch's plane is not the world's.
        r->FollowEntity(t);
    } else {
        // Without an entity the record's point is what holds the position, and it is in the plane
        // already.
        Matrix3D_TransformPoint(&r->point, r->point, t);
    }
}

void SetCircleRadius(double radius, void* g) {
    if (auto* c = EntityAs<CircleClass>(g, ENT_CIRCLE)) {
        dcm_NoteMoved(Rec(g));
        c->SetRadius(radius);
        c->Update();
    }
}

void SetMajorRadius(double radius, void* g) {
    if (auto* e = EntityAs<EllipseClass>(g, ENT_ELLIPSE)) {
        dcm_NoteMoved(Rec(g));
        e->SetXRadius(radius);
    }
}

void SetMinorRadius(double radius, void* g) {
    if (auto* e = EntityAs<EllipseClass>(g, ENT_ELLIPSE)) {
        dcm_NoteMoved(Rec(g));
        e->SetYRadius(radius);
    }
}

// For a curve a gets 1 and b gets 0, in that order; for other records both keep what the caller
// put there. The answer is 1 either way, so it does not tell the two cases apart.
int ParameterRange(double* a, double* b, void* g) {
    SolverNodeRec* r = Rec(g);
    if (r != nullptr && r->entity != nullptr && r->entity->Category() == 1) {
        *a = 1.0;
        *b = 0.0;
    }
    return 1;
}

double One(double) {
    return 1.0;
}

// The direction from the curve's point at parameter 0 to its point at 1. Normalising comes after
// the mapping: where the sketch's plane is the world's xy plane, the points (0, 0, 0) and (3, 4,
// 0) give (0.6, 0.8).
void ChordDirection(double out[2], void* g) {
    SolverNodeRec* r = Rec(g);
    if (r == nullptr || r->entity == nullptr || r->entity->Category() != 1)
        return;
    auto* c = static_cast<CurveClass*>(r->entity);
    Pt3D p0, p1;
    c->Evaluate(1, 0.0, &p0, nullptr);
    c->Evaluate(1, 1.0, &p1, nullptr);
    Pt3D v = dcm_DirectionToPlane(p1 - p0);
    v.Normalize();
    Put(out, v);
}

// Each output may be null and is then skipped. The position takes the point mapping and both
// derivatives the direction mapping, since the plane's origin must not enter a derivative. When
// the evaluation answers 0 nothing is written.
void CurveEvaluate(double point[2], double first[2], double second[2], void* g, double t) {
    SolverNodeRec* r = Rec(g);
    if (r == nullptr || r->entity == nullptr || r->entity->Category() != 1)
        return;
    Pt3D p, d1, d2;
    if (GEI_EvalEdgeDerivs(r->entity, t, &p, &d1, &d2) == 0)
        return;
    if (point != nullptr)
        Put(point, dcm_ToPlane(p));
    if (first != nullptr)
        Put(first, dcm_DirectionToPlane(d1));
    if (second != nullptr)
        Put(second, dcm_DirectionToPlane(d2));
}

void Beep() {
    beep_Port().win_Beep();
}

// Which side of a constraint a geometry record stands for: 1, 2 (the second
// wins when both match) or 0.
int SideOf(DCMClass* constraint, SolverNodeRec* g) {
    int side = 0;
    for (int n = 1; n <= 2; ++n) {
        EntData* parent = constraint->Geometry(n);
        // One missing side ends the search with 0, even when the first side has matched already.
        if (parent == nullptr)
            return 0;
        // The record may stand for the linked entity itself or for what dcm_ResolveGeometry makes
        // of it and the edge id, so both are compared. A record without an entity matches neither
        // side. n counts from 1, EdgeIds from 0.
        EntData* resolved = dcm_ResolveGeometry(parent, constraint->EdgeIds[static_cast<size_t>(n - 1)]);
        if (g->entity != nullptr && (g->entity == parent || g->entity == resolved))
            side = n;
    }
    return side;
}

// Kinds 18, 20 and 34 keep one parameter per side, and g decides which is meant; a geometry on
// neither side gets 0.0. Other kinds answer the record's value without looking at g.
double HelpParameter(void* d, void* g) {
    SolverNodeRec* r = Rec(d);
    if (r == nullptr)
        return 0.0;
    if (r->kind != 18 && r->kind != 20 && r->kind != 34)
        return r->value;
    DCMClass* c = dcm_Of(r->entity);
    SolverNodeRec* geometry = Rec(g);
    if (c == nullptr || geometry == nullptr)
        return 0.0;
    switch (SideOf(c, geometry)) {
        case 1:
            return r->help1;
        case 2:
            return r->help2;
        default:
            return 0.0;
    }
}

void SetHelpParameter(double t, void* d, void* g) {
    SolverNodeRec* r = Rec(d);
    if (r == nullptr || (r->kind != 18 && r->kind != 20 && r->kind != 22 && r->kind != 34))
        return;
    DCMClass* c = dcm_Of(r->entity);
    SolverNodeRec* geometry = Rec(g);
    if (c == nullptr || geometry == nullptr)
        return;
    switch (SideOf(c, geometry)) {
        case 1:
            // Stored twice: on the record, where HelpParameter reads it back, and on the
            // constraint entity. Both must change together.
            c->HelpParam1 = t;
            r->help1 = t;
            break;
        case 2:
            c->HelpParam2 = t;
            r->help2 = t;
            break;
        default:
            break;
    }
}

// Variables and equations are equation records (dcm_equations.h).
double VariableValue(void* v) {
    return dcm_VariableStartValue(v);
}

void SetVariableValue(double value, void* v) {
    dcm_SetSolvedVariable(value, v);
}

int VariableIsAngle(void*) {
    return 0;
}

double VariableValueAgain(void*) {
    return 0.0;
}

double Addressed(void*, void*, double* value) {
    return value != nullptr ? *value : 0.0;
}

int EquationResidual(void* e, double* out) {
    return dcm_EquationResidual(e, out);
}

int EquationDerivative(void* e, void* v, void*, double* out) {
    if (e != nullptr && v != nullptr && out != nullptr)
        *out = 0.0;
    return 1;
}

void Nothing0() {}

}  // namespace

void dcm_RegisterCallbacks(DcmSystem& system) {
    solver2d::frustum_functions table{};
    // The model's present table is fetched first, so a slot not assigned below goes back with the
    // entry it had. Without this step such slots would be registered empty.
    system.EnquireCallbacks(&table);
    table.geometry_type = GeometryType;
    table.point_position = PointPosition;
    table.line_point = PointPosition;
    table.line_direction = LineDirection;
    table.circle_centre = CircleCentre;
    table.circle_radius = CircleRadius;
    table.ellipse_centre = EllipseCentre;
    table.ellipse_axis = EllipseAxis;
    table.ellipse_major_radius = EllipseMajor;
    table.ellipse_minor_radius = EllipseMinor;
    table.dimension_type = DimensionType;
    table.dimension_value = DimensionValue;
    table.reserved_12 = Zero3;
    table.reserved_13 = Nothing1;
    table.measure_direction = MeasureDirection;
    table.reserved_15 = Zero1;
    table.transform = Transform;
    table.set_circle_radius = SetCircleRadius;
    table.set_major_radius = SetMajorRadius;
    table.set_minor_radius = SetMinorRadius;
    table.curve_parameter_range = ParameterRange;
    table.reserved_27 = One;
    table.reserved_28 = ChordDirection;
    table.curve_evaluate = CurveEvaluate;
    table.reserved_32 = Beep;
    table.help_parameter = HelpParameter;
    table.set_help_parameter = SetHelpParameter;
    table.variable_value = VariableValue;
    table.reserved_45 = Zero1;
    table.set_variable_value = SetVariableValue;
    table.reserved_47 = VariableIsAngle;
    table.reserved_48 = VariableValueAgain;
    table.reserved_49 = Addressed;
    table.equation_residual = EquationResidual;
    table.reserved_51 = EquationDerivative;
    table.reserved_67 = Zero1;
    table.reserved_68 = Nothing0;
    system.RegisterCallbacks(table);
}
