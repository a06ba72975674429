// Drawing a polygon: the fill through the 2D port's pattern brushes, the
// outline as one polyline with the entity's pen, the normal arrows of the
// direction display, the def points and the selection handles.
//
// The whole outline is drawn whatever its length: the points go through a
// sized container, not a fixed buffer.
#include <algorithm>
#include <cstdlib>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/display/view/view.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"

namespace {

// The erase fill: the background colour's pattern.
constexpr int16_t kBackgroundPattern = 20;
// The length of a normal arrow, a share of the view's width.
constexpr double kArrowShare = 0.06;

std::vector<Pt3D> OutlinePoints(const PolyClass& polygon) {
    std::vector<Pt3D> points;
    if (const DPt3D* d = polygon.DPoints()) {
        points.reserve(static_cast<std::size_t>(polygon.NumDPoints()));
        for (int32_t i = 0; i < polygon.NumDPoints(); ++i)
            points.emplace_back(d[i].x, d[i].y, d[i].z);
    } else {
        for (int32_t i = 0; i < polygon.NumDefPts(); ++i)
            points.push_back(polygon.RefPts(i));
    }
    return points;
}

}  // namespace

void PolyClass::DrawFill(int mode) {
    if (gCurView == nullptr)
        return;
    const std::vector<Pt3D> points = OutlinePoints(*this);
    if (points.size() < 3)
        return;
    int16_t pattern = block_.fillPattern;
    if (mode == 0) {
        pattern = kBackgroundPattern;
    } else if (mode == 1 || std::abs(mode) == 10) {
        win2d_SetColor(block_.fillColor);
        win2d_SetPenStyle(1, 1, 0);
    }
    // The port takes 16-bit counts: a longer outline is filled by its first 32767 points.
    const std::size_t count = std::min<std::size_t>(points.size(), 32767);
    std::vector<int16_t> xs(count), ys(count);
    for (std::size_t i = 0; i < count; ++i)
        gCurView->WorldToScreen(points[i].x, points[i].y, points[i].z, &xs[i], &ys[i]);
    // A fill the vector output wrote is not filled again on the screen.
    if (globals != nullptr)
        globals->DrawHandled = 0;
    eps_CaptureFilledPolygon(points.data(), static_cast<int>(count), block_.fillColor, pattern);
    if (globals != nullptr && globals->DrawHandled != 0) {
        globals->DrawHandled = 0;
        return;
    }
    win2d_FillPolygon(pattern, static_cast<int16_t>(count), xs.data(), ys.data(),
                      static_cast<int16_t>(mode == 0 ? 0 : (std::abs(mode) == 10 ? 10 : mode)));
}

void PolyClass::Draw(int mode) {
    EntServices& s = ent_Services();
    if (mode == 4)
        mode = 0;
    if (NumDPoints() == 0)
        Tessellate(2, 0, 0);
    // A selected polygon drawn as itself: its handles are set, not flipped,
    // since the view may have drawn the selection's handles before it.
    const bool selectedDraw = mode == 1 && Flags().selected != 0;
    if (selectedDraw)
        mode = 10;
    if (std::abs(mode) != 2 && mode != 3 && block_.fillPattern != 0)
        DrawFill(mode);
    if (block_.outline != 0 || (std::abs(mode) == 10 && mode != 3)) {
        SetupPen(this, mode, nullptr);
        const std::vector<Pt3D> points = OutlinePoints(*this);
        if (points.size() >= 2)
            s.draw_PolyLine3D(points.data(), static_cast<int>(points.size()), Pen());
    }
    if (mode == 3) {
        Pt3D normal = GetNormal();
        if (normal.Normalize()) {
            const double length = kArrowShare * s.ViewWidth();
            for (int32_t i = 0; i < NumDefPts(); ++i)
                s.draw_Vector3D(RefPts(i), normal, length);
        }
    }
    if (mode == 1)
        s.win2d_SetPaletteColor(0);
    if ((Flags().displayOptions & 1) != 0)
        DrawDefPoints(2, mode);
    if (!s.WindowHighlightsByColor() && (std::abs(mode) == 10 || Flags().selected != 0))
        selection_Port().HighlightEntity(*this, selectedDraw ? 1 : mode);
    if (!PointMarks().empty())
        DrawPointMarks(this, mode);
}
