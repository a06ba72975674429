// Drawing and picking ellipses: the display points, the box, and the rule that
// keeps hidden def points from being picked.
#include <algorithm>
#include <cmath>

#include "modeling/cad_entities/curves/circle_geom.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/math/angles.h"
#include "modeling/math/bbox.h"

namespace {

// The angle between neighbouring display segments, radians (the kernel faceting's).
constexpr double kFacetAngle = 0.35;
// Chord heights below this are raised to it.
constexpr double kSmallestChord = 0.001;

}  // namespace

void EllipseClass::Tessellate(int kind, double a, double b) {
    const int segments = DisplaySegments();
    if (HasFacetOption() || segments <= 0) {
        CurveClass::Tessellate(kind, a, b);
        return;
    }
    const double ra = std::abs(data_.xRadius), rb = std::abs(data_.yRadius);
    const double major = std::max(ra, rb), minor = std::min(ra, rb);
    if (!(minor > 0.0))
        return;
    // The curve's own run of eccentric angles (see the header).
    double from = data_.startAngle, sweep = data_.endAngle - data_.startAngle;
    if (IsFull()) {
        from = ra >= rb ? 0.0 : 90.0;
        sweep = 360.0;
    }
    sweep *= GEOM_DEG_TO_RAD;
    // A step of the eccentric angle d leaves a chord at most major d^2 / 8 from
    // the curve and turns the tangent by at most d major / minor.
    const double chord = std::max(curve_FacetTolerance(Flags().displayMode), kSmallestChord);
    const double step = std::min(std::sqrt(8.0 * chord / major), kFacetAngle * minor / major);
    const int budget = std::max(2, std::min(segments, ent_Services().PointBufferSize()));
    const int n = std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / step)) + 1, 2, budget);
    AssignDPoints(nullptr, 1, n);
    DPt3D* out = DPoints();
    if (out == nullptr || NumDPoints() < n)
        return;
    circle_ConjugatePoints(data_.center, Pt3D_Unit(data_.xAxis) * data_.xRadius,
                           Pt3D_Unit(data_.yAxis) * data_.yRadius, n, from * GEOM_DEG_TO_RAD, sweep, IsFull(),
                           out);
    if (kind == 2) {
        ComputeExtents(17);
        SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
    }
}

void EllipseClass::Draw(int mode) {
    EntData::Draw(mode);
    DrawAids(mode);
}

void EllipseClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (min == nullptr || max == nullptr)
        return;
    const short boxFlags = static_cast<short>((flags & EXT_VIEW) != 0 ? GEOM_BOX_VIEW : 0);
    if (NumDPoints() > 0)
        DPt3D_BoundingBox(DPoints(), NumDPoints(), 0, boxFlags, min, max);
    if ((NumDPoints() == 0 || (Flags().displayOptions & 1) != 0) && AllocatedPts() > 0)
        Pt3D_BoundingBox(curve_ReadPts(*this), AllocatedPts(), 0, boxFlags, min, max);
}

int EllipseClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    const int result = EntData::Pick(request, hit, hitData);
    if (result == 0 || hit == nullptr || Flags().displayOptions != 0)
        return result;
    // Def points that are not shown are no pickable part of the ellipse.
    HitTestPort& s = hittest_Port();
    const int count = s.PickResultCount(hit);
    const uint8_t subType = Flags().subType;
    const bool onlyDefPoints = subType == ELLIPSE_DIAGONAL || subType == ELLIPSE_CENTER_CORNER
                                   ? count == 1
                                   : count == 1 || count == 2;
    return s.PickResultLastKind(hit) == 1 && onlyDefPoints ? 0 : result;
}
