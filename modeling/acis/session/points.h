// Conversions between the program's points and matrices and the kernel layer's.
#pragma once

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/bodies/transforms.h"

// The three coordinates of a kernel position; returns *out.
inline Pt3D& Pt3D_FromPosition(Pt3D* out, const tvk::Point3& position) {
    return out->Set(position.x, position.y, position.z);
}

// A point from three doubles (a kernel vector's components); returns *out.
inline Pt3D& Pt3D_FromVector(Pt3D* out, double x, double y, double z) {
    return out->Set(x, y, z);
}

// The point as a kernel position (or vector).
inline tvk::Point3 Pt3D_ToPosition(const Pt3D& point) {
    return {point.x, point.y, point.z};
}

// The point's direction as a kernel unit vector; a vector too short to normalise
// gives (0, 0, 0). Returns *out.
inline tvk::Point3& Pt3D_ToUnitVector(tvk::Point3* out, const Pt3D& point) {
    Pt3D unit;
    point.Normalized(&unit);
    *out = {unit.x, unit.y, unit.z};
    return *out;
}

// The program's matrix (row vectors, translation in row 4) as the kernel's map
// p' = R p + t.
inline tvk::Matrix34 Matrix3D_ToKernel(const Matrix3D& m) {
    tvk::Matrix34 out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = m.m[j][i];
        out.m[i][3] = m.m[3][i];
    }
    return out;
}

// The kernel's map as a general program matrix (kind 0).
inline Matrix3D Matrix3D_FromKernel(const tvk::Matrix34& t) {
    Matrix3D out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out.m[j][i] = t.m[i][j];
        out.m[3][i] = t.m[i][3];
    }
    out.SetType(MATRIX3D_GENERAL);
    return out;
}
