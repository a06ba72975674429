// General affine maps of bodies: what kind of map a matrix is, and applying any
// invertible one.
//
// The program's transforms arrive as plain matrices that may move, turn, mirror,
// scale uniformly or distort. A rigid motion and a uniform scale keep every surface
// of its kind (a plane stays a plane, a cylinder a cylinder); any other map turns
// the surfaces into splines. Either way every face and edge continues in its image,
// so ids and attributes come through unchanged.
#pragma once

#include "platform/kernel/bodies/transforms.h"

namespace tvk {

enum class MatrixKind : int {
    rigid = 0,         // rotation and translation, possibly with a reflection
    uniformScale = 1,  // a rigid motion times one scale factor (not 1)
    other = 2,         // different factors along different directions, or a shear
    singular = 3,      // not invertible (or not made of numbers): no body can follow it
};

struct MatrixClass {
    MatrixKind kind = MatrixKind::rigid;
    double scale = 1.0;       // the uniform factor (1 for a rigid motion; 0 otherwise)
    bool reflection = false;  // the map turns the body into its mirror image
};

// Classifies the linear part R of `m`. R^T R is compared with s^2 I, s the cube root
// of |det R|: the map is a similarity when every entry agrees within `tolerance`
// relative to s^2, rigid when moreover |s - 1| <= tolerance.
MatrixClass classifyMatrix(const Matrix34& m, double tolerance = 1e-6);

// Applies any invertible affine map: rigid motions and uniform scales exactly (the
// surfaces keep their kind), other maps through spline conversion. Faces and edges
// keep their ids and attributes. A singular matrix fails with Code::invalidArgument.
OpResult transformAffine(const Body& body, const Matrix34& m);

// The placement of the body in model space: the map from the body's own coordinates,
// in which its faces, edges and vertices are defined, to model coordinates. False (and
// `out` the identity) when the body has none, as the bodies of our operations have.
bool bodyPlacement(const Body& body, Matrix34& out);

}  // namespace tvk
