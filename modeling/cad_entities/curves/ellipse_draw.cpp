// Drawing and picking ellipses: the display points, the direction arrows, the
// box, and the rule that keeps hidden def points from being picked.
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/math/bbox.h"

void EllipseClass::Draw(int mode) {
    EntData::Draw(mode);
    if ((Flags().displayOptions & CURVE_SHOW_CURVATURE) != 0)
        DrawCurvaturePlot();
    if ((Flags().displayOptions & CURVE_SHOW_DIRECTION) != 0)
        DrawDirection(static_cast<int16_t>(mode));
    if (TrimArrows() != 0)
        DrawTrimArrows();
}

void EllipseClass::DrawArrows() {
    EntServices& s = ent_Services();
    s.win2d_SetPenStyle(1, 1, 1);
    const double size = 0.04 * s.ViewWidth();
    Pt3D first;
    for (int i = 0; i < 10; ++i) {
        Pt3D p, tangent;
        if (Evaluate(2, i / 9.0, &p, &tangent) == 0)
            return;
        if (i == 0)
            first = p;
        s.draw_Vector3D(p, curve_Unit(tangent), size);
    }
    s.draw_Vector3D(first, curve_Unit(GetNormal()), size);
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

int EllipseClass::Pick(PickRequest* request, PickHit* hit, void* hitData) {
    const int result = EntData::Pick(request, hit, hitData);
    if (result == 0 || hit == nullptr || Flags().displayOptions != 0)
        return result;
    // Def points that are not shown are no pickable part of the ellipse.
    EntServices& s = ent_Services();
    const int count = s.PickHitCount(hit);
    const uint8_t subType = Flags().subType;
    const bool onlyDefPoints = subType == ELLIPSE_DIAGONAL || subType == ELLIPSE_CENTER_CORNER
                                   ? count == 1
                                   : count == 1 || count == 2;
    return s.PickHitLastKind(hit) == 1 && onlyDefPoints ? 0 : result;
}
