// The least of the kernel solid operations (see acisops.h).
#include "modeling/acis/acisops.h"

#include <numbers>

#include "modeling/math/lines.h"
#include "platform/kernel/geom.h"
#include "platform/kernel/heal.h"

int16_t GEI_MakeCircleWire(const Pt3D& centre, const Pt3D& axis, double radius, tvk::BodyPtr* out) {
    if (out == nullptr)
        return 0;
    Pt3D xAxis, yAxis;
    // The frame supplies an x axis to go with the circle's normal; yAxis is not used further. A
    // failure here leaves *out as it was, as does a refusal by the kernel below.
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

int16_t GEI_HealBody(const std::vector<tvk::BodyPtr>& bodies, std::vector<tvk::BodyPtr>* out,
                     const GEI_HealOptions& options) {
    if (out == nullptr || bodies.empty() || !bodies.front())
        return 0;
    bool closed = false;
    const tvk::OpResult healed = tvk::healBody(bodies.front(), options.tolerance, &closed);
    if (!healed.ok())
        return 0;
    // An open result is handed out too: with two bodies already in the list, a healed but open
    // body makes three and the answer is 0. The list's size tells this from a failed heal.
    out->insert(out->begin(), healed.body);
    return closed ? 1 : 0;
}
