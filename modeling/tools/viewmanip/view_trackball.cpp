// The trackball's geometry and the camera changes it makes: the sphere point
// under a pixel, the rotation between two of them about the pivot, one
// rotation step of a drag, and rotation by typed angles.
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/math/xform_build.h"
#include "modeling/tools/viewmanip/viewmanip.h"

namespace {

// The dynamic display mode of the render options (wireframe without them).
int DynamicMode() {
    return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->dynamicMode) : 1;
}

// The current drawing window becomes the port and the view is drawn in the dynamic mode.
void RedrawDynamic(ViewClass& view) {
    ViewHost& host = view_Host();
    host.SetPort(host.CurrentWindow());
    host.Redraw(view, DynamicMode());
}

// A point through world -> view -> m -> world.
Pt3D TurnPoint(const ViewData& v, const Matrix3D& m, const Pt3D& p) {
    Pt3D q;
    Matrix3D_TransformPoint(&q, p, v.matrix);
    Matrix3D_TransformPoint(&q, q, m);
    Matrix3D_TransformPoint(&q, q, v.inverse);
    return q;
}

// A direction through the same chain, rotation parts only, normalised.
Pt3D TurnDirection(const ViewData& v, const Matrix3D& m, Pt3D d) {
    Pt3D_TransformDirections(1, &d, v.matrix);
    Pt3D_TransformDirections(1, &d, m);
    Pt3D_TransformDirections(1, &d, v.inverse);
    return d;
}

}  // namespace

Pt3D view_TrackballPoint(ScreenPoint p, ScreenPoint c, int16_t radius) {
    const double r = radius > 0 ? radius : 1;
    double x = (p.h - c.h) / r;
    double y = (c.v - p.v) / r;
    const double d = x * x + y * y;
    if (d < 1.0)
        return Pt3D(x, y, std::sqrt(1.0 - d));
    const double s = std::sqrt(d);
    return Pt3D(x / s, y / s, 0.0);
}

Matrix3D view_ArcballRotation(ScreenPoint a, ScreenPoint b, ScreenPoint centre, int16_t radius,
                              const Pt3D& pivot) {
    const Pt3D ta = view_TrackballPoint(a, centre, radius);
    const Pt3D tb = view_TrackballPoint(b, centre, radius);
    const Pt3D axis = ta ^ tb;
    Matrix3D r;
    if (axis.Length() >= 1e-6)
        r.RotationBetween(ta, tb);
    Matrix3D to;
    to.Translate(-pivot.x, -pivot.y, -pivot.z);
    Matrix3D back;
    back.Translate(pivot.x, pivot.y, pivot.z);
    return Matrix3D_Multiply(Matrix3D_Multiply(to, r), back);
}

void view_RotateStep(ViewClass& view, const Pt3D& pivot, ScreenPoint from, ScreenPoint to, ScreenPoint centre,
                     int16_t radius) {
    // The new point's sphere point is carried onto the previous one's: the
    // camera turns against the drag, so the model follows the pointer.
    const Matrix3D m = view_ArcballRotation(to, from, centre, radius, pivot);
    const ViewData& v = view.Data();
    const Pt3D eye = TurnPoint(v, m, v.eye);
    const Pt3D reference = TurnPoint(v, m, v.reference);
    const Pt3D up = TurnDirection(v, m, v.up);
    view.SetEyeAndTarget(eye, reference, up);
    RedrawDynamic(view);
}

int16_t view_RotateByAngles(const std::string texts[3], int16_t status) {
    if (status != 0)
        return status;
    if (gCurView == nullptr)
        return 0;
    ViewClass& view = *gCurView;
    const ViewData& v = view.Data();
    const Pt3D reference = v.reference;
    static const Pt3D kAxes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    // The typed turns compose, X first, then Y, then Z.
    Matrix3D m;
    for (int k = 0; k < 3; ++k) {
        double degrees = 0.0;
        txt::ScanDouble(texts[k].c_str(), &degrees);
        if (degrees == 0.0)
            continue;
        Matrix3D turn;
        Matrix3D_RotationAboutAxis(reference, kAxes[k], degrees, &turn);
        m = Matrix3D_Multiply(m, turn);
    }
    Pt3D eye;
    Matrix3D_TransformPoint(&eye, v.eye, m);
    Pt3D up = v.up;
    Pt3D_TransformDirections(1, &up, m);
    view.SetEyeAndTarget(eye, reference, up);
    RedrawDynamic(view);
    return 1;
}
