// A view with fixed fields for the drawing layer's tests and benchmarks: a plan
// view onto a rectangle of the XY plane, or a camera looking at a target, in
// parallel or perspective, on a screen of a given size.
#pragma once

#include "modeling/display/gl/drawview.h"
#include "modeling/math/matrix3d.h"

namespace torvex::test {

class FixedView : public DrawView {
  public:
    // Looking down −z onto the rectangle (x0, y0)–(x1, y1), which fills a
    // screen of width × height pixels (square pixels when the shapes agree).
    static FixedView Plan(double x0, double y0, double x1, double y1, int width, int height) {
        FixedView v;
        v.min_ = Pt3D(x0, y0, 100.0);
        v.max_ = Pt3D(x1, y1, -900.0);
        v.rect_ = {0, static_cast<int16_t>(width), 0, static_cast<int16_t>(height)};
        v.xs_ = width / (x1 - x0);
        v.ys_ = height / (y1 - y0);
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        v.eye_ = Pt3D(cx, cy, 100.0);
        v.ref_ = Pt3D(cx, cy, 0.0);
        v.up_ = Pt3D(0, 1, 0);
        v.norm_ = Pt3D(0, 0, 1);
        v.near_ = 1.0;
        v.far_ = 1000.0;
        return v;
    }

    // A camera at eye looking at target; the view window is 2 × halfHeight
    // high on the plane through the target, and the eye sits at the
    // perspective distance when perspective is on.
    static FixedView LookAt(const Pt3D& eye, const Pt3D& target, const Pt3D& up, double halfHeight, int width,
                            int height, bool perspective) {
        FixedView v;
        Pt3D z = eye - target;
        const double distance = z.Length();
        z.Normalize();
        Pt3D x = up ^ z;
        x.Normalize();
        const Pt3D y = z ^ x;
        const double r0[4] = {x.x, y.x, z.x, 0};
        const double r1[4] = {x.y, y.y, z.y, 0};
        const double r2[4] = {x.z, y.z, z.z, 0};
        const double r3[4] = {-(target * x), -(target * y), -(target * z), 1};
        v.m_ = Matrix3D(r0, r1, r2, r3);
        const double halfWidth = halfHeight * width / height;
        v.min_ = Pt3D(-halfWidth, -halfHeight, distance);
        v.max_ = Pt3D(halfWidth, halfHeight, -distance);
        v.rect_ = {0, static_cast<int16_t>(width), 0, static_cast<int16_t>(height)};
        v.xs_ = v.ys_ = height / (2 * halfHeight);
        v.d_ = perspective ? distance : 0.0;
        v.eye_ = eye;
        v.ref_ = target;
        v.up_ = up;
        v.norm_ = z;
        v.near_ = distance * 0.05;
        v.far_ = distance * 3.0;
        return v;
    }

    Matrix3D ViewMatrix() const override { return m_; }
    Matrix3D ViewMatrixInverse() const override {
        Matrix3D inverse;
        Matrix3D_Inverse(m_, &inverse);
        return inverse;
    }
    Pt3D ViewMin() const override { return min_; }
    Pt3D ViewMax() const override { return max_; }
    DrawScreenRect ScreenRect() const override { return rect_; }
    double XScale() const override { return xs_; }
    double YScale() const override { return ys_; }
    double PerspectiveDistance() const override { return d_; }
    Pt3D EyePt() const override { return eye_; }
    Pt3D RefPt() const override { return ref_; }
    Pt3D UpPt() const override { return up_; }
    Pt3D ViewNorm() const override { return norm_; }
    void GetEyeAndTarget(Pt3D* eye, Pt3D* target, double* nearDistance, double* farDistance) const override {
        *eye = eye_;
        *target = ref_;
        *nearDistance = near_;
        *farDistance = far_;
    }
    bool IsDrawingView() const override { return drawingView_; }

    void SetDrawingView(bool on) { drawingView_ = on; }

  private:
    Matrix3D m_;
    Pt3D min_, max_;
    DrawScreenRect rect_;
    double xs_ = 1, ys_ = 1, d_ = 0;
    Pt3D eye_, ref_, up_, norm_;
    double near_ = 1, far_ = 1000;
    bool drawingView_ = false;
};

}  // namespace torvex::test
