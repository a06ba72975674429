// Ellipse queries and edits: the closest point, quadrant and tangent points,
// breaking, splitting into arcs, reversing, transforming, cloning and projecting.
#include <cmath>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"

namespace {

// Within 1e-6 in every coordinate.
bool Same(const Pt3D& a, const Pt3D& b) {
    return a == b;
}

}  // namespace

bool EllipseClass::FootOf(int16_t mode, const Pt3D& p, Pt3D* foot, Pt3D* tangent, double* t) {
    const bool unclamped = *t == CURVE_UNCLAMPED;
    // The kernel's foot and its parameter on the edge (past an arc's ends on the
    // ellipse itself); the parameter is the curve's own t.
    if (curve_Kernel().CurveClosestPoint(*this, p, foot, tangent, t) == 0)
        return false;
    if (IsFull() || mode != 0 || unclamped)
        return *t >= 0.0 && *t <= 1.0;
    Pt3D S, E, tS, tE;
    Evaluate(2, 0.0, &S, &tS);
    Evaluate(2, 1.0, &E, &tE);
    if (Same(*foot, S) || Same(*foot, E)) {
        const bool atEnd = !Same(*foot, S);
        *t = atEnd ? 1.0 : 0.0;
        *tangent = atEnd ? tE : tS;
        return true;
    }
    if (*t < 0.0 || *t > 1.0) {
        // Beyond the arc: the end nearer to p (the end on a tie).
        const bool atEnd = Pt3D_Distance(p, E) <= Pt3D_Distance(p, S);
        *foot = atEnd ? E : S;
        *tangent = atEnd ? tE : tS;
        *t = atEnd ? 1.0 : 0.0;
        return false;
    }
    return true;
}

void EllipseClass::GetQuadrantPoints(Pt3D* out, int16_t* count) {
    if (out == nullptr || count == nullptr)
        return;
    *count = 0;
    const Pt3D c = data_.center;
    const Pt3D x = Pt3D_Unit(data_.xAxis) * data_.xRadius;
    const Pt3D y = Pt3D_Unit(data_.yAxis) * data_.yRadius;
    Pt3D q[4] = {c + x, c + y, c - x, c - y};
    for (Pt3D& point : q)
        ClosestPoint(0, point, &point, nullptr, nullptr);
    if (IsFull()) {
        std::copy(q, q + 4, out);
        *count = 4;
        return;
    }
    for (int k = 0; k <= 4; ++k) {
        const double at = 90.0 * k;
        if (data_.startAngle <= at && at <= data_.endAngle)
            out[(*count)++] = q[k % 4];
    }
}

int16_t EllipseClass::TangentPoints(Pt3D from, Pt3D* out, int16_t* count) {
    int16_t scratch = 0;
    if (count == nullptr)
        count = &scratch;
    *count = 0;
    if (out == nullptr)
        return 0;
    curve_Kernel().CurveTangentPoints(*this, from, Pt3D_Unit(GetNormal()), out, count);
    return *count;
}

// ---- new curves from an ellipse ------------------------------------------------------

EllipseClass* ellipse_MakeArc(const EllipseClass& ellipse, const Pt3D& a, const Pt3D& b, kelList* list) {
    return curve_MakePiece(ellipse, ELLIPSE_FIELDS, a, b, list, [&](EllipseClass* arc) {
        const Pt3D center = ellipse.GetCenter();
        arc->AssignPts(&center, 1);
        // Eccentric angles, increasing from A to B.
        const double start = ellipse_EccentricAngle(ellipse, a);
        double end = ellipse_EccentricAngle(ellipse, b);
        if (end <= start)
            end += 360.0;
        arc->SetStartAngle(start);
        arc->SetEndAngle(end);
    });
}

void EllipseClass::SplitAt(const Pt3D* points, int count, kelList* out) {
    if (points == nullptr || out == nullptr || count < 1)
        return;
    if (IsFull()) {
        if (count >= 2) {
            ellipse_MakeArc(*this, points[0], points[1], out);
            ellipse_MakeArc(*this, points[1], points[0], out);
        }
        return;
    }
    Pt3D S, E;
    Evaluate(1, 0.0, &S, nullptr);
    Evaluate(1, 1.0, &E, nullptr);
    ellipse_MakeArc(*this, S, points[0], out);
    if (count == 1) {
        ellipse_MakeArc(*this, points[0], E, out);
    } else {
        ellipse_MakeArc(*this, points[0], points[1], out);
        ellipse_MakeArc(*this, points[1], E, out);
    }
}

void EllipseClass::BreakAt(int, double t, const Pt3D*) {
    gBreakFirst = nullptr;
    gBreakSecond = nullptr;
    if (t > 1.0 || t < 0.0)
        return;
    auto* first = dynamic_cast<EllipseClass*>(Clone(Matrix3D()));
    auto* second = dynamic_cast<EllipseClass*>(Clone(Matrix3D()));
    if (first == nullptr || second == nullptr) {
        delete first;
        delete second;
        return;
    }
    // The eccentric angle at t, from the curve's own parameterisation.
    double from = data_.startAngle, to = data_.endAngle;
    if (IsFull()) {
        from = data_.xRadius >= data_.yRadius ? 0.0 : 90.0;
        to = from + 360.0;
    }
    const double phi = from + t * (to - from);
    EllipseClass* pieces[2] = {first, second};
    for (EllipseClass* piece : pieces) {
        // A piece is an arc of the fields: the parallelogram subtypes are whole ellipses.
        if (piece->IsSubType(ELLIPSE_THREE_POINTS) != 0 || piece->IsSubType(ELLIPSE_PARALLELOGRAM) != 0) {
            piece->SetSubType(ELLIPSE_FIELDS);
            piece->AssignPts(&data_.center, 1);
        }
    }
    first->data_.startAngle = from;
    first->data_.endAngle = phi;
    second->data_.startAngle = phi;
    second->data_.endAngle = to;
    EntData** results[2] = {&gBreakFirst, &gBreakSecond};
    for (int k = 0; k < 2; ++k)
        KeepBreakPiece(pieces[k], pieces[k]->Update() != 0, results[k]);
}

int16_t EllipseClass::MoveEndTo(const Pt3D*, int16_t) {
    return 0;
}

void EllipseClass::Reverse(int16_t mode) {
    if (mode == 1) {
        DrawTravelArrows(GetNormal(), 1.0);
        return;
    }
    if (mode != 0)
        return;
    const uint8_t subType = Flags().subType;
    if (subType == ELLIPSE_THREE_POINTS && AllocatedPts() >= 3) {
        // The corner mirrored through the side's middle: the same parallelogram, run
        // the other way.
        const Pt3D p1 = RefPts(1);
        const Pt3D p2 = p1 - (RefPts(2) - p1);
        SetPts(2, p2.x, p2.y, p2.z);
    } else if (subType == ELLIPSE_PARALLELOGRAM && AllocatedPts() >= 3) {
        // The outer corners exchanged: the same parallelogram, run the other way.
        const Pt3D p0 = RefPts(0), p2 = RefPts(2);
        SetPts(0, p2.x, p2.y, p2.z);
        SetPts(2, p0.x, p0.y, p0.z);
    } else {
        data_.yAxis = -data_.yAxis;
    }
    const double start = data_.startAngle;
    data_.startAngle = 360.0 - data_.endAngle;
    data_.endAngle = 360.0 - start;
    // The caller updates; meanwhile queries build the edge of the reversed curve.
    if (KernelField())
        curve_Kernel().DropBody(*this);
}

void EllipseClass::Transform(int kind, Matrix3D matrix) {
    kind = TransformDefPoints(kind, matrix);
    if (kind == 2 || kind == 3) {
        Matrix3D_TransformPoint(&data_.center, data_.center, matrix);
        Pt3D axes[2] = {data_.xAxis, data_.yAxis};
        Pt3D_TransformDirections(2, axes, matrix);
        data_.xAxis = axes[0];
        data_.yAxis = axes[1];
        if (matrix.GetType() == MATRIX3D_SCALE) {
            SetXRadius(data_.xRadius * matrix.GetScalar());
            SetYRadius(data_.yRadius * matrix.GetScalar());
        }
    }
    FinishTransform(kind);
}

EntData* EllipseClass::Clone(const Matrix3D& matrix) const {
    // The fields and header go with every copy, def points or none.
    return curve_CloneWithFields(*this, matrix, false);
}

CurveClass* EllipseClass::ProjectToPlane(const Pt3D* planePoint, const Pt3D* planeNormal, int16_t option) {
    if (planePoint == nullptr || planeNormal == nullptr)
        return nullptr;
    const Pt3D m = Pt3D_Unit(*planeNormal);
    if (std::abs(m * Pt3D_Unit(GetNormal())) > 0.999999) {
        EllipseClass* copy = curve_ProjectedCopy(*this, m, *planePoint);
        if (copy == nullptr)
            return nullptr;
        Pt3D_ProjectOnPlane(&copy->data_.center, copy->data_.center, m, *planePoint);
        if (copy->IsSubType(ELLIPSE_FIELDS) != 0 && copy->AllocatedPts() > 0)
            copy->data_.center = copy->RefPts(0);
        copy->Update();
        return copy;
    }
    if (CurveClass* made = curve_Kernel().ProjectCurveToPlane(*this, m, *planePoint, option))
        return made;
    return curve_Services().curve_ProjectToPlane(*this, *planePoint, m);
}
