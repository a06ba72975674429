// The free-form curves' kernel services over the GEI_* calls (freeform_kernel.h).
#include <cmath>

#include "modeling/acis/aciscrv.h"
#include "modeling/acis/aciscrv_freeform.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/acis/acisgei_xform.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"

namespace {

// A scaling whose three factors differ: the kernel makes a new edge for it.
bool IsNonUniformScale(const Matrix3D& m) {
    if (m.GetType() != MATRIX3D_SCALE)
        return false;
    return std::abs(m.m[0][0] - m.m[1][1]) > 1e-12 || std::abs(m.m[0][0] - m.m[2][2]) > 1e-12;
}

class AcisFreeformKernel : public FreeformKernel {
  public:
    int16_t WireFromControlPoints(CurveClass& curve, int degree, const std::vector<Pt3D>& poles,
                                  const std::vector<double>& weights, const std::vector<double>& knots) override {
        return GEI_WireFromControlPoints(degree, poles, &weights, knots, &curve);
    }
    int16_t EdgeToSplineArray(CurveClass& curve, NurbDataClass* record, bool reparameterise) override {
        return GEI_EdgeToSplineArray(&curve, record, reparameterise);
    }
    int16_t ReverseCurve(CurveClass& curve) override { return GEI_ReverseCurve(&curve); }
    int16_t TransformEntityBody(CurveClass& curve, const Matrix3D& matrix) override {
        return GEI_TransformEntityBody(&curve, matrix);
    }
    int16_t TransformByKind(CurveClass& curve, const Matrix3D& matrix, bool* newEdge) override {
        if (newEdge != nullptr)
            *newEdge = false;
        // Rigid motions, mirrors and uniform scales are exact general transforms of
        // the body; only a non-uniform scale needs a new edge.
        if (IsNonUniformScale(matrix)) {
            const int16_t made = GEI_ScaleCurveNonUniform(&curve, matrix);
            if (newEdge != nullptr)
                *newEdge = made != 0;
            return made;
        }
        return GEI_TransformEntityBody(&curve, matrix);
    }
    void CopyBodyTo(const EntData& from, EntData& to, bool renumber) override {
        GEI_CopyBodyTo(&from, &to, renumber);
    }
};

}  // namespace

FreeformKernel& acis_FreeformKernel() {
    static AcisFreeformKernel kernel;
    return kernel;
}
