// The offset fillet (see curve_fillet.h).
#include "modeling/cad_entities/curveutils/curve_fillet.h"

#include <cmath>
#include <memory>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/circle_construct.h"
#include "modeling/cad_entities/curves/curve.h"

EntData* curve_FilletArcByOffsets(double radius, EntData* first, EntData* second, const Pt3D& guide) {
    CurveClass* a = curve_Cast(first);
    CurveClass* b = curve_Cast(second);
    if (a == nullptr || b == nullptr || !(radius > 0))
        return nullptr;
    CurveClass* const curves[2] = {a, b};
    // The full circle on the guide's side gives the centre; the arc is made
    // again through the feet so that it runs from the first curve to the second.
    std::unique_ptr<CircleClass> circle(circle_FilletTwoCurves(radius, curves, guide, false));
    if (circle == nullptr)
        return nullptr;
    const Pt3D centre = circle->GetCenter();
    Pt3D foot1, foot2;
    a->ClosestPoint(0, centre, &foot1, nullptr, nullptr);
    b->ClosestPoint(0, centre, &foot2, nullptr, nullptr);
    Pt3D mid;
    Pt3D_Lerp(0.5, foot1, foot2, &mid);
    Pt3D toward = mid - centre;
    const double length = std::sqrt(toward * toward);
    if (length < 1e-12)
        return nullptr;
    const Pt3D points[3] = {foot1, centre + toward * (radius / length), foot2};
    return circle_FromThreePoints(points, CIRCLE_MAKE_ARC, nullptr, nullptr);
}
