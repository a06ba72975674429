// A flat two-face B-spline sheet in the XY plane for the sessions of the
// running program: x from -20 to 0 and from 0 to 20, y from -10 to 10, sewn.
#pragma once

#include "platform/kernel/booleans/heal.h"
#include "platform/kernel/geometry/geom_fit.h"

namespace torvex::test {

// Null when the kernel cannot make it.
inline tvk::BodyPtr FlatTwoFaceSheet() {
    auto flat = [](double u, double v, tvk::Point3* p) {
        *p = tvk::Point3{u, v, 0.0};
        return true;
    };
    const tvk::BodyPtr parts[2] = {tvk::geom::fitSurfaceFunction(flat, -20, 0, -10, 10, 1e-4).body,
                                   tvk::geom::fitSurfaceFunction(flat, 0, 20, -10, 10, 1e-4).body};
    if (!parts[0] || !parts[1])
        return nullptr;
    bool closed = false;
    return tvk::sewBodies(parts, 1e-3, &closed).body;
}

}  // namespace torvex::test
