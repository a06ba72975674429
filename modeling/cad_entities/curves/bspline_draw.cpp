// BSplClass drawing and picking: the curve (updated first when it has no display
// points yet), its defining construction when the defining points are shown,
// and hit tests on the points that mean something for each form.
#include <algorithm>
#include <vector>

#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/entity/hittest_port.h"

void BSplClass::Draw(int mode) {
    if (NumDPoints() == 0 && AllocatedPts() > 0 && (record_.displayMethod & BSPL_BUILD_FAILED) == 0) {
        // An update from drawing propagates nothing along links.
        const int16_t s4 = record_.s4;
        record_.s4 = BSPL_DRAW_UPDATE;
        Update();
        record_.s4 = s4;
    }
    if (NumDPoints() > 0)
        EntData::Draw(mode);
    EntServices& s = ent_Services();
    if ((Flags().displayOptions & 1) != 0) {
        int drawMode = mode == 4 ? 0 : mode;
        if (drawMode == 1 && Flags().IsSelected() != 0)
            drawMode = 10;
        EntData::SetupPen(this, drawMode, nullptr);
        const int32_t count = AllocatedPts();
        const Pt3D* pts = curve_ReadPts(*this);
        switch (Flags().subType) {
            case BSPL_THROUGH_POINTS: {
                const int32_t n = PointCount();
                if (record_.slopeStart != 0 && n >= 1 && record_.slopeStart + 1 < count) {
                    s.draw_DashedLine3D(pts[0], pts[record_.slopeStart]);
                    s.draw_DashedLine3D(pts[n - 1], pts[record_.slopeStart + 1]);
                }
                break;
            }
            case BSPL_CONTROL_POINTS:
                for (int32_t i = 0; i + 1 < count; ++i)
                    s.draw_DashedLine3D(pts[i], pts[i + 1]);
                break;
            case BSPL_HANDLES: {
                const int32_t n = count / 2;
                for (int32_t i = 0; i < n; ++i)
                    s.draw_DashedLine3D(pts[i], pts[n + i]);
                break;
            }
            default:
                break;
        }
    }
    DrawAids(mode);
}

int BSplClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    HitTestPort& s = hittest_Port();
    const int32_t count = AllocatedPts();
    const Pt3D* pts = curve_ReadPts(*this);
    const bool shown = (Flags().displayOptions & 1) != 0;
    // The def points that can be hit: all of them when they are shown, else only
    // the points the curve runs through (or, for control points, its two ends).
    std::vector<Pt3D> points;
    bool endsOnly = false;
    switch (Flags().subType) {
        case BSPL_HANDLES:
            points.assign(pts, pts + (shown ? count : count / 2));
            break;
        case BSPL_THROUGH_POINTS:
            points.assign(pts, pts + (shown ? count : std::max(0, count - 2)));
            break;
        case BSPL_CONTROL_POINTS:
            if (shown || count < 2) {
                points.assign(pts, pts + count);
            } else {
                points = {pts[0], pts[count - 1]};
                endsOnly = true;
            }
            break;
        default:
            // A Bezier polygon's def points all lie on or shape its curve.
            points.assign(pts, pts + count);
            break;
    }
    int result = 0;
    if (s.PickWantsDefPoints(request) || NumDPoints() == 0)
        result = s.Selection_HitTestPoints(*this, points.data(), static_cast<int>(points.size()), request,
                                           hit, hitData);
    if (result != 0 && endsOnly && s.PickResultLastKind(hit) == 1 && s.PickResultLastIndex(hit) == 1)
        s.PickResultSetLastIndex(hit, count - 1);
    if (result == 0 && s.PickWantsDisplayPoints(request))
        result = s.Selection_HitTestPolyline(*this, request, hit, hitData);
    return result;
}

void BSplClass::FacetEdge(double tolerance) {
    curve_FreeformKernel().FacetCurve(*this, tolerance);
}
