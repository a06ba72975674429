// Geometric questions asked of an entity's kernel body: the nearest point of its
// faces, where a ray meets it, a face's point and normal at surface parameters and
// the parameters of a point, the circle of an edge, its vertices, and whether a
// screen pick hits one of its vertices or faces.
//
// Points and normals are in world space; surface parameters belong to the face's
// surface. Faces and edges are named by their persistent ids, matched exactly (-1
// as a face filter means any face); a reversed face gives its normal negated. No
// body, no face of the id or no hit answer false or 0 without a message; only
// GEI_FaceParamsAtPoint reports a kernel failure.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"

class EntData;
struct PickRequest;
struct PickResult;

// The most face hits a ray test records, and how many of them reach a pick result's points.
inline constexpr int GEI_MAX_RAY_FACE_HITS = 20;
inline constexpr int GEI_MAX_PICK_POINTS = 10;

// The nearest point of the entity's faces (all, or those whose id is *faceId when it
// is not -1). Among equally near faces the first in kernel order wins; a distance of
// 0 settles it. On success *faceId is the winning face's id; the outputs are left as
// they are when no face gave a point.
int16_t GEI_ClosestPoint(const EntData* entity, const Pt3D& point, Pt3D* closest, double* u, double* v,
                         int32_t* faceId);
int16_t GEI_ClosestPointOnBody(const tvk::BodyPtr& body, const Pt3D& point, Pt3D* closest, double* u,
                               double* v, int32_t* faceId);
// True when a point of the body's faces is found cheaply within `reach` of the point
// (a coarse search: false does not say that none is; GEI_ClosestPointOnBody settles it).
bool GEI_BodyWithinReach(const tvk::BodyPtr& body, const Pt3D& point, double reach);

// A ray from `start` along `direction`. The normal output is set to (0, 0, 1) first.
//   mode 1: the first face hit (hits on edges are passed over): points[0], the
//           face's normal there, u, v and the face's id; answers 1.
//   mode 2: the first edge within the tolerance of the ray: points[0] its point
//           nearest the ray, *id its id; a straight edge also gives its midpoint in
//           points[1] and answers 2, another edge answers 1.
//   mode 3: the face whose id is *id: the last hit on it (or on its boundary),
//           with its normal, u and v; answers 1.
//   mode 6: as mode 3, the first hit on that face along the ray (the one a
//           line of sight from the viewer meets first); answers 1.
// 0 for no hit, another mode, or an entity without a whole body.
//   mode 4: mode 1 with a ray radius (edgeTolerance): the first face hit of the
//           exact ray; without one, the point of the body nearest to the ray when
//           it lies within the radius of it, with that face's normal, u, v and id.
// Modes 1 and 4 keep each body's faces loaded for ray tests between calls (a
// body that changes is a new body, loaded anew), so rays that follow a cursor
// over the same bodies cost only the rays.
int16_t GEI_RayPick(const EntData* entity, int mode, const Pt3D& direction, const Pt3D& start,
                    double edgeTolerance, Pt3D points[2], Pt3D* normal, double* u, double* v, int32_t* id);
inline constexpr int GEI_RAY_FIRST_FACE = 1;
inline constexpr int GEI_RAY_FACE_WITHIN = 4;
inline constexpr int GEI_RAY_FIRST_ON_FACE = 6;
// How many bodies the ray tests have loaded since start (or the last clear),
// and the clear itself, which lets the loaded bodies go.
int64_t GEI_RayLoads();
void GEI_ClearRayCache();
// The world box of the entity's body, kept with the body (computed once per
// body); 0 without a whole body or for an empty one.
int16_t GEI_BodyBox(const EntData* entity, Pt3D* min, Pt3D* max);

// The point and normal of the face of that id at (u, v); with both above 1000 they
// are fractions (less 1000) of the face's parameter box.
int16_t GEI_EvalFaceByIdAt(const EntData* entity, int32_t faceId, double u, double v, Pt3D* point,
                           Pt3D* normal);
// The point and normal of the face of that id at parameters given as fractions
// (0 to 1) of its parameter box; 0 for a fraction outside 0 to 1 or no such face.
int16_t GEI_EvalFaceByIdRelative(const EntData* entity, int32_t faceId, double u, double v, Pt3D* point,
                                 Pt3D* normal);
int16_t GEI_EvalFaceAtParams(const tvk::BodyPtr& body, int32_t faceId, double u, double v, Pt3D* point,
                             Pt3D* normal);
// The surface parameters of the face's point nearest to the point.
int16_t GEI_FaceParamsAtPoint(EntData* entity, int32_t faceId, const Pt3D& point, double* u, double* v);
// The circle of the edge of that id (GEI_GetCircleData); 0 when it is not circular.
int16_t GEI_GetArcEdgeById(const EntData* entity, int32_t edgeId, Pt3D* centre, double* radius, double* sweep,
                           Pt3D* normal);
// The positions of the body's vertices in kernel order, at most `capacity`; true
// when the entity has a body (the count may be 0).
int16_t GEI_GetVertexPositions(const EntData* entity, Pt3D* out, int capacity, int* count);

// The pick of solids and kernel surfaces: vertices first (kind bits 0x01, 0x20),
// through the selection's point hit test over the body's vertex positions (hit kind
// 4); else faces (0x04, 0x08, 0x20): a ray through the centre of the pick rectangle
// (view space: left, top, right, bottom) along the current view, from far behind
// it (hit kind 6, u and v of the first face hit, the hit points and face ids).
// True on a hit. The ray radius is not used: this kernel's ray test is exact.
int16_t GEI_PickBody(EntData* entity, PickRequest* request, const double rect[4], PickResult* hit,
                     double rayRadius);
