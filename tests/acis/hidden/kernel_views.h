// Fixed views for the kernel's hidden lines: a camera from an eye, a target and an up
// direction, with a view window, in parallel or in perspective.
#pragma once

#include <cmath>

#include "modeling/cad_entities/entity/kernel_view.h"

namespace torvex::test {

class FixedKernelView : public KernelView {
  public:
    // View space: origin at the target, z towards the eye, x to the right, y up.
    FixedKernelView(const Pt3D& eye, const Pt3D& target, const Pt3D& up, bool perspective)
        : eye_(eye), target_(target), perspective_(perspective) {
        z_ = Unit(eye - target);
        x_ = Unit(Cross(up, z_));
        y_ = Cross(z_, x_);
        distance_ = Length(eye - target);
    }

    void SetWindow(double left, double right, double bottom, double top) {
        left_ = left;
        right_ = right;
        bottom_ = bottom;
        top_ = top;
    }

    void GetEyeAndTarget(Pt3D* eye, Pt3D* target, double* nearDistance, double* farDistance,
                         int16_t) const override {
        *eye = eye_;
        *target = target_;
        *nearDistance = 0.01;
        *farDistance = 2 * distance_;
    }
    void WorldToViewPoints(int32_t count, Pt3D* points, int) const override {
        for (int32_t i = 0; i < count; ++i) {
            const Pt3D d = points[i] - target_;
            Pt3D v(Dot(d, x_), Dot(d, y_), Dot(d, z_));
            if (perspective_) {
                const double f = distance_ / (distance_ - v.z);
                v.Set(v.x * f, v.y * f, v.z);
            }
            points[i] = v;
        }
    }
    Pt3D ViewToWorld(const Pt3D& v) const override { return target_ + x_ * v.x + y_ * v.y + z_ * v.z; }
    void GetViewWindow(double* left, double* right, double* top, double* bottom) const override {
        *left = left_;
        *right = right_;
        *top = top_;
        *bottom = bottom_;
    }
    Pt3D ViewNormal() const override { return z_ * -1.0; }

  private:
    static double Dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Pt3D Cross(const Pt3D& a, const Pt3D& b) {
        return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    static double Length(const Pt3D& a) { return std::sqrt(Dot(a, a)); }
    static Pt3D Unit(const Pt3D& a) { return a * (1.0 / Length(a)); }

    Pt3D eye_, target_, x_, y_, z_;
    double distance_ = 1.0;
    bool perspective_ = false;
    double left_ = -10, right_ = 10, bottom_ = -10, top_ = 10;
};

// An isometric parallel view of the origin, and a perspective view whose window is not
// centred on its target (so the picture is moved to the window's centre).
inline FixedKernelView IsometricView() {
    return FixedKernelView(Pt3D(10, -10, 10), Pt3D(0, 0, 0), Pt3D(0, 0, 1), false);
}
inline FixedKernelView PerspectiveView() {
    FixedKernelView view(Pt3D(9, -6, 7), Pt3D(0.5, 0.25, 0), Pt3D(0, 0, 1), true);
    view.SetWindow(-4, 6, -3, 4);
    return view;
}

}  // namespace torvex::test
