// Body transforms: moving, rotating, scaling and mirroring an entity's kernel body
// with the entity, and the placement of the body that owns a kernel sub-entity.
//
// The program describes transforms as a point and a vector, an angle in degrees, or
// a Matrix3D (row vectors, translation in row 4). Each call makes the transformed
// body and stores it in the entity's field; every face and edge keeps its id, and
// nothing else of the entity changes. Calls that take an entity answer 0 when it has
// no kernel object; a kernel failure is reported (GEI_ReportError, no entity) and
// answers 0.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;

// Moves the entity's body by the vector.
int16_t GEI_TranslateBody(EntData* entity, const Pt3D& vector);
// Moves a kernel object given directly (its body; a named sub-entity follows it).
int16_t GEI_TranslateKernelEntity(KernelObject* object, double x, double y, double z);
// Rotates the entity's body by the angle (degrees, right-handed) about the axis
// through the point.
int16_t GEI_RotateBody(EntData* entity, const Pt3D& point, const Pt3D& axis, double degrees);
// Mirrors the entity's body in the plane through the point with the normal. A normal
// shorter than 0.0001 applies the matrix instead (GEI_TransformBody); without a
// matrix that answers 0.
int16_t GEI_MirrorBody(EntData* entity, const Pt3D& point, const Pt3D& normal, const Matrix3D* matrix);
// Scales the entity's body about the matrix's origin record by the factors x (the
// scalar), y and z (the diagonal of rows 2 and 3). Factors equal within 1e-6 scale
// exactly; others give a warped spline body through GEI_WarpScaleBody, which replaces
// the old one (GEI_ReplaceBody), ids carried.
int16_t GEI_ScaleBody(EntData* entity, const Matrix3D& matrix);
// Applies a matrix to a kernel object: kind 1 moves it by the translation row alone;
// any other kind applies the whole matrix, rigid motions and uniform scales exactly,
// any other map through spline conversion, ids kept. 0 for an empty object or a
// matrix that is not invertible (reported).
int16_t GEI_TransformBody(KernelObject* object, const Matrix3D& matrix);
// GEI_TransformBody on the entity's body, the busy indicator off meanwhile.
int16_t GEI_TransformEntityBody(EntData* entity, const Matrix3D& matrix);
// The target's body becomes the source's body placed by the matrix, with the
// source's ids: a proper rigid motion shares the source's geometry through a
// location (no copy, so many placed copies of one body stay cheap); any other
// matrix copies the body and transforms the copy (GEI_TransformBody). 0 when the
// source has no whole body or the kernel fails (reported); the target keeps its body then.
int16_t GEI_PlaceBodyFrom(const EntData* source, EntData* target, const Matrix3D& matrix);
// 1 when the diagonal of rows 1 to 3 is exactly (-1, 1, 1), (1, -1, 1) or (1, 1, -1).
int16_t GEI_IsAxisReflection(const Matrix3D& matrix);
// The placement of the body that owns the object: the identity when it has none.
// Answers 0.
int16_t GEI_GetOwnerTransform(const KernelObject& object, Matrix3D* out);
// The inverse of that placement when the body has one; *out is left alone otherwise.
void GEI_GetOwnerInverseTransform(const KernelObject& object, Matrix3D* out);

// A new body: the body scaled by the three factors about the origin, its surfaces
// turned into splines where the factors differ; ids kept. A kernel failure is
// reported and answers 0 (*out untouched).
int16_t GEI_WarpScaleBody(const tvk::BodyPtr& body, tvk::BodyPtr* out, const Pt3D& origin, double fx,
                          double fy, double fz);
