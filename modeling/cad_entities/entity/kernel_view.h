// KernelView: what the kernel interface's hidden lines ask of a view.
//
// The interactive hidden line takes the camera of the view it draws for, the precise
// hidden line's scene turns mesh triangles towards it, and the output curves are
// flattened onto its plane. The views module's view class implements this interface
// beside ModelView and CPView (the methods of the same name serve both); tests use
// fixed views.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class KernelView {
  public:
    virtual ~KernelView() = default;
    // ViewClass::GetEyeAndTarget: the camera's eye and target points for the renderers
    // (with perspective set, the eye at the perspective distance from the target), with
    // the near and far distances.
    virtual void GetEyeAndTarget(Pt3D* eye, Pt3D* target, double* nearDistance, double* farDistance,
                                 int16_t perspective) const = 0;
    // Carries world points into view coordinates in place (the perspective divide
    // included when the view shows perspective).
    virtual void WorldToViewPoints(int32_t count, Pt3D* points, int mode) const = 0;
    // A view-space point in world space (inverse view matrix).
    virtual Pt3D ViewToWorld(const Pt3D& view) const = 0;
    // The view window in view units: left and right x, top (the larger y) and bottom y.
    virtual void GetViewWindow(double* left, double* right, double* top, double* bottom) const = 0;
    // The view's normal vector: the viewing direction, from the eye towards the target.
    virtual Pt3D ViewNormal() const = 0;
};
