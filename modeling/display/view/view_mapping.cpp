// The view's conversions between world, view and screen space, the setting of
// its window with square pixels, the re-fitting to a window size, and the
// scroll-bar positions derived from the window.
//
// The conversions run for every point the program draws or picks, so they are
// plain arithmetic on the view's fields: no allocation, no lookup.
#include <algorithm>
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_mapping.h"

namespace {

// One pass over the points: the matrix (with the homogeneous divide unless the
// matrix is affine) and, when asked, the perspective divide towards the
// window centre (cx, cy) for an eye at z = d.
template <bool Affine, bool Perspective>
void Convert(int32_t count, Pt3D* points, const double (&m)[4][4], double d, double cx, double cy) {
    // The coefficients are copied to locals because the loop writes doubles through points, which
    // could otherwise force the matrix to be read again for each point.
    const double m00 = m[0][0], m01 = m[0][1], m02 = m[0][2], m03 = m[0][3];
    const double m10 = m[1][0], m11 = m[1][1], m12 = m[1][2], m13 = m[1][3];
    const double m20 = m[2][0], m21 = m[2][1], m22 = m[2][2], m23 = m[2][3];
    const double m30 = m[3][0], m31 = m[3][1], m32 = m[3][2], m33 = m[3][3];
    for (int32_t i = 0; i < count; ++i) {
        Pt3D& p = points[i];
        const double px = p.x, py = p.y, pz = p.z;
        double x = px * m00 + py * m10 + pz * m20 + m30;
        double y = px * m01 + py * m11 + pz * m21 + m31;
        double z = px * m02 + py * m12 + pz * m22 + m32;
        if constexpr (!Affine) {
            const double w = px * m03 + py * m13 + pz * m23 + m33;
            // A w of 1 would change nothing, and one within 1e-7 of zero would throw the point
            // towards infinity; both skip the division.
            if (w != 1.0 && std::fabs(w) >= 1e-7) {
                x /= w;
                y /= w;
                z /= w;
            }
        }
        if constexpr (Perspective) {
            // Points level with the eye or behind it stay undivided.
            const double zd = z - d;
            // The eye looks down -Z from z = d, so points in front of it have a negative zd. With
            // d = 100, cx = 0 and z = 50, an x of 10 becomes (0 - 1000) * -0.02 = 20: halfway to
            // the eye, offsets from the centre double. At z = 0 nothing moves. z itself stays
            // undivided, which PerspectiveToWorld relies on to undo the step.
            if (zd < -0.001) {
                // One division per point: the reciprocal serves x and y.
                const double r = 1.0 / zd;
                x = (cx * z - d * x) * r;
                y = (cy * z - d * y) * r;
            }
        }
        p.x = x;
        p.y = y;
        p.z = z;
    }
}

}  // namespace

// The sign of the stored distance is dropped, so -100 gives 100. The result is never 0, which
// PerspectiveToWorld needs because it divides by it.
double ViewClass::EyeDistance() const {
    // A distance of 0 (or NaN) reads as "off, 100", as GetPerspectiveDistance makes it.
    const double stored = data_.perspectiveDistance;
    return stored == 0.0 || std::isnan(stored) ? 100.0 : std::fabs(stored);
}

// ---- conversions -------------------------------------------------------------------

void ViewClass::WorldToViewPoints(int32_t count, Pt3D* points, int) const {
    if (points == nullptr || count <= 0)
        return;
    const ViewData& v = data_;
    const double(&m)[4][4] = v.matrix.m;
    // The matrix and the perspective switch are examined once for the whole batch, and one of four
    // instances of Convert then runs without testing them again for each point.
    const bool affine = view_IsAffine(m);
    // The zeros passed for the eye distance and centre are not read in these two instances.
    if (!IsPerspective()) {
        if (affine)
            Convert<true, false>(count, points, m, 0.0, 0.0, 0.0);
        else
            Convert<false, false>(count, points, m, 0.0, 0.0, 0.0);
        return;
    }
    const double d = EyeDistance();
    // Perspective converges on the centre of the current window, so the same world point can land
    // elsewhere in view space after the window moves.
    const double cx = (v.viewMax.x + v.viewMin.x) / 2.0;
    const double cy = (v.viewMax.y + v.viewMin.y) / 2.0;
    if (affine)
        Convert<true, true>(count, points, m, d, cx, cy);
    else
        Convert<false, true>(count, points, m, d, cx, cy);
}

// Undoes the perspective step of Convert, then applies the inverse matrix. With d = 100, a centre
// of 0 and z = 50, an x of 20 gives (0 + 50 * 20) / 100 = 10 again. This holds for points in front
// of the eye; those level with it or behind were never divided.
Pt3D ViewClass::PerspectiveToWorld(const Pt3D& view) const {
    const ViewData& v = data_;
    const double d = EyeDistance();
    const double cx = (v.viewMax.x + v.viewMin.x) / 2.0;
    const double cy = (v.viewMax.y + v.viewMin.y) / 2.0;
    const double z = view.z;
    Pt3D p((cx * z - (z - d) * view.x) / d, (cy * z - (z - d) * view.y) / d, z);
    Matrix3D_TransformPoint(&p, p, v.inverse);
    return p;
}

// Applies the inverse matrix alone, without undoing any perspective.
void ViewClass::ViewToWorld(double x, double y, double z, double* wx, double* wy, double* wz) const {
    Pt3D p(x, y, z);
    Matrix3D_TransformPoint(&p, p, data_.inverse);
    *wx = p.x;
    *wy = p.y;
    *wz = p.z;
}

Pt3D ViewClass::ViewToWorld(const Pt3D& view) const {
    Pt3D p;
    Matrix3D_TransformPoint(&p, view, data_.inverse);
    return p;
}

// Screen y grows downwards and view y upwards, so y is measured from the bottom edge sMaxY. On a
// 400 x 400 screen with a scale of 4 and the window's low corner at (-50, -50), pixel (300, 300)
// gives (25, -25). The scales must not be 0.
void ViewClass::ScreenToView(int16_t sx, int16_t sy, double* x, double* y, double* z) const {
    const ViewData& v = data_;
    // The pixel differences are whole numbers before the division.
    *x = static_cast<double>(static_cast<int>(sx) - v.sMinX) / v.xScale + v.viewMin.x;
    *y = static_cast<double>(static_cast<int>(v.sMaxY) - sy) / v.yScale + v.viewMin.y;
    *z = 0.0;
}

void ViewClass::ScreenToViewD(double sx, double sy, double* x, double* y, double* z) const {
    const ViewData& v = data_;
    *x = (sx - v.sMinX) / v.xScale + v.viewMin.x;
    *y = (v.sMaxY - sy) / v.yScale + v.viewMin.y;
    *z = 0.0;
}

namespace {

// A null output pointer is skipped. Picked points lie at view z = 0, the plane where perspective
// leaves x and y unchanged, so both branches describe the same point there.
void ViewPlaneToWorld(const ViewClass& view, double x, double y, double* wx, double* wy, double* wz) {
    const Pt3D p =
        view.IsPerspective() ? view.PerspectiveToWorld(Pt3D(x, y, 0.0)) : view.ViewToWorld(Pt3D(x, y, 0.0));
    if (wx != nullptr)
        *wx = p.x;
    if (wy != nullptr)
        *wy = p.y;
    if (wz != nullptr)
        *wz = p.z;
}

}  // namespace

void ViewClass::ScreenToWorld(int16_t sx, int16_t sy, double* x, double* y, double* z) const {
    double vx = 0.0, vy = 0.0, vz = 0.0;
    ScreenToView(sx, sy, &vx, &vy, &vz);
    ViewPlaneToWorld(*this, vx, vy, x, y, z);
}

void ViewClass::ScreenToWorldD(double sx, double sy, double* x, double* y, double* z) const {
    double vx = 0.0, vy = 0.0, vz = 0.0;
    ScreenToViewD(sx, sy, &vx, &vy, &vz);
    ViewPlaneToWorld(*this, vx, vy, x, y, z);
}

int16_t view_ClampToScreen(int16_t pixel) {
    // Without an application state the screen limit applies, as it does when nothing is being
    // printed.
    const int limit = globals != nullptr && globals->Printing != 0 ? VIEW_OUTPUT_LIMIT : VIEW_SCREEN_LIMIT;
    return static_cast<int16_t>(std::clamp<int>(pixel, -limit, limit));
}

void ViewClass::ViewToScreen(double x, double y, double, int16_t* sx, int16_t* sy) const {
    const ViewData& v = data_;
    // The double is brought into pixel range by view_ClampPixel first, since converting an
    // out-of-range double straight to int16_t is undefined. The 0.5 is added to the distance from
    // the left or bottom edge; ViewToScreenD adds none and does not clamp.
    if (sx != nullptr)
        *sx = view_ClampToScreen(view_ClampPixel(v.sMinX + ((x - v.viewMin.x) * v.xScale + 0.5)));
    if (sy != nullptr)
        *sy = view_ClampToScreen(view_ClampPixel(v.sMaxY - ((y - v.viewMin.y) * v.yScale + 0.5)));
}

void ViewClass::ViewToScreenD(double x, double y, double, double* sx, double* sy) const {
    const ViewData& v = data_;
    *sx = v.sMinX + (x - v.viewMin.x) * v.xScale;
    *sy = v.sMaxY - (y - v.viewMin.y) * v.yScale;
}

void ViewClass::WorldToScreen(double x, double y, double z, int16_t* sx, int16_t* sy) const {
    PointToScreen(Pt3D(x, y, z), sx, sy);
}

void ViewClass::WorldToScreenD(double x, double y, double z, double* sx, double* sy) const {
    Pt3D p(x, y, z);
    // Includes the perspective step when it is on, so the result matches what is drawn.
    WorldToViewPoints(1, &p);
    ViewToScreenD(p.x, p.y, p.z, sx, sy);
}

// ---- ModelView and CPView ------------------------------------------------------------

void ViewClass::GetViewWindow(double* left, double* right, double* top, double* bottom) const {
    *left = data_.viewMin.x;
    *right = data_.viewMax.x;
    *top = data_.viewMax.y;
    *bottom = data_.viewMin.y;
}

Pt3D ViewClass::ViewDirection() const {
    // Row 2 of the inverse is where the view's Z axis points in world space, from the scene
    // towards the viewer. It is opposite to the normal set by SetStandardView.
    Pt3D d(data_.inverse.m[2][0], data_.inverse.m[2][1], data_.inverse.m[2][2]);
    d.Normalize();
    return d;
}

void ViewClass::WorldToScreenD(const Pt3D& world, double* sx, double* sy) const {
    WorldToScreenD(world.x, world.y, world.z, sx, sy);
}

Pt3D ViewClass::ScreenToWorld(int x, int y) const {
    Pt3D p;
    ScreenToWorldD(x, y, &p.x, &p.y, &p.z);
    return p;
}

Pt3D ViewClass::ScreenToViewPlane(double sx, double sy) const {
    Pt3D p;
    ScreenToViewD(sx, sy, &p.x, &p.y, &p.z);
    return p;
}

void ViewClass::VisibleWindow(double* left, double* right) const {
    *left = data_.viewMin.x;
    *right = data_.viewMax.x;
}

EntRect ViewClass::ScreenRect() const {
    return EntRect{data_.sMinX, data_.sMinY, data_.sMaxX, data_.sMaxY};
}

// ---- the view window -------------------------------------------------------------------

void ViewClass::PushWindow(const ViewWindow& window) {
    ViewData& v = data_;
    // The modulo keeps the slot inside the ring whatever index the view holds. Once the ring is
    // full the oldest window is overwritten: from slot 7 of 8 the index returns to 0. Only x and y
    // are recorded, not the depth.
    const int i = v.ringIndex % VIEW_RING_SIZE;
    v.ring[0][i] = window.min.x;
    v.ring[1][i] = window.min.y;
    v.ring[3][i] = window.max.x;
    v.ring[4][i] = window.max.y;
    v.ringIndex = static_cast<uint8_t>((i + 1) % VIEW_RING_SIZE);
}

void ViewClass::PushOldView() {
    PushWindow(CurrentWindow());
}

// All tests come before the first write, so a refused window leaves the view and its ring as they
// were. A null shown means that no earlier window is recorded.
bool ViewClass::ShowWindow(const double corners[6], const ViewWindow* shown) {
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(corners[i]))
            return false;
    const double x0 = std::min(corners[0], corners[3]);
    const double x1 = std::max(corners[0], corners[3]);
    const double y0 = std::min(corners[1], corners[4]);
    const double y1 = std::max(corners[1], corners[4]);
    const double z0 = std::min(corners[2], corners[5]);
    const double z1 = std::max(corners[2], corners[5]);
    ViewData& v = data_;
    const double sw = static_cast<double>(v.sMaxX) - v.sMinX;
    const double sh = static_cast<double>(v.sMaxY) - v.sMinY;
    const double w = x1 - x0;
    const double h = y1 - y0;
    // Only a window tiny in both directions is refused. A flat one still works, because the scale
    // below is then taken from the other side.
    if (std::fabs(w) < 0.0001 && std::fabs(h) < 0.0001)
        return false;
    // Also catches an empty or reversed screen rectangle, and so protects the division by sw.
    if (sw < 2.0 || sh < 2.0)
        return false;
    // Corners near the ends of the double range overflow the width or height
    // (or, once the screen's shape is kept, the half sizes): such a window
    // would leave a scale of 0 and an infinite window, and is refused whole.
    if (!std::isfinite(w) || !std::isfinite(h))
        return false;
    const double aspect = sh / sw;
    // The smaller of the two possible scales is chosen, so the whole requested window stays
    // visible. A 10 x 10 window on a 400 x 200 screen takes 200 / 10 = 20, not 40, and is widened
    // to 20 x 10 about the same centre.
    const double scale = std::fabs(w) * aspect < std::fabs(h) ? sh / h : sw / w;
    const double hw = sw / scale / 2.0;
    const double hh = sh / scale / 2.0;
    // Halving before adding keeps the sum of two very large corners from overflowing.
    const double mx = x0 / 2.0 + x1 / 2.0;
    const double my = y0 / 2.0 + y1 / 2.0;
    const double minX = mx - hw, maxX = minX + 2.0 * hw;
    const double minY = my - hh, maxY = minY + 2.0 * hh;
    if (!(std::isfinite(scale) && scale > 0.0) || !std::isfinite(minX) || !std::isfinite(maxX) ||
        !std::isfinite(minY) || !std::isfinite(maxY))
        return false;
    // The earlier window is recorded only once the new one is certain to be accepted.
    if (shown != nullptr)
        PushWindow(*shown);
    v.xScale = v.yScale = scale;
    v.viewMin.x = minX;
    v.viewMax.x = maxX;
    v.viewMin.y = minY;
    v.viewMax.y = maxY;
    // The depth is kept as asked for and takes no part in the scale.
    v.requestedDepthLow = z0;
    v.requestedDepthHigh = z1;
    if (v.drawingViewFlag == 0)
        entlist_SetExtentsStale(1);
    return true;
}

bool ViewClass::SetViewWindow(double x0, double y0, double z0, double x1, double y1, double z1) {
    const double corners[6] = {x0, y0, z0, x1, y1, z1};
    // Copied before ShowWindow overwrites the fields it comes from.
    const ViewWindow shown = CurrentWindow();
    return ShowWindow(corners, &shown);
}

bool ViewClass::ShowExtents(double x0, double y0, double z0, double x1, double y1, double z1, int16_t margin,
                            const ViewWindow* shown) {
    // Tested here as well as in ShowWindow because the fields below are written before that call.
    for (double c : {x0, y0, z0, x1, y1, z1})
        if (!std::isfinite(c))
            return false;
    if (margin != 0) {
        // The high side's margin is computed from the already moved low side: 0 to 10 becomes -2
        // to 12.4.
        x0 -= 0.2 * std::fabs(x1 - x0);
        y0 -= 0.2 * std::fabs(y1 - y0);
        x1 += 0.2 * std::fabs(x1 - x0);
        y1 += 0.2 * std::fabs(y1 - y0);
    }
    ViewData& v = data_;
    v.viewMin.x = x0;
    v.viewMin.y = y0;
    v.viewMax.x = x1;
    v.viewMax.y = y1;
    // The depth runs from the eye to the eye mirrored through the reference point.
    Pt3D depth[2] = {v.eye, v.reference * 2.0 - v.eye};
    WorldToViewPoints(2, depth);
    // The minimum takes the eye's side, which is the larger z: a standard view from 500 away gets
    // 500 here and -500 in the maximum.
    v.viewMin.z = depth[0].z;
    v.viewMax.z = depth[1].z;
    const double corners[6] = {x0, y0, z0, x1, y1, z1};
    return ShowWindow(corners, shown);
}

bool ViewClass::SetViewExtents(double x0, double y0, double z0, double x1, double y1, double z1,
                               int16_t margin) {
    // The ring keeps the window the user saw, not the box asked for.
    const ViewWindow shown = CurrentWindow();
    return ShowExtents(x0, y0, z0, x1, y1, z1, margin, &shown);
}

void view_CurrentWindowSize(int16_t* width, int16_t* height) {
    int16_t w = 400;
    int16_t h = 400;
    ViewHost& host = view_Host();
    // Both sizes are set again on failure, so a host that wrote one of them before giving up has
    // no effect.
    if (!host.GetWindowSize(host.CurrentWindow(), &w, &h)) {
        w = 400;
        h = 400;
    }
    *width = w;
    *height = h;
}

void ViewClass::RefitToCurrentWindow() {
    int16_t w = 0;
    int16_t h = 0;
    view_CurrentWindowSize(&w, &h);
    // The screen rectangle has to be set first, because ShowWindow takes the window's new shape
    // from it. A 20 x 10 window moved to a 200 x 200 screen becomes 20 x 20; the previous window
    // goes into the ring.
    SetScreenExtents(0, 0, w, h);
    const ViewData& v = data_;
    SetViewExtents(v.viewMin.x, v.viewMin.y, v.viewMin.z, v.viewMax.x, v.viewMax.y, v.viewMax.z, 0);
}

void view_RefitAllViews() {
    for (EntListElement* e = EntListClass::GetHead(ViewList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        // Tests the type alone, so views that are not live are refitted too.
        if (entity == nullptr || entity->Type() != ENT_VIEW)
            continue;
        if (auto* view = dynamic_cast<ViewClass*>(entity); view != nullptr)
            view->RefitToCurrentWindow();
    }
}

// ---- scroll bars ---------------------------------------------------------------------------

void view_GetModelExtentsXY(Pt3D* min, Pt3D* max) {
    entlist_GetExtents(EXTENTS_VIEW, &min->x, &min->y, &min->z, &max->x, &max->y, &max->z, 0);
    // A minimum still at the far limit marks a model without extents; x and y then collapse to the
    // origin, while z keeps what entlist_GetExtents gave.
    if (min->x == ENT_FAR_LIMIT) {
        min->x = min->y = 0.0;
        max->x = max->y = 0.0;
    }
}

// The result falls from 1 to 0 as the window moves from the model's low end to its high end: for a
// model of 0 to 30, a window of 0 to 10 gives 1 and one of 20 to 30 gives 0. A window larger than
// the model measures the model's place inside it instead. Nearly equal sizes give 0.5, which
// avoids dividing by almost nothing, and a window beyond the model is clamped.
double view_ScrollFraction(double windowMin, double windowMax, double modelMin, double modelMax) {
    const double a = windowMax - windowMin;
    const double b = modelMax - modelMin;
    const double c = windowMin;
    const double e = modelMin;
    double r = 0.5;
    if (a > b) {
        if (a - b > 1e-6)
            r = (e - c) / (a - b);
    } else if (b - a > 1e-6) {
        r = 1.0 - (c - e) / (b - a);
    }
    return std::clamp(r, 0.0, 1.0);
}

void view_ScrollPositions(int16_t* horizontal, int16_t* vertical) {
    double rx = 0.5;
    double ry = 0.5;
    if (gWindowView != nullptr) {
        Pt3D min;
        Pt3D max;
        view_GetModelExtentsXY(&min, &max);
        const ViewData& v = gWindowView->Data();
        rx = view_ScrollFraction(v.viewMin.x, v.viewMax.x, min.x, max.x);
        ry = view_ScrollFraction(v.viewMin.y, v.viewMax.y, min.y, max.y);
    }
    // The casts cut off the fraction, so positions are whole numbers from 0 to 100. The horizontal
    // one is reversed: a window at the model's left end has rx = 1 and position 0, while one at
    // the bottom has ry = 1 and position 100. Without gWindowView both are 50.
    const auto px = static_cast<int16_t>(100.0 * rx);
    const auto py = static_cast<int16_t>(100.0 * ry);
    *horizontal = static_cast<int16_t>(100 - px);
    *vertical = py;
}

void view_UpdateScrollBars() {
    int16_t horizontal = 0;
    int16_t vertical = 0;
    view_ScrollPositions(&horizontal, &vertical);
    ViewHost& host = view_Host();
    host.SetScrollBar(1, horizontal);
    host.SetScrollBar(2, vertical);
}
