// Drawing aids every curve shares: the curvature comb and the direction arrows.
#include <algorithm>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"

// Draws marks along a curve by sampling it at equal steps of t from 0 to 1, both ends included,
// with lengths scaled to the view for arrows and to a setting for the comb. DrawAids chooses among
// the comb, the direction marks and the trim arrows by the display options and the trim state.
// DrawTravelArrows is a separate routine with a smaller arrow and a normal given by its caller.
// Nothing here changes the curve's geometry.
void CurveClass::DrawCurvaturePlot() {
    const double samples = globals != nullptr ? globals->CurvatureSamples : 40.0;
    const double scale = globals != nullptr ? globals->CurvatureScale : 1.0;
    // Capped as a double before the cast, so a setting of 1e12 gives 4000 samples and does not
    // overflow the int.
    const int n = static_cast<int>(std::min<double>(samples, CURVE_MAX_COMB_SAMPLES));
    if (n < 2)
        return;  // a comb needs a first and a last sample
    EntServices& s = ent_Services();
    s.gl_SetLineWidth(1);
    const LineFont noPen;
    // The tips of the teeth, in order; a sample the kernel cannot evaluate has no tooth.
    std::vector<Pt3D> tips;
    tips.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // With 40 samples the step is 1/39, and the last one, 39/39, lands exactly on the end. The
        // test for n < 2 also keeps this divisor from being zero.
        const double t = static_cast<double>(i) / (n - 1);
        Pt3D p, v;
        if (curve_Kernel().CurveCurvatureAt(*this, t, &p, &v) == 0)
            continue;
        // The tooth points against v, so the comb stands on the side away from it.
        const Pt3D tooth[2] = {p, p - v * scale};
        tips.push_back(tooth[1]);
        s.draw_PolyLine3D(tooth, 2, noPen);
    }
    // The line joins neighbouring tips in the list, so it runs straight across any sample that was
    // skipped.
    if (tips.size() >= 2)
        s.draw_PolyLine3D(tips.data(), static_cast<int>(tips.size()), noPen);
}

void CurveClass::DrawDirection(int16_t mode) {
    EntServices& s = ent_Services();
    const double length = 0.1 * s.ViewWidth();
    // A line has one tangent throughout, so arrows at t = 0 and t = 1 are enough; other kinds get
    // ten, 1/9 apart.
    const int n = Type() == ENT_LINE ? 2 : 10;
    s.gl_SetLineWidth(1);
    Pt3D start;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        Pt3D p, tangent;
        if (Evaluate(2, t, &p, &tangent) == 0)
            continue;
        tangent.Normalize();
        s.draw_Vector3D(p, tangent, length);
        if (i == 0) {
            start = p;
            s.draw_Diamond3D(p, 0, mode);
        }
    }
    if (Type() == ENT_LINE)
        return;
    Pt3D origin, normal;
    // Drawn only when the curve has a plane with a normal of nonzero length; at 1.5 times the
    // arrows it is 0.15 of the view width.
    if (curve_Services().curve_GetPlane(*this, &origin, &normal) && normal.Normalize())
        s.draw_Vector3D(start, normal, 1.5 * length);
}

void CurveClass::DrawAids(int mode) {
    if ((Flags().displayOptions & CURVE_SHOW_CURVATURE) != 0)
        DrawCurvaturePlot();
    if ((Flags().displayOptions & CURVE_SHOW_DIRECTION) != 0)
        DrawDirection(static_cast<int16_t>(mode));
    if (TrimArrows() != 0)
        DrawTrimArrows();
}

void CurveClass::DrawTravelArrows(const Pt3D& normal, double normalScale) {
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
        s.draw_Vector3D(p, Pt3D_Unit(tangent), size);
    }
    // A normalScale of 1.5 gives 0.06 of the view width.
    s.draw_Vector3D(first, Pt3D_Unit(normal), normalScale * size);
}
