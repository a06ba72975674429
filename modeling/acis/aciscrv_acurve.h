// Kernel-backed curves (ACurveClass) on the kernel: the builder of their edges,
// the ends of an entity's edges and the search for a matching edge, program
// curves of an edge by id, and the space curve where two swept curves meet. The
// kernel block of their records is the entity records' own (acisgei_recorddata.h).
#pragma once

#include <cstdint>

#include "modeling/acis/aciscrv.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"

class CurveClass;

// The edge of a kernel-backed curve by subtype: 1 a wire of the parent's edge
// with the curve's PId (none while S4 is 1); 2 the cubic through P0 .. Pn-3 with
// the set end directions, tolerance 0.001; 10 the helix, spiral or spring; 20 the
// B-spline of the NURBS record; any other subtype the edge the curve has.
int16_t GEI_MakeACurveEdge(EntData* curve, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);

// The ends of the entity's edge with the id (-1: the curve's own edge); answers
// the number of edges of its body, 0 when there is no such edge.
int32_t GEI_GetEdgeEnds(EntData* entity, int32_t edgeId, EdgeEnds* out);
// The id of the entity's edge whose kind, ends, end tangents and length match
// within 0.005; 0 when none does.
int32_t GEI_FindMatchingEdge(EntData* entity, const EdgeEnds& ends);
// A new program curve of the entity's edge with the id (edge-to-curve mode 6,
// the entity's display mode); null when there is none.
CurveClass* GEI_CurveFromEdgeId(EntData* entity, int32_t edgeId);
// The first curve where the two curves, each swept along its direction, meet;
// null when they do not.
CurveClass* GEI_MakeSpaceCurve(EntData* first, EntData* second, const Pt3D& firstDirection,
                               const Pt3D& secondDirection);
