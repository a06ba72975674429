// What the solids' transforms and copies share with the rest of the program:
// how a matrix moves things (read from its elements), the field-for-field copy
// of a solid for feature copies, and the stretch rule of height points.
#pragma once

#include <cstdint>

#include "modeling/math/matrix3d.h"

class EntData;
class SolidClass;

// What a matrix does, from its elements: a pure translation, a rotation (with
// any translation), a uniform scaling about a point, a rotation and uniform
// scaling together, a mirror (any map with a negative determinant that keeps
// shapes), or anything else (an uneven scaling, a shear).
enum class SolidMatrixKind { translation, rotation, scaling, similarity, mirror, general };
// The kind and, in *scale, the length of the first row (the uniform factor).
SolidMatrixKind solid_MatrixKind(const Matrix3D& matrix, double* scale);
// Whether the matrix scales some direction more than another.
bool solid_ScalesUnevenly(const Matrix3D& matrix);

// Whether defining point `index` may move to `moved` in a stretch: the height
// point (2) of a three-point block (122) or ellipsoid (165) only along the line
// through points 1 and 2 (within 0.0001 of it, and not within 0.00001 of point 1).
bool solid_MayMovePoint(const SolidClass& solid, int32_t index, const Pt3D& moved);

// The copy a feature copy makes of a solid (feat_CopyEntities): the defining
// points, a new header, the parameters, the frame, the facets, the per-edge
// records, the id lists, the feature references and the body. Not the face
// colours, the created-id lists or the render weights. False, with the
// assertion "fromSolid && toSolid" logged, when either solid is missing; false
// when the source counts points it does not have.
bool Solid_Duplicate(const EntData* source, EntData** out);
