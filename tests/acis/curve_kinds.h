// Curve kinds for the tests of the kernel's curve calls: a B-spline curve
// defined by a plain record, whose edge its registered builder makes, and a
// kernel curve that holds whatever edge it is given (the pieces, offsets and
// projections of other curves). The scope registers both with the kernel
// interface and installs the kernel's curve services.
#pragma once

#include <memory>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "platform/kernel/geometry/geom.h"

namespace torvex::test {

class RecordCurve : public CurveClass {
  public:
    explicit RecordCurve(tvk::geom::BSplineRecord r) : record(std::move(r)) {
        SetType(ENT_BSPL);
        SetSubType(3);
    }
    int DisplaySegments() const override { return segments; }
    // A changed record gives a new edge: the old one goes.
    int Update() override {
        curve_Kernel().DropBody(*this);
        return CurveClass::Update();
    }

    tvk::geom::BSplineRecord record;
    int segments = 400;
};

class HeldEdgeCurve : public CurveClass {
  public:
    HeldEdgeCurve() { SetType(ENT_ACURVE); }
    int DisplaySegments() const override { return 400; }
};

inline int16_t BuildRecordCurve(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    *edge = {};
    if (body != nullptr)
        *body = nullptr;
    auto* curve = dynamic_cast<RecordCurve*>(entity);
    if (curve == nullptr)
        return 0;
    const tvk::OpResult made = tvk::geom::makeBSplineEdge(curve->record);
    if (!made.ok())
        return 0;
    *edge = KernelObject::OfEdge(made.body, 0);
    if (makeWire != 0 && body != nullptr)
        *body = made.body;
    return 1;
}

inline CurveClass* MakeHeldEdgeCurve(const tvk::BodyPtr& wire) {
    auto* curve = new HeldEdgeCurve();
    GEI_SetBody(curve, KernelObject::OfBody(wire));
    return curve;
}

class CurveKindsScope {
  public:
    CurveKindsScope() : kernel_(&acis_CurveKernel()) {
        previousBuilder_ = GEI_SetCurveEdgeBuilder(ENT_BSPL, &BuildRecordCurve);
        previousMaker_ = GEI_SetEdgeCurveMaker(&MakeHeldEdgeCurve);
    }
    ~CurveKindsScope() {
        GEI_SetCurveEdgeBuilder(ENT_BSPL, previousBuilder_);
        GEI_SetEdgeCurveMaker(previousMaker_);
    }
    CurveKindsScope(const CurveKindsScope&) = delete;
    CurveKindsScope& operator=(const CurveKindsScope&) = delete;

  private:
    CurveKernelScope kernel_;
    CurveEdgeBuilder previousBuilder_ = nullptr;
    EdgeCurveMaker previousMaker_ = nullptr;
};

// A full circle of radius r about the origin in the x-y plane, as a rational B-spline.
inline tvk::geom::BSplineRecord CircleRecord(double r) {
    const double w = 0.70710678118654752440;
    tvk::geom::BSplineRecord c;
    c.degree = 2;
    c.rational = true;
    c.poles = {{r, 0, 0},   {r, r, 0},  {0, r, 0},  {-r, r, 0}, {-r, 0, 0},
               {-r, -r, 0}, {0, -r, 0}, {r, -r, 0}, {r, 0, 0}};
    c.weights = {1, w, 1, w, 1, w, 1, w, 1};
    c.knots = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
    return c;
}

// A planar cubic from (0, 0, 0) to (3, 0, 0) over the knots [2, 5].
inline tvk::geom::BSplineRecord CubicRecord() {
    tvk::geom::BSplineRecord c;
    c.degree = 3;
    c.poles = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 0, 0}};
    c.knots = {2, 2, 2, 2, 5, 5, 5, 5};
    return c;
}

}  // namespace torvex::test
