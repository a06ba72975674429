// The default conversions of DrawView, following the view mapping exactly, and
// the source of the current view.
#include "modeling/display/gl/drawview.h"

#include <cmath>
#include <utility>

#include "modeling/appstate/appsettings.h"

namespace {

std::function<DrawView*()>& ViewSource() {
    static std::function<DrawView*()> source;
    return source;
}

// The perspective divide about the window centre (cx, cy) with the eye at z = d;
// points level with the eye or behind it stay undivided.
void PerspectiveDivide(Pt3D* p, double d, double cx, double cy) {
    const double zd = p->z - d;
    if (zd < -0.001) {
        p->x = (cx * p->z - d * p->x) / zd;
        p->y = (cy * p->z - d * p->y) / zd;
    }
}

}  // namespace

DrawView* draw_CurrentView() {
    const auto& source = ViewSource();
    return source ? source() : nullptr;
}

void draw_SetViewSource(std::function<DrawView*()> source) {
    ViewSource() = std::move(source);
}

DrawViewScope::DrawViewScope(DrawView* view) : previous_(ViewSource()) {
    ViewSource() = [view]() { return view; };
}

DrawViewScope::~DrawViewScope() {
    ViewSource() = std::move(previous_);
}

int16_t draw_ClampPixel(double f) {
    if (f > 32735.0)
        return 32735;
    if (!(f >= -32736.0))  // a NaN fails every comparison and lands here
        return -32736;
    return static_cast<int16_t>(f);
}

int16_t draw_ClampPixelOutput(int16_t p) {
    const int16_t limit = (globals != nullptr && globals->Printing) ? 32700 : 16000;
    if (p > limit)
        return limit;
    if (p < -limit)
        return static_cast<int16_t>(-limit);
    return p;
}

void DrawView::WorldToViewPoints(Pt3D* points, int count) const {
    if (points == nullptr || count <= 0)
        return;
    Pt3D_TransformArrayH(count, points, ViewMatrix());
    const double d = PerspectiveDistance();
    if (d <= 0.0)
        return;
    const Pt3D lo = ViewMin();
    const Pt3D hi = ViewMax();
    const double cx = (hi.x + lo.x) / 2.0;
    const double cy = (hi.y + lo.y) / 2.0;
    for (int i = 0; i < count; ++i)
        PerspectiveDivide(&points[i], d, cx, cy);
}

Pt3D DrawView::ViewToWorld(const Pt3D& view) const {
    Pt3D out;
    Matrix3D_TransformPoint(&out, view, ViewMatrixInverse());
    return out;
}

void DrawView::WorldToScreen(const Pt3D& world, int16_t* h, int16_t* v) const {
    Pt3D p = world;
    WorldToViewPoints(&p, 1);
    const Pt3D lo = ViewMin();
    const DrawScreenRect r = ScreenRect();
    *h = draw_ClampPixel(r.minX + ((p.x - lo.x) * XScale() + 0.5));
    *v = draw_ClampPixel(r.maxY - ((p.y - lo.y) * YScale() + 0.5));
}

void DrawView::ViewToScreen(const Pt3D& view, int16_t* h, int16_t* v) const {
    const Pt3D lo = ViewMin();
    const DrawScreenRect r = ScreenRect();
    if (h != nullptr)
        *h = draw_ClampPixelOutput(draw_ClampPixel(r.minX + ((view.x - lo.x) * XScale() + 0.5)));
    if (v != nullptr)
        *v = draw_ClampPixelOutput(draw_ClampPixel(r.maxY - ((view.y - lo.y) * YScale() + 0.5)));
}

Pt3D DrawView::ScreenToView(int h, int v) const {
    const Pt3D lo = ViewMin();
    const DrawScreenRect r = ScreenRect();
    return Pt3D(static_cast<double>(h - r.minX) / XScale() + lo.x,
                static_cast<double>(r.maxY - v) / YScale() + lo.y, 0.0);
}

Pt3D DrawView::ScreenToViewD(double h, double v) const {
    const Pt3D lo = ViewMin();
    const DrawScreenRect r = ScreenRect();
    return Pt3D((h - r.minX) / XScale() + lo.x, (r.maxY - v) / YScale() + lo.y, 0.0);
}

Pt3D DrawView::ScreenToWorld(int h, int v) const {
    Pt3D p = ScreenToView(h, v);
    // On the view plane (z = 0) the perspective divide moves nothing, so the
    // inverse matrix alone brings the point back with and without perspective.
    Pt3D out;
    Matrix3D_TransformPoint(&out, p, ViewMatrixInverse());
    return out;
}
