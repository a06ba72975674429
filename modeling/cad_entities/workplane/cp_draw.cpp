// Work-plane display: the axes icon drawn at the plane's origin at a size tied
// to the view, and the grid laid in the plane, both through the drawing layer
// of the current view. The grid's spacings and sizes come from the settings
// file, so they are checked before use: spacings must be positive, the number
// of cells is clamped, and minor lines are left out when there would be more
// of them than a screen can show.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_draw.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/xform_build.h"

namespace {

Pt3D WithLength(const Pt3D& v, double length) {
    Pt3D out;
    Pt3D_WithLength(&out, v, length);
    return out;
}

bool ValidSpacing(double s) {
    return std::isfinite(s) && s > 0.0;
}

// Whether a step vector covers at least n pixels on the screen. Measured in
// unclamped screen positions: far from the origin at high zoom the clamped
// ones would both sit on the drawable range's edge.
bool Visible(const CPView& view, const Pt3D& step, double n) {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    view.WorldToScreenD(Pt3D(0, 0, 0), &x0, &y0);
    view.WorldToScreenD(step, &x1, &y1);
    return std::hypot(x1 - x0, y1 - y0) >= n;
}

// Minor lines per major cell: trunc(major / minor) - 1, never negative; -1
// when the spacings give no usable count.
int64_t MinorCount(double major, double minor) {
    if (!ValidSpacing(minor))
        return -1;
    const double k = std::trunc(major / minor) - 1.0;
    if (!(k < static_cast<double>(CP_GRID_MAX_MINOR_PER_CELL) + 1.0))
        return -1;
    return k < 0 ? 0 : static_cast<int64_t>(k);
}

void DrawLine(CPServices& s, const Pt3D& a, const Pt3D& b) {
    const Pt3D points[2] = {a, b};
    s.draw_PolyLine3D(points, 2);
}

Color8 MinorColor(const Color8& grid, const Color8& bg) {
    auto mix = [](uint8_t g, uint8_t b) { return static_cast<uint8_t>((g + 3 * b) / 4); };
    return Color8(mix(grid.red, bg.red), mix(grid.green, bg.green), mix(grid.blue, bg.blue));
}

}  // namespace

CPGridPlan cp_PlanGrid(const CPGridPrefs& prefs) {
    CPGridPlan plan;
    if (!ValidSpacing(prefs.gridDX) || !ValidSpacing(prefs.gridDY))
        return plan;
    plan.valid = true;
    plan.sizeX = std::clamp<int32_t>(prefs.sizeX, 0, CP_GRID_MAX_SIZE);
    plan.sizeY = std::clamp<int32_t>(prefs.sizeY, 0, CP_GRID_MAX_SIZE);
    const int64_t kx = MinorCount(prefs.gridDX, prefs.snapDX);
    const int64_t ky = MinorCount(prefs.gridDY, prefs.snapDY);
    if (kx < 0 || ky < 0)
        return plan;
    const int64_t items = prefs.displayAsDots ? (2 * plan.sizeX * kx) * (2 * plan.sizeY * (ky + 1))
                                              : 2 * plan.sizeX * kx + 2 * plan.sizeY * ky;
    if (items > CP_GRID_MAX_MINOR_ITEMS)
        return plan;
    plan.minor = true;
    plan.minorX = static_cast<int32_t>(kx);
    plan.minorY = static_cast<int32_t>(ky);
    return plan;
}

void CPClass::DrawAxes(int16_t mode) {
    CPServices& s = cp_Services();
    if (s.GridPrefs().gridShown)
        DrawGrid(mode);
    if (mode != 0 && showAxes_ == 0)
        return;
    if (mode == 1) {
        s.win2d_SetColor(s.ForegroundColor());
        s.win2d_SetPenStyle(1, 1, 1);
    } else if (mode == 0) {
        s.win2d_SetColor(prefs_Port().GetBackgroundColor());
        s.win2d_SetPenStyle(0, 1, 1);
    }
    const CPView* view = s.CurrentView();
    if (view == nullptr)
        return;
    double left = 0.0, right = 0.0;
    view->VisibleWindow(&left, &right);
    // The X arrow (8 units) spans one tenth of the view's width at every zoom.
    const double u = 0.0125 * (right - left);

    const Pt3D worldAxes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    const Pt3D planeAxes[3] = {dispXAxis_, dispYAxis_, dispNormal_};
    Matrix3D m;
    Matrix3D_FrameToFrame(Pt3D(0, 0, 0), worldAxes, Pt3D(0, 0, 0), planeAxes, &m);
    m.ScaleUniform(u);
    m.Translate(origin_.x, origin_.y, origin_.z);

    std::vector<Pt3D> icon(static_cast<std::size_t>(NumDefPts()));
    for (std::size_t i = 0; i < icon.size(); ++i)
        icon[i] = RefPts(static_cast<int32_t>(i));
    if (!icon.empty()) {
        Pt3D_TransformArray(static_cast<int>(icon.size()), icon.data(), m);
        s.draw_PolyLine3D(icon.data(), static_cast<int>(icon.size()));
    }
    s.draw_Vector3D(origin_, dispNormal_, 5.0 * u, mode);
}

void CPClass::DrawGrid(int16_t) {
    CPServices& s = cp_Services();
    const CPView* view = s.CurrentView();
    if (view == nullptr)
        return;
    const CPGridPrefs prefs = s.GridPrefs();
    const CPGridPlan plan = cp_PlanGrid(prefs);
    if (!plan.valid)
        return;
    const double gdx = prefs.gridDX;
    const double gdy = prefs.gridDY;

    // 1. The visible area on the plane: the screen corners placed and snapped
    // to the major lattice; when the plane is seen edge-on they collapse onto a
    // line and a small area around the centre stands in.
    const EntRect r = view->ScreenRect();
    const int px[4][2] = {{r.left, r.bottom}, {r.right, r.bottom}, {r.left, r.top}, {r.right, r.top}};
    auto placed = [&](int x, int y) {
        Pt3D p = WorldToPlane(view->ScreenToWorld(x, y));
        SnapToSpacing(gdx, gdy, &p);
        return p;
    };
    Pt3D corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = placed(px[i][0], px[i][1]);
    bool edgeOn = false;
    for (int i = 0; i < 4 && !edgeOn; ++i)
        edgeOn = Pt3D_Collinear(corners[i], corners[(i + 1) % 4], corners[(i + 2) % 4]);
    if (edgeOn) {
        const Pt3D c = placed((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        const Pt3D x = dispXAxis_ * gdx;
        const Pt3D y = dispYAxis_ * gdy;
        corners[0] = c - x + y;
        corners[1] = c + x + y;
        corners[2] = c - x - y;
        corners[3] = c + x - y;
    }

    // 2. The extents of the corners along the axes give the step directions
    // and, in lengths from the origin, the part of the plane the view shows.
    auto extent = [&](const Pt3D& axis, double* shownLo, double* shownHi) {
        double lo = 0.0, hi = 0.0;
        Pt3D footLo, footHi;
        for (int i = 0; i < 4; ++i) {
            Pt3D foot;
            const double t = Pt3D_ProjectOnSegment(corners[i], origin_, origin_ + axis, &foot);
            if (i == 0 || t < lo) {
                lo = t;
                footLo = foot;
            }
            if (i == 0 || t > hi) {
                hi = t;
                footHi = foot;
            }
        }
        *shownLo = lo * axis.Length();
        *shownHi = hi * axis.Length();
        return footHi - footLo;
    };
    double loX = 0.0, hiX = 0.0, loY = 0.0, hiY = 0.0;
    const Pt3D extentX = extent(dispXAxis_, &loX, &hiX);
    const Pt3D extentY = extent(dispYAxis_, &loY, &hiY);
    const Pt3D gx = WithLength(extentX, gdx);
    const Pt3D gy = WithLength(extentY, gdy);

    // 3. Too dense to be seen: nothing, or only the major lines.
    if (!Visible(*view, gx, 7) || !Visible(*view, gy, 7))
        return;
    // 4. Only the cells the view shows, one more on each side, are drawn: the
    // lines' numbers from the grid's first line, held to the grid.
    const int32_t sizeX = plan.sizeX;
    const int32_t sizeY = plan.sizeY;
    const auto shown = [](double lo, double hi, double spacing, int32_t size, int32_t* from, int32_t* to) {
        const double last = 2.0 * size;
        *from = static_cast<int32_t>(std::clamp(std::floor(lo / spacing) - 1.0 + size, 0.0, last));
        *to = static_cast<int32_t>(std::clamp(std::ceil(hi / spacing) + 1.0 + size, 0.0, last));
    };
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    shown(loX, hiX, gdx, sizeX, &x0, &x1);
    shown(loY, hiY, gdy, sizeY, &y0, &y1);
    // The minor lines are planned for the cells drawn, not for the whole grid.
    CPGridPrefs drawn = prefs;
    drawn.sizeX = (x1 - x0 + 1) / 2;
    drawn.sizeY = (y1 - y0 + 1) / 2;
    const CPGridPlan minorPlan = cp_PlanGrid(drawn);
    bool minor = minorPlan.minor;
    Pt3D sx, sy;
    if (minor) {
        sx = WithLength(extentX, prefs.snapDX);
        sy = WithLength(extentY, prefs.snapDY);
        minor = Visible(*view, sx, 6) && Visible(*view, sy, 6);
    }

    const Color8 majorColor = prefs.gridColor;
    const Color8 minorColor = prefs.displayAsDots
                                  ? prefs.gridColor
                                  : MinorColor(prefs.gridColor, prefs_Port().GetBackgroundColor());
    s.win2d_SetPenStyle(1, 1, 1);
    s.gl_EdgeOffset(0);

    const Pt3D start = origin_ - gx * sizeX - gy * sizeY;
    s.SetGridStartCorners(start, start);

    // Lines parallel to Y, stepping along X.
    const Pt3D spanY = gy * static_cast<double>(y1 - y0);
    for (int32_t i = x0; i <= x1; ++i) {
        const Pt3D p = start + gx * i + gy * y0;
        s.win2d_SetColor(majorColor);
        DrawLine(s, p, p + spanY);
        if (!minor || i == x1 || minorPlan.minorX == 0)
            continue;
        s.win2d_SetColor(minorColor);
        for (int32_t j = 1; j <= minorPlan.minorX; ++j) {
            const Pt3D q = p + sx * j;
            if (prefs.displayAsDots)
                s.draw_PointRow((y1 - y0) * (minorPlan.minorY + 1), q, sy);
            else
                DrawLine(s, q, q + spanY);
        }
    }
    // Lines parallel to X, stepping along Y; in dots mode the rows above have
    // already placed every minor point.
    const Pt3D spanX = gx * static_cast<double>(x1 - x0);
    for (int32_t i = y0; i <= y1; ++i) {
        const Pt3D p = start + gy * i + gx * x0;
        s.win2d_SetColor(majorColor);
        DrawLine(s, p, p + spanX);
        if (!minor || prefs.displayAsDots || i == y1 || minorPlan.minorY == 0)
            continue;
        s.win2d_SetColor(minorColor);
        for (int32_t j = 1; j <= minorPlan.minorY; ++j) {
            const Pt3D q = p + sy * j;
            DrawLine(s, q, q + spanX);
        }
    }
    s.gl_EdgeOffset(1);
}
