// A curve seen through the geometry routines' entity interface.
#include "modeling/cad_entities/curves/curve_geom_entity.h"

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"

// Forwards each query to the wrapped curve, so answers follow the curve's present state and
// nothing is cached here. Circles are recognised by a dynamic_cast and answer from their own
// fields; plane queries for other kinds go to the curve services.
int CurveGeomEntity::Type() const {
    return curve_.Type();
}

int CurveGeomEntity::SubType() const {
    return curve_.IsSubType();
}

int CurveGeomEntity::Category() const {
    return curve_.Category();
}

const DPt3D* CurveGeomEntity::DrawnPoints(int* count) const {
    *count = curve_.NumDPoints();
    return curve_.DPoints();
}

int CurveGeomEntity::NumDefPts() const {
    return curve_.NumDefPts();
}

Pt3D CurveGeomEntity::DefPt(int index) const {
    // An index the curve rejects gives a default point, not an error.
    return curve_.CheckPtIndex(index) ? curve_.RefPts(index) : Pt3D();
}

bool CurveGeomEntity::Evaluate(double t, Pt3D* out) const {
    return curve_.Evaluate(1, t, out, nullptr) != 0;
}

bool CurveGeomEntity::ClosestPoint(const Pt3D& p, Pt3D* out) const {
    // The result is dropped, so the answer is true even for a foot that ClosestPoint reports as
    // off the curve.
    curve_.ClosestPoint(1, p, out, nullptr, nullptr);
    return true;
}

bool CurveGeomEntity::CircleData(Pt3D* centre, double* radius, double* sweep) const {
    const auto* circle = dynamic_cast<const CircleClass*>(&curve_);
    if (circle == nullptr)
        return false;
    *centre = circle->GetCenter();
    *radius = circle->GetRadius();
    *sweep = circle->GetSweepAngle();
    return true;
}

int CurveGeomEntity::curve_GetPlane(Pt3D* normal) const {
    if (const auto* circle = dynamic_cast<const CircleClass*>(&curve_)) {
        *normal = circle->GetNormal();
        // A normal of zero length cannot be normalised and answers 0, meaning no plane.
        return normal->Normalize() ? 1 : 0;
    }
    Pt3D origin;
    return curve_Services().curve_GetPlane(curve_, &origin, normal);
}
