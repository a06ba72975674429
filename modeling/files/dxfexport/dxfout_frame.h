// The drawing's object coordinate system, shared by the converters: a planar
// entity off the XY plane is written in the frame whose Z axis is its normal
// and whose X axis the arbitrary-axis rule of the DXF format gives; its
// angles are measured from that X axis.
#pragma once

#include <cmath>

#include "modeling/math/pt3d.h"
#include "platform/dwg/dxf_writer.h"

namespace dxfout {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegrees = 180.0 / kPi;

// The X axis of the object coordinate system of a normal.
inline Pt3D OcsXAxis(const Pt3D& n) {
    constexpr double kLimit = 1.0 / 64.0;
    Pt3D x = std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit ? Pt3D(0, 1, 0) ^ n : Pt3D(0, 0, 1) ^ n;
    x.Normalize();
    return x;
}

inline bool IsWorldZ(const Pt3D& n) {
    return n.x == 0.0 && n.y == 0.0 && n.z > 0.0;
}

// A point in the object coordinate system of n.
inline Pt3D ToOcs(const Pt3D& p, const Pt3D& n) {
    if (IsWorldZ(n))
        return p;
    const Pt3D x = OcsXAxis(n);
    const Pt3D y = n ^ x;
    return Pt3D(p * x, p * y, p * n);
}

// Group 210, left out for the world's Z axis (the drawing's default).
inline void AddNormal(dwg::Record& record, const Pt3D& n) {
    if (!IsWorldZ(n))
        dwg::AddPoint(record, 210, n.x, n.y, n.z);
}

inline double Wrap360(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    return a;
}

// The angle from a to b about n, degrees in [0, 360).
inline double AngleAbout(const Pt3D& a, const Pt3D& b, const Pt3D& n) {
    return Wrap360(std::atan2((a ^ b) * n, a * b) * kDegrees);
}

}  // namespace dxfout
