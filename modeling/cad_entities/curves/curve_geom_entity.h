// CurveGeomEntity: a curve seen through the geometry routines' entity interface
// (modeling/math/geom_entity.h), so that they can sample curves, find their
// plane and iterate tangent circles on them.
#pragma once

#include "modeling/math/geom_entity.h"

class CurveClass;

class CurveGeomEntity : public GeomEntity {
  public:
    explicit CurveGeomEntity(CurveClass& curve) : curve_(curve) {}

    int Type() const override;
    int SubType() const override;
    int Category() const override;
    const DPt3D* DrawnPoints(int* count) const override;
    int NumDefPts() const override;
    Pt3D DefPt(int index) const override;
    // The curve's point at t (Evaluate, mode 1).
    bool Evaluate(double t, Pt3D* out) const override;
    // The foot on the curve (ClosestPoint, mode 1).
    bool ClosestPoint(const Pt3D& p, Pt3D* out) const override;
    bool CircleData(Pt3D* centre, double* radius, double* sweep) const override;
    // A circle answers its own normal; other curves ask the curve utilities.
    int curve_GetPlane(Pt3D* normal) const override;

  private:
    CurveClass& curve_;
};
