// A ViewClass seen through the OpenGL layer's view interface (DrawView): the
// frames and primitives map points exactly as the view model does, because
// every conversion is the view's own.
#pragma once

#include "modeling/display/gl/drawview.h"

class ViewClass;

class ViewDrawView final : public DrawView {
  public:
    explicit ViewDrawView(ViewClass* view = nullptr) : view_(view) {}
    void SetView(ViewClass* view) { view_ = view; }
    ViewClass* View() const { return view_; }

    Matrix3D ViewMatrix() const override;
    Matrix3D ViewMatrixInverse() const override;
    Pt3D ViewMin() const override;
    Pt3D ViewMax() const override;
    DrawScreenRect ScreenRect() const override;
    double XScale() const override;
    double YScale() const override;
    double PerspectiveDistance() const override;
    Pt3D EyePt() const override;
    Pt3D RefPt() const override;
    Pt3D UpPt() const override;
    Pt3D ViewNorm() const override;
    void GetEyeAndTarget(Pt3D* eye, Pt3D* target, double* nearDistance, double* farDistance) const override;
    bool IsDrawingView() const override;

    void WorldToViewPoints(Pt3D* points, int count) const override;
    Pt3D ViewToWorld(const Pt3D& p) const override;
    void WorldToScreen(const Pt3D& world, int16_t* h, int16_t* v) const override;
    void ViewToScreen(const Pt3D& p, int16_t* h, int16_t* v) const override;
    Pt3D ScreenToView(int h, int v) const override;
    Pt3D ScreenToViewD(double h, double v) const override;
    Pt3D ScreenToWorld(int h, int v) const override;

  private:
    ViewClass* view_;
};

// The drawing layer's current view follows gCurView (installed by the program).
DrawView* redraw_CurrentDrawView();
