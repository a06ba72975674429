// Kernel bodies from facets: sheets of one triangle or quadrilateral, triangles gathered
// into one body, a whole facet mesh sewn and healed into a solid, and one surface per
// facet.
//
// Each sheet's face lies on the plane of its first three corners, its normal following
// the right-hand rule over them. A mesh becomes a body in one sewing pass over all its
// triangles (its corners are shared exactly), which is then healed into a closed solid
// and cleaned.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/dpt3d.h"

class EntData;

// Results of GEI_MeshToBody.
inline constexpr int16_t GEI_MESH_SOLID = 2;      // a closed body with a positive volume
inline constexpr int16_t GEI_MESH_NO_VOLUME = 1;  // a closed body whose volume is not positive

// A new sheet body of the triangle (quadrilateral); null when the kernel refused it
// (corners that coincide or lie on a line; a quadrilateral that is not planar).
tvk::BodyPtr GEI_MakeTriangleBody(const DPt3D& p0, const DPt3D& p1, const DPt3D& p2);
tvk::BodyPtr GEI_MakeQuadBody(const DPt3D& p0, const DPt3D& p1, const DPt3D& p2, const DPt3D& p3);

// Adds a triangle's sheet to the accumulating body (which it becomes when null), the two
// side by side and not sewn. 1; 0 when the triangle could not be made.
int16_t GEI_AddTriangleToBody(tvk::BodyPtr* body, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2);

// The facet mesh of the source entity (faceted again first when it is a stale solid or
// surface) made into the target solid's body: every facet's triangle 0-1-2, and 2-3-0 of
// a quadrilateral, skipping degenerate ones, sewn, healed (tolerance 0.001) and cleaned.
// GEI_MESH_SOLID or GEI_MESH_NO_VOLUME; 0 when the mesh has no facets, vertices or
// normals, no triangle remains, or the body does not close. Only a failed cleaning is
// reported. The caller updates the solid afterwards.
int16_t GEI_MeshToBody(EntData* source, EntData* target);

// Gives the entity the sheet of one facet (GEI_ReplaceBody, renumbering none). A surface
// given a triangle has its state code reset. 0 for no entity, degenerate corners (either
// triangle of a quadrilateral), or a sheet the kernel refused.
int16_t GEI_SetTriangleBody(EntData* surface, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2);
int16_t GEI_SetQuadBody(EntData* entity, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2, const DPt3D& p3);
