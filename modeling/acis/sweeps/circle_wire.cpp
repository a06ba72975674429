// The least of the kernel solid operations (see circle_wire.h).
#include "modeling/acis/sweeps/circle_wire.h"

#include <numbers>

#include "modeling/math/lines.h"
#include "platform/kernel/geometry/geom.h"

// Derives in-plane axes from the axis, fills a circle record that sweeps a full turn from the x
// axis, and lets the kernel make the edge. *out is written only on success, so after a 0 the
// caller's body is untouched.
int16_t GEI_MakeCircleWire(const Pt3D& centre, const Pt3D& axis, double radius, tvk::BodyPtr* out) {
    if (out == nullptr)
        return 0;
    Pt3D xAxis, yAxis;
    if (!Pt3D_MakeFrameAxes(axis, &xAxis, &yAxis))
        return 0;
    tvk::geom::CircleRecord circle;
    circle.center = {centre.x, centre.y, centre.z};
    circle.normal = {axis.x, axis.y, axis.z};
    circle.xAxis = {xAxis.x, xAxis.y, xAxis.z};
    circle.radius = radius;
    circle.sweep = 2.0 * std::numbers::pi;
    const tvk::OpResult made = tvk::geom::makeCircleEdge(circle);
    if (!made.ok())
        return 0;
    *out = made.body;
    return 1;
}
