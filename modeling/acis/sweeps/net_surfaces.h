// Kernel surfaces spanned between curves and edges: the net surface over two crossing
// families, the loft from a boundary of edges to an apex point, and the blend lofts
// through a row of sections, which can leave and reach the faces their end edges bound
// tangentially. Each follows the surface-building contract (swept_surfaces.h).
//
// A section is a program curve (its wire's first edge), an edge of a kernel surface's
// body or an edge of a solid, named by persistent edge and face ids. The construction
// fields read:
//   net:   Param[0] / Param[1] the edge id of the first / the other sections of the
//          first family, Param[2] / Param[3] the same for the second family (sections
//          only); ShortParam1 the first family's size (the caller's split);
//   apex:  the first definition point is the apex; the boundary entities' edge ids in
//          order are IntParam2, IntParam1, Param[2] to Param[5], ShortParam1,
//          ShortParam2, IsoU, IsoV;
//   blend: Param[0] / Param[1] the tangent factors of the first / last section,
//          Param[2] / Param[3] the edge id of the first / the other sections, Param[4] /
//          Param[5] their face ids; ShortParam1 (ShortParam2) 0 makes the first (last)
//          section tangent to its face; IntParam2 the blend mode (the caller's choice).
// Numbers kept in doubles are truncated toward zero.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/acis/sweeps/swept_surfaces.h"
#include "platform/kernel/bodies/core.h"

class EntData;
class kelList;

// At most this many curves per family of a curve net, sections per family of a section
// net, sections of a blend loft and boundary entities of an apex loft are read.
inline constexpr int32_t GEI_NET_MAX_WIRES = 100;
inline constexpr int32_t GEI_NET_MAX_SECTIONS = 50;
inline constexpr int32_t GEI_LOFT_MAX_SECTIONS = 100;
inline constexpr int32_t GEI_APEX_MAX_EDGES = 10;
// How far apart two net curves may pass and still count as crossing.
inline constexpr double GEI_NET_TOLERANCE = 0.001;

// The net through both families (each non-empty; 0 without a message otherwise): from
// sections when either family holds a kernel surface or a solid, else from the curves'
// wires. A failure is reported when `report` is set.
int16_t GEI_NetSurface(kelList* first, kelList* second, EntData* surface, const GEI_SurfaceBuild& fields,
                       int16_t report);
// The net through the curves' wires (curves without a wire are left out).
tvk::Outcome GEI_NetFromWires(kelList* first, kelList* second, const GEI_SurfaceBuild& fields,
                              tvk::BodyPtr* body);
// The net through the families' section edges (GEI_GetSectionEdge); a section without
// an edge fails the net.
tvk::Outcome GEI_NetFromSections(kelList* first, kelList* second, const GEI_SurfaceBuild& fields,
                                 tvk::BodyPtr* body);

// The section edge of the entity at `index` of the list: a kernel surface's edge with
// that id, on a copy of its body; a solid's edge with that id, carried onto a sheet of
// its face with `faceId` when the solid has one (the sheet's coinciding edge); any other
// entity's first wire edge. Empty for an id below 1 on a body, a missing edge or no wire.
KernelObject GEI_GetSectionEdge(kelList* list, int32_t index, int32_t edgeId, int32_t faceId);

// The first edge of `body` that runs along `edge` (GEI tolerance of points), or empty.
KernelObject GEI_FindCoincidentEdge(const KernelObject& edge, const tvk::BodyPtr& body);

// The loft from the boundary entities' edges (by the ids above; an entity without an
// edge of its id is left out) to the apex. 0 without a message when a boundary entity's
// body cannot be copied.
int16_t GEI_LoftToApex(EntData* surface, kelList* boundary, const GEI_SurfaceBuild& fields);

// The blend loft through the sections in order (sections without an edge passed over):
// fewer than two usable sections report error number 1.
int16_t GEI_LoftSections(kelList* sections, EntData* surface, const GEI_SurfaceBuild& fields);
// The blend loft between two entities; 0 without a message when either has no edge
// (a solid's edge needs its face).
int16_t GEI_LoftTwoSections(EntData* first, EntData* second, EntData* surface,
                            const GEI_SurfaceBuild& fields);
