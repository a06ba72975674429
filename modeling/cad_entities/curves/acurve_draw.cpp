// ACurveClass drawing and picking: the curve, then (with the defining points
// shown) a through-points curve's handles, a kernel curve's ends or a NURBS
// curve's control polygon, and the optional curvature plot and direction marks.
#include <algorithm>
#include <vector>

#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/entity/hittest_port.h"

void ACurveClass::Draw(int mode) {
    EntData::Draw(mode);
    EntServices& s = ent_Services();
    if ((Flags().displayOptions & 1) != 0) {
        const int32_t n = AllocatedPts();
        if (IsSubType(ACURVE_THROUGH_POINTS) != 0 && n >= 3) {
            const Pt3D* pts = curve_ReadPts(*this);
            s.draw_DashedLine3D(pts[0], pts[n - 2]);
            s.draw_DashedLine3D(pts[n - 1], pts[n - 3]);
        } else if (Flags().subType == ACURVE_KERNEL) {
            Pt3D start, end;
            if (Evaluate(1, 0.0, &start, nullptr) != 0)
                s.draw_Diamond3D(start, 0, mode);
            if (Evaluate(1, 1.0, &end, nullptr) != 0)
                s.draw_Diamond3D(end, 0, mode);
        } else if (IsSubType(ACURVE_NURBS) != 0) {
            DrawControlPolygon();
        }
    }
    if ((Flags().displayOptions & CURVE_SHOW_CURVATURE) != 0)
        DrawCurvaturePlot();
    if ((Flags().displayOptions & CURVE_SHOW_DIRECTION) != 0)
        DrawDirection(static_cast<int16_t>(mode));
}

void ACurveClass::DrawControlPolygon() {
    if (IsSubType(ACURVE_NURBS) == 0)
        return;
    MakeNurbData();
    if (!HasPoints() || !nurb_)
        return;
    EntServices& s = ent_Services();
    const std::vector<Pt3D>& poles = nurb_->controlPoints;
    for (std::size_t i = 0; i + 1 < poles.size(); ++i)
        s.draw_DashedLine3D(poles[i], poles[i + 1]);
}

int ACurveClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    HitTestPort& s = hittest_Port();
    const int32_t count = AllocatedPts();
    int32_t offered = count;
    // Points that are not shown cannot be hit: a NURBS curve's control points,
    // a through-points curve's two handles.
    if ((Flags().displayOptions & 1) == 0) {
        if (IsSubType(ACURVE_NURBS) != 0)
            offered = 0;
        else if (IsSubType(ACURVE_THROUGH_POINTS) != 0)
            offered = std::max(0, count - 2);
    }
    int result = 0;
    if (s.PickWantsDefPoints(request) || NumDPoints() == 0)
        result = s.Selection_HitTestPoints(*this, curve_ReadPts(*this), offered, request, hit, hitData);
    if (result == 0 && s.PickWantsDisplayPoints(request))
        result = s.Selection_HitTestPolyline(*this, request, hit, hitData);
    return result;
}

void ACurveClass::FacetEdge(double tolerance) {
    curve_FreeformKernel().FacetCurve(*this, tolerance);
}
