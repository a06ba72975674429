// Questions the surface entities, the plot dialogs and the drawing tools ask about
// the faces of an entity's body: principal curvatures at points or at a face
// point, the first edge of a face with the face across it, parameter lines of a
// face, whether a surface is trimmed and whether a face point lies on its edges.
//
// Faces are named by persistent id (-1 where allowed: the first face in kernel
// order); points, normals and curves are in model space. None of these changes a
// body; a missing body or face answers 0 without a message.
#pragma once

#include <cmath>
#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"

class EntData;
class kelList;
struct DPt3D;
struct FacetRec;

// Curvatures whose magnitude lies above this come back as 0 (a kernel's answer
// at a near-degenerate point, not a real radius).
inline constexpr double GEI_CURVATURE_LIMIT = 1e12;
inline double GEI_CurvatureValue(double c) {
    return std::fabs(c) > GEI_CURVATURE_LIMIT ? 0.0 : c;
}

// The two principal curvatures (curvatures[2i], curvatures[2i + 1]) at the foot of
// each of n points on the body's surfaces, the points given as Pt3D (points) or,
// when that is null, as float triples (floats). The first face that answers for a
// point serves it; later faces serve only points no earlier face answered. With
// normals, the normal d2 x d1 of the principal directions at each answered point.
// Values of points no face answered are left as they were; nothing is done when
// both point arrays are null or there is no body.
void GEI_CurvatureAtPoints(const EntData* entity, int n, double* curvatures, const Pt3D* points,
                           const float* floats, Pt3D* normals);

// The form the plots use: the principal curvatures at each vertex of the entity's
// merged facet mesh, every vertex evaluated on the face its facets were made from
// (FacetRec::faceId), at its own parameters there; k1 the larger, signs against the
// face's outward side, undefined values and magnitudes above 1e12 as 0. A vertex no
// facet names, or whose face the body no longer has, is served by the first face
// that answers, as above. Nothing is done without a body or arrays.
void GEI_CurvatureAtPoints(const EntData* entity, int32_t vertexCount, const DPt3D* vertices,
                           int32_t facetCount, const FacetRec* facets, double* curvatures);

// The principal curvatures of the face of that id at the fractions of its parameter
// box. 1 on success; 0 for no body or no face of the id.
int16_t GEI_FaceCurvatureAt(const EntData* entity, int32_t faceId, double uFraction, double vFraction,
                            double* first, double* second);

// The id of the face's first edge and of the other face on that edge (with two
// faces other than the given one, the second). 1 when that edge has more than one
// face; 0 otherwise, both ids 0 when no face or edge is found. Seam and degenerate
// edges are not edges here.
int16_t GEI_GetFaceEdgeNeighbour(const EntData* entity, int32_t faceId, int32_t* edgeId,
                                 int32_t* neighbourFaceId);

// The parameter line of the face at the fraction of its range: direction 1 the line
// along u at that fraction of v, direction 2 the line along v at that fraction of u
// (the sign is ignored). The runs of the line on the face are appended to out as new curves.
// 0 for another direction, no body or face, or a line that misses the face.
int16_t GEI_MakeFaceIsoline(const EntData* entity, int32_t faceId, int16_t direction, double fraction,
                            kelList* out);

// Within this distance of an edge a face point lies on that edge.
inline constexpr double GEI_ON_EDGE_TOLERANCE = 0.001;

// 1 when the first face of the body is trimmed: bounded by more than one loop, or
// with a corner of its parameter box off its edges. The loop count of that face is
// written when asked. 0 when not trimmed, no body or no face.
int16_t GEI_IsSurfaceTrimmed(const EntData* entity, int32_t* loopCount);

// 1 when the surface point at (u, v) of the face at that position lies within
// GEI_ON_EDGE_TOLERANCE of one of the face's edges.
int16_t GEI_PointOnFaceEdge(const tvk::BodyPtr& body, int face, double u, double v);
