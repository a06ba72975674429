// A fixture for the kernel edges of the program's curves: every curve kind's
// builder registered as the program wires them, the kernel's curve services
// installed, the message boxes of kernel reports recorded, and helpers that read
// a kernel edge back through OpenCASCADE directly.
#pragma once

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>

#include <memory>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/points.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/acis/acis_fakes.h"

namespace torvex::test {

class CurveEdgesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Ok());
        GEI_ResetIdCounter();
        saved_ = ModelList;
        ModelList = &model_;
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
    }
    void TearDown() override {
        acis_UnregisterFreeformCurves();
        acis_UnregisterAnalyticCurves();
        model_.Clear(1);
        ModelList = saved_;
    }

    // The number of kernel reports shown so far.
    size_t Reports() const { return reports_.boxes.size(); }

    RecordingAcisServices reports_;
    AcisServicesScope reportScope_{&reports_};
    EntListClass model_{EntListOwnership::Owning};

  private:
    AppSettingsScope app_;
    CurveKernelScope kernel_{&acis_CurveKernel()};
    EntListClass* saved_ = nullptr;
};

// The OpenCASCADE curve of a kernel edge, read directly.
inline BRepAdaptor_Curve DirectCurve(const KernelObject& edge) {
    return BRepAdaptor_Curve(tvk::edgeAt(*edge.body, edge.kind == tvk::TopoKind::edge ? edge.index : 0));
}

// The point of the edge at the normalised parameter t, through the kernel layer.
inline Pt3D EdgePoint(const KernelObject& edge, double t) {
    const auto curve =
        tvk::geom::CurveEdge::make(edge.body, edge.kind == tvk::TopoKind::edge ? edge.index : 0);
    tvk::Point3 p;
    if (curve)
        curve->evaluate(t, &p, nullptr);
    Pt3D q;
    Pt3D_FromPosition(&q, p);
    return q;
}

inline Pt3D FromPnt(const gp_Pnt& p) {
    return Pt3D(p.X(), p.Y(), p.Z());
}

inline void ExpectNearPt(const Pt3D& a, const Pt3D& b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace torvex::test
