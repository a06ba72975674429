// Moving, rotating, scaling, mirroring and copying bodies.
//
// Every face and edge of the result continues the one at the same place of the input,
// so ids and attributes come through unchanged.
#pragma once

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// An affine map p' = R p + t, R in the first three columns of each row, t in the fourth.
struct Matrix34 {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

// A pure translation by `by`.
Matrix34 translation(const Point3& by);
// A rotation by `degrees` about the axis through `origin` along `axis` (right-handed);
// the identity when the axis is zero.
Matrix34 rotation(const Point3& origin, const Point3& axis, double degrees);

// A rigid motion, possibly with a reflection: R must be orthonormal (within 1e-6).
OpResult transformRigid(const Body& body, const Matrix34& motion);

// The body placed by a proper rigid motion (R orthonormal with determinant +1, within
// 1e-6) without copying its geometry: the result shares the input's faces, edges,
// surfaces and triangulations, moved by a location, with the same ids and attributes.
// Cheap enough to place many linked copies of one body. A mirror or any other map fails.
OpResult locateBody(const Body& body, const Matrix34& motion);
// The same body alone, without the identity history (which costs a list per face and
// edge): for callers that place many copies and read no history. Null on failure,
// with the reason in *outcome.
BodyPtr locatedBody(const Body& body, const Matrix34& motion, Outcome* outcome);

// A scaling about `origin` by the factors along x, y and z. Factors that agree within
// 1e-6 scale uniformly (the surfaces keep their kind); others turn the surfaces into
// splines. Every factor must be non-zero; negative factors also mirror.
OpResult scaleBody(const Body& body, const Point3& origin, double fx, double fy, double fz);

// A mirror image in the plane through `point` with normal `normal`.
OpResult mirrorBody(const Body& body, const Point3& point, const Point3& normal);

// The body turned inside out (every face's orientation reversed), as for a sheet
// whose normals point the wrong way.
OpResult reverseBody(const Body& body);

// An independent copy of the body's shape, with the same ids and attributes.
OpResult copyBody(const Body& body);

}  // namespace tvk
