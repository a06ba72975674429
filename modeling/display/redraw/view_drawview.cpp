// ViewDrawView (see view_drawview.h).
#include "modeling/display/redraw/view_drawview.h"

#include "modeling/display/view/view.h"

// Answers the OpenGL layer's questions about a view by passing each one to the ViewClass behind
// it. Nothing is cached here, so the answers follow changes to the view at once. The methods read
// through view_ without testing it, so a view must be set before the first call;
// redraw_CurrentDrawView does this with gCurView.
Matrix3D ViewDrawView::ViewMatrix() const {
    return view_->Data().matrix;
}
Matrix3D ViewDrawView::ViewMatrixInverse() const {
    return view_->Data().inverse;
}
Pt3D ViewDrawView::ViewMin() const {
    return view_->Data().viewMin;
}
Pt3D ViewDrawView::ViewMax() const {
    return view_->Data().viewMax;
}
DrawScreenRect ViewDrawView::ScreenRect() const {
    const ViewData& d = view_->Data();
    return {d.sMinX, d.sMaxX, d.sMinY, d.sMaxY};
}
double ViewDrawView::XScale() const {
    return view_->Data().xScale;
}
double ViewDrawView::YScale() const {
    return view_->Data().yScale;
}
double ViewDrawView::PerspectiveDistance() const {
    // A view without perspective answers 0 rather than its eye distance.
    return view_->IsPerspective() ? view_->EyeDistance() : 0.0;
}
Pt3D ViewDrawView::EyePt() const {
    return view_->Data().eye;
}
Pt3D ViewDrawView::RefPt() const {
    return view_->Data().reference;
}
Pt3D ViewDrawView::UpPt() const {
    return view_->Data().up;
}
Pt3D ViewDrawView::ViewNorm() const {
    return view_->Data().normal;
}
void ViewDrawView::GetEyeAndTarget(Pt3D* eye, Pt3D* target, double* nearDistance, double* farDistance) const {
    view_->GetEyeAndTarget(eye, target, nearDistance, farDistance, view_->IsPerspective() ? 1 : 0);
}
bool ViewDrawView::IsDrawingView() const {
    return view_->Data().drawingViewFlag != 0;
}
void ViewDrawView::WorldToViewPoints(Pt3D* points, int count) const {
    view_->WorldToViewPoints(count, points);
}
Pt3D ViewDrawView::ViewToWorld(const Pt3D& p) const {
    return view_->ViewToWorld(p);
}
void ViewDrawView::WorldToScreen(const Pt3D& world, int16_t* h, int16_t* v) const {
    view_->PointToScreen(world, h, v);
}
void ViewDrawView::ViewToScreen(const Pt3D& p, int16_t* h, int16_t* v) const {
    view_->ViewToScreen(p.x, p.y, p.z, h, v);
}
Pt3D ViewDrawView::ScreenToView(int h, int v) const {
    Pt3D p;
    // The coordinates are narrowed to 16 bits, so they must fit that range; ScreenToViewD takes
    // doubles instead.
    view_->ScreenToView(static_cast<int16_t>(h), static_cast<int16_t>(v), &p.x, &p.y, &p.z);
    return p;
}
Pt3D ViewDrawView::ScreenToViewD(double h, double v) const {
    Pt3D p;
    view_->ScreenToViewD(h, v, &p.x, &p.y, &p.z);
    return p;
}
Pt3D ViewDrawView::ScreenToWorld(int h, int v) const {
    return view_->ScreenToWorld(h, v);
}

DrawView* redraw_CurrentDrawView() {
    // One shared object serves all calls and is pointed at the current view each time, so a
    // pointer kept from an earlier call follows later views. Callers must not delete it.
    static ViewDrawView current;
    if (gCurView == nullptr)
        return nullptr;
    current.SetView(gCurView);
    return &current;
}
