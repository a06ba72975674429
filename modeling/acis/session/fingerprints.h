// The questions by which features find again the edges and faces they are built
// on: an edge's ends, derivatives, length and curve kind, an edge's two faces, a
// face's surface kind with its characteristic point and direction, a face's first
// edge with the face across it, and the first edge matching a fingerprint.
//
// Edges and faces are named by their persistent ids, matched exactly; -1 names
// the body's first edge or face where a function says so. Everything is in world
// space. The curve kinds are those of the kernel layer (1 straight, 2 circle or
// ellipse, 11 any other curve); the surface kinds 1 plane, 2 cone or cylinder,
// 3 sphere, 4 torus, 5 any other surface.
#pragma once

#include <cstdint>
#include <functional>

#include "modeling/math/pt3d.h"
#include "platform/kernel/geometry/fingerprint.h"

class EntData;

// The ends of an edge (its start and end point, the derivatives there with respect
// to the parameter running from 0 to 1 along the edge, its length and its curve
// kind). 1 on success; 0 when the entity has no body or no edge of that id. The
// body's edge count is written whenever the body exists.
int16_t GEI_GetEdgeEnds(const EntData* entity, int32_t edgeId, int32_t* curveType, Pt3D* start, Pt3D* end,
                        Pt3D* startDerivative, Pt3D* endDerivative, double* length, int32_t* edgeCount);

// The ids of the first two faces on the edge; 1 when the edge is found and has at
// least two faces.
int16_t GEI_GetEdgeFaceIds(const EntData* entity, int32_t edgeId, int32_t* faceId1, int32_t* faceId2);

// The surface kind of the face (0 when the entity has no body or no face of that
// id) with its characteristic point and direction (tvk::faceFrame) and the body's
// face count. Both numbers are set to 0.
int16_t GEI_GetFaceCenterAndAxis(const EntData* entity, int32_t faceId, Pt3D* point, Pt3D* direction,
                                 double* number1, double* number2, int32_t* faceCount);

// The id of the face's first edge and of the other face on that edge (0 when the
// edge has no other face); 1 when found, else both outputs 0.
int16_t GEI_FaceEdgeSignature(const EntData* entity, int32_t faceId, int32_t* firstEdgeId,
                              int32_t* neighbourFaceId);

// The id of the first edge of the body (in kernel order) of the curve kind whose
// length and four vectors each lie within GEI_EDGE_MATCH_TOLERANCE of the given
// ones, each strictly below it (start compared with start); -1 when that edge has
// no id, 0 when none matches.
inline constexpr double GEI_EDGE_MATCH_TOLERANCE = 0.005;
int32_t GEI_FindMatchingEdge(const EntData* entity, int32_t curveType, const Pt3D& start, const Pt3D& end,
                             const Pt3D& startDerivative, const Pt3D& endDerivative, double length);

// The id of the first edge of the entity's body (in kernel order) whose fingerprint
// passes `matches`; -1 when that edge has no id, 0 when none passes or there is no
// body. A body's fingerprints are worked out once and kept while it is the body last
// searched, so that repeated searches of one body measure its edges once.
int32_t GEI_FindEdgeByFingerprint(const EntData* entity,
                                  const std::function<bool(const tvk::EdgeEnds&)>& matches);
