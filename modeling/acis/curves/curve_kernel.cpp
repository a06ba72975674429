// The curve entities' kernel services over the GEI_* curve calls.
#include "modeling/acis/curves/curve_kernel.h"

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/edge_eval.h"
#include "modeling/acis/curves/tessellate.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_services.h"

namespace {

// Adapts the curve entities' virtual kernel interface to the free GEI_* functions. The object has
// no fields, so whatever persists between calls lives on the curve passed in. Most methods pass
// arguments and result straight through; the rest adapt a calling convention, turning an out
// pointer into a returned curve, reordering arguments or dropping a status. Questions build a
// missing kernel edge on demand, and DropBody discards it so that the next question builds a new
// one from the changed curve.
class AcisCurveKernel : public CurveKernel {
  public:
    int16_t EvalCurveAt(CurveClass& curve, double t, Pt3D* point, Pt3D* derivative) override {
        return GEI_EvalCurveAt(&curve, t, point, derivative);
    }
    int16_t CurveClosestPoint(CurveClass& curve, const Pt3D& point, Pt3D* foot, Pt3D* tangent,
                              double* t) override {
        // The kernel's feet always run onto the curve's extension; the curve wants
        // its parameter normalised either way.
        double normalised = 0.0;
        // The local starts at 0.0 and not at -10, the entry value that asks for the raw curve
        // parameter, so the answer comes back normalised whatever the caller's t held.
        if (GEI_CurveClosestPoint(&curve, point, foot, tangent, &normalised) == 0)
            return 0;
        // The caller may pass no t; on failure its value stays as it was.
        if (t != nullptr)
            *t = normalised;
        return 1;
    }
    int16_t CurveLength(CurveClass& curve, double accuracy, double* length, double t0, double t1) override {
        return GEI_CurveLength(&curve, accuracy, length, t0, t1);
    }
    int16_t CurvePointAtLength(CurveClass& curve, double accuracy, double length, double* t, Pt3D* point,
                               Pt3D* tangent) override {
        return GEI_CurvePointAtLength(&curve, accuracy, length, t, point, tangent);
    }
    int16_t CurveCurvatureAt(CurveClass& curve, double t, Pt3D* point, Pt3D* curvature) override {
        return GEI_EvalEdgeCurvature(&curve, t, point, curvature);
    }
    int16_t CurveTangentPoints(CurveClass& curve, const Pt3D& from, const Pt3D& normal, Pt3D* out,
                               int16_t* count) override {
        return GEI_TangentPointsFromPoint(&curve, from, normal, out, count);
    }
    int16_t FacetCurve(CurveClass& curve, double tolerance) override {
        return GEI_TessellateCurve(&curve, tolerance);
    }
    void SplitCurve(CurveClass& curve, const Pt3D& at, kelList* out) override {
        // The status is dropped here: a caller recognises a failed split by the list not having
        // grown.
        GEI_SplitCurveAtPoint(&curve, at, out);
    }
    int16_t OffsetCurve(CurveClass& curve, const Pt3D& normal, double distance, double tolerance,
                        CurveClass** out) override {
        return GEI_OffsetCurve(&curve, normal, distance, tolerance, out);
    }
    CurveClass* ProjectCurveToPlane(CurveClass& curve, const Pt3D& normal, const Pt3D& point,
                                    int16_t flag) override {
        CurveClass* made = nullptr;
        // Point and normal change places between the two signatures; both are Pt3D, so the
        // compiler would not catch a swap. The flag decides whether a kernel refusal is reported,
        // and a failure returns null.
        GEI_ProjectCurveToPlane(&curve, point, normal, flag, &made);
        return made;
    }
    int16_t RebuildCurveBody(CurveClass& curve) override { return GEI_UpdateCurveBody(&curve); }
    int16_t IntersectCurves(CurveClass& a, CurveClass& b, Pt3D* out, int16_t* count) override {
        return GEI_IntersectCurves(&a, &b, out, count);
    }
    CurveClass* ArcTangentToThreeCurves(CurveClass* const curves[3], const Pt3D picks[3]) override {
        CurveClass* made = nullptr;
        // The result code is ignored; null is returned unless the call sets the curve.
        GEI_CircleTangentTo3Curves(curves, picks, &made);
        return made;
    }
    void DropBody(CurveClass& curve) override {
        // A curve's edge is only unlinked: it is built again from the curve on demand.
        GEI_SetBody(&curve, {});
        curve.SetPreparedEdge(nullptr);
    }
};

}  // namespace

CurveKernel& acis_CurveKernel() {
    // Built on the first call and shared by all callers afterwards, so the reference stays valid
    // until program exit.
    static AcisCurveKernel kernel;
    return kernel;
}
