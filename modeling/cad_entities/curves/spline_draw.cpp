// SplineClass drawing: the curve, its slope handles when the defining points are
// shown, and the optional curvature plot, direction marks and trim arrows.
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/spline.h"

void SplineClass::Draw(int mode) {
    EntData::Draw(mode);
    EntServices& s = ent_Services();
    if ((Flags().displayOptions & 1) != 0) {
        const int32_t n = PointCount();
        for (int32_t i = 0; i < n; ++i) {
            const Pt3D p = RefPts(i);
            const Pt3D h = GetHandle(i);
            s.draw_DashedLine3D(p, h);
            s.draw_Diamond3D(h, 0, mode);
        }
    }
    DrawAids(mode);
}

void SplineClass::FacetEdge(double tolerance) {
    curve_FreeformKernel().FacetCurve(*this, tolerance);
}
