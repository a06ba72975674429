// Kernel geometry services the interface's measures, drawing and curves build on:
// the circle data of an edge, wire bodies of curve entities and planar faces
// covering them. Program curves from kernel edges are in edge_curves.h.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/mesh/faceting.h"

class EntData;
class kelList;

// Within this distance curve ends close a loop of the direct cover.
inline constexpr double GEI_COVER_TOLERANCE = 0.001;

// For a circular edge (a circle, or an ellipse whose radius ratio lies within 1e-5
// of 1): its centre and normal moved by the transform (when given), its radius and
// sweep (end less start parameter, or 360 for a closed edge). 0 for other edges.
int16_t GEI_GetCircleData(const KernelObject& edge, const Matrix3D* transform, Pt3D* centre, double* radius,
                          double* sweep, Pt3D* normal);

// A new kernel wire body for an entity made of curves (a curve entity; polygons and
// sketch solids when their classes build one). 1 with *out set; the caller owns it.
int16_t GEI_MakeWireBody(EntData* entity, tvk::BodyPtr* out);

// Covers a planar closed wire body with a face oriented along the normal and hands
// out that face (of a new sheet). 1 on success.
int16_t GEI_CoverPlanarWire(const tvk::BodyPtr& wire, const Pt3D& normal, KernelObject* face);

// Wire bodies of the members of a list that have one (curves and, when their classes
// make one, polygons and sketches), in list order.
std::vector<tvk::BodyPtr> acis_WireBodiesOf(kelList* list);

// The curves' edges, in any order, covered as planar faces (each loop inside another
// becoming its hole) and given to the target. True on success.
bool GEI_CoverPlanarEdges(kelList* curves, EntData* target);
