// The move feature: picked faces of a solid, one of its edges or one of its vertices moved
// by the vector from definition point 0 to point 1.
//
// Faces move as planes (their neighbours extended to meet them). An edge or a vertex moves
// inside a copy of the body and every face that meets it is rebuilt from its new edges;
// all other faces stay as they are, so one drag step costs the faces around the piece, not
// the whole body. Faces and edges keep their ids. Vertices carry no ids of their own: the
// vertex moved is the one at definition point 0, where the drag started.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/core.h"

class EntData;

inline constexpr uint8_t GEI_MOVE_FEATURE_SOLID = 234;
// Move kinds (option2).
inline constexpr int16_t GEI_MOVE_VERTEX = 1;
inline constexpr int16_t GEI_MOVE_EDGE = 2;
inline constexpr int16_t GEI_MOVE_FACES = 3;
// At most this many faces are moved in one operation.
inline constexpr size_t GEI_MOVE_MAX_FACES = 200;

// Builds the move of the feature's kind: 1, or 0 (reported; another kind builds nothing
// and reports nothing).
int16_t GEI_MoveFeatureSolid(EntData* parent, EntData* feature);
// The recorded faces moved (with `retry`, self-intersections repaired); the feature
// receives a successful result.
tvk::Outcome GEI_MoveFaces(EntData* parent, EntData* feature, int16_t retry);
tvk::Outcome GEI_MoveEdgeSolid(EntData* parent, EntData* feature);
tvk::Outcome GEI_MoveVertexSolid(EntData* parent, EntData* feature);
// The edge with the id moved by the vector, the faces around it rebuilt.
tvk::Outcome GEI_MoveEdge(EntData* parent, int32_t edgeId, const Pt3D& vector, EntData* feature);
// The vertex at `at` moved by the vector.
tvk::Outcome GEI_MoveVertex(EntData* parent, const Pt3D& at, const Pt3D& vector, EntData* feature);
