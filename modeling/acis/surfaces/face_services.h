// Kernel answers about the faces of surface and solid entities that the curve
// utilities need: face points and derivatives, nearest points with parameters as
// fractions of the face's parameter box, plane sections and iso-parameter curves as
// new curve entities, planar faces covering curves, how two planar faces lie to each
// other, Booleans of two entities' bodies, and a surface trimmed by curves on it.
//
// The first face of an entity's body is its face wherever one face is meant. Curves
// made here are new entities the caller owns. Kernel failures answer 0 and change
// nothing.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"
#include "platform/kernel/geometry/geom_surface.h"

class EntData;
class kelList;

// Within this distance planar faces share a plane and touch.
inline constexpr double GEI_FACE_TOLERANCE = 1e-5;

// The point and normal of the first face of the entity's body at (u, v), read as
// fractions of the face's parameter box when `fractions` is set. 0 without a face.
int16_t GEI_EvalFaceAt(const EntData* entity, double u, double v, Pt3D* point, Pt3D* normal, bool fractions);

// The B-spline control data of the first face of the entity's body (a face of
// another kind converted over the face), in model space; the body is not
// changed. 1 when the record was filled, 0 (the record as it was) otherwise.
int16_t GEI_GetFaceSplineData(const EntData* entity, tvk::geom::SurfaceSplineRecord* out);

// The point of the entity's faces nearest to `point` and the first derivatives of
// that face's surface in u and v there; 0 when there is no body or no face point.
int16_t GEI_SurfaceDerivsAt(const EntData* entity, const Pt3D& point, Pt3D* foot, Pt3D* du, Pt3D* dv);

// The point of the entity's faces nearest to `point`, the face's position in the
// body, and its surface parameters there as fractions of the face's parameter box.
int16_t GEI_ClosestPointFractions(const EntData* entity, const Pt3D& point, Pt3D* foot, double* u, double* v,
                                  int* face);

// The section curves of the entity's body cut by the plane, as new curve entities
// appended to out, each tagged with the id of the face it lies on. 0 when there are
// none.
int16_t GEI_PlanarSlice(const EntData* entity, const Pt3D& point, const Pt3D& normal, kelList* out);

// Curves of constant u (direction 1) or v (any other direction) at the fraction of
// the parameter range of one face (by position) or of every face (-1), as new curve
// entities appended to out. 0 when none was made.
int16_t acis_FaceIsoCurves(const EntData* entity, int face, int direction, double fraction, kelList* out);

// How the point lies to the faces of the entity's body: 0 on a face (within
// GEI_FACE_TOLERANCE of it and inside its bounds), 2 off every face; -1 when the
// entity has no body.
int16_t acis_PointBodyRelation(const EntData* entity, const Pt3D& point);
// A planar face bounded by the closed chain of curves (polygons and other members
// with a wire too), given to the surface entity. The number of the face's edges on
// success (4 for a chain of four lines); 0, silently, for a chain that covers no
// single face (the region builder tries chains it cannot know are closed).
int16_t GEI_CoverCurves(kelList* chain, EntData* surface);

// How the planar region of b lies to the planar region of a, from how a's boundary
// edges lie to b's face and the other way round (each edge's containment against a
// face: 0 inside, 1 on its boundary, 2 outside, or crossing it):
//   3  b inside a (b's edges inside or on a's face, a's not all inside b's);
//   2  a inside b;
//   1  their boundaries touch or cross;
//   0  apart;
//  -1  not planar, or in different planes.
// 1 when the relation was found, with the code in *code; 0 when either entity has no
// body. Both bodies are read as they are: neither is changed or converted.
int16_t GEI_RegionRelation(const EntData* a, const EntData* b, int16_t* code);

// a := a unite b (operation 0), a − b (1) or a ∩ b (2); the result is left in a (ids
// carried over). 1 on success.
int16_t GEI_BooleanBodies(EntData* a, const EntData* b, int16_t operation);

// The result entity given blank unite tool (operation 0), blank − tool (1) or blank ∩
// tool (2), the operands being copies of both bodies when either is a solid, else a
// kernel surface's body or a polygon's wire. 1 when the result entity holds the result;
// 0, the result entity as it was, for another operation, a missing operand, a result
// without faces or a kernel failure (reported; a stop by the user is not).
int16_t GEI_BooleanEntities(EntData* blank, EntData* tool, int16_t operation, EntData* result);

// a := a − every hole of the list at once: holes lying strictly inside a's planar
// face and apart from each other become inner loops of it directly; otherwise one
// Boolean subtracts them all. 1 on success.
int16_t GEI_SubtractInnerFaces(EntData* a, kelList* holes);

// The region of the surface's first face bounded by the projected curves (one closed
// loop lying on it), given to the target. The source curves are not needed by this
// kernel. 1 on success.
int16_t GEI_TrimSurfaceByCurves(kelList* curves, kelList* projected, EntData* surface, EntData* target);
