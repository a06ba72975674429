// Conversions between the program's points and the kernel layer's.
#pragma once

#include "modeling/math/pt3d.h"
#include "platform/kernel/core.h"

// The three coordinates of a kernel position; returns *out.
inline Pt3D& Pt3D_FromPosition(Pt3D* out, const tvk::Point3& position) {
    return out->Set(position.x, position.y, position.z);
}

// A point from three doubles (a kernel vector's components); returns *out.
inline Pt3D& Pt3D_FromVector(Pt3D* out, double x, double y, double z) {
    return out->Set(x, y, z);
}

// The point's direction as a kernel unit vector; a vector too short to normalise
// gives (0, 0, 0). Returns *out.
inline tvk::Point3& Pt3D_ToUnitVector(tvk::Point3* out, const Pt3D& point) {
    Pt3D unit;
    point.Normalized(&unit);
    *out = {unit.x, unit.y, unit.z};
    return *out;
}
