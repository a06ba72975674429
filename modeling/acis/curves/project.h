// Projection support: whether a curve lies in a plane, how far a curve is moved off
// a plane before it is projected onto it, the projected curve among the edges of a
// projection sheet, and a square sheet placed with its centre at a point (the
// imprint's sheets).
//
// The projection of a curve onto a plane itself (GEI_ProjectCurveToPlane,
// curve_edges.h) projects onto the whole, unbounded plane, so that neither the curve's
// size nor its distance from the plane limits it.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;

// Edges of a projection sheet this long or longer are its border, not the curve.
inline constexpr double GEI_PROJECTED_EDGE_LIMIT = 4000.0;

// 1 when the curve lies in a plane: lines, circles and ellipses at once, any other
// curve by its kernel edge (a straight one too); 0 without an edge.
int16_t GEI_CurveLiesInPlane(EntData* curve);

// How far the curve is moved against the plane's normal before it is projected
// (the normal at its own length): from the signed distances of the extents'
// corners and of the curve at the parameters i / 7, i = 0 .. 7, 3 x the highest
// when all lie above the plane, else 50 x the largest magnitude (50 when that is
// below 1); 3 at least. 500 when the curve has no extents.
double GEI_ProjectionDistance(CurveClass* curve, const Pt3D& point, const Pt3D& normal);

// The first edge of the body (in kernel order) shorter than
// GEI_PROJECTED_EDGE_LIMIT; none when every edge is as long or longer.
KernelObject GEI_FindProjectedEdge(const tvk::BodyPtr& body);

// The sheet moved so that the midpoint of its first and third vertex (opposite
// corners of a square sheet) lies at the point. 1 with *sheet the moved body; 0 and
// *sheet as it was unless the body has exactly four vertices, or, reported, when
// the kernel cannot move it.
int16_t GEI_CentreSheetAt(tvk::BodyPtr* sheet, double x, double y, double z);
