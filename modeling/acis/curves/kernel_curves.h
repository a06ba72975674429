// Kernel-backed curves (ACurveClass) on the kernel: the builder of their edges,
// the ends of an entity's edges and the search for a matching edge, program
// curves of an edge by id, and the space curve where two swept curves meet. The
// kernel block of their records is the entity records' own (documents/record_data.h).
#pragma once

#include <cstdint>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"

class CurveClass;

// The edge of a kernel-backed curve by subtype: 1 a wire of the parent's edge
// with the curve's PId (none while S4 is 1, or when the parent has no such edge);
// 2 the cubic through P0 .. Pn-3 with the set end directions, tolerance 0.001
// (a refusal reported); 10 GEI_MakeHelixEdge; 20 GEI_MakeNurbACurveEdge; any other
// subtype a wire of the first edge the curve holds (never its own body of several).
// A wire is handed out only when makeWire is set.
int16_t GEI_MakeACurveEdge(EntData* curve, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);

// The axis ends of a helix closer than this make no edge.
inline constexpr double GEI_HELIX_AXIS_TOLERANCE = 1e-6;
// A helical curve (subtype 10) about the axis from P0 towards P1, starting towards
// P2 (square to the axis when there is no P2), pitch R1, diameter R2, taper R3
// degrees, height R4, right-handed for S1: R4 > 0 a helix (a spring with a taper)
// of that height; R4 = 0 a flat spiral, none unless 2 R1 < R2; R4 < 0 a spring along
// the whole axis turning the other way. None for P1 on P0 or R1 not above 0. The
// Escape interrupt is off while the kernel makes it, and a stopped kernel gives
// none. Refusals give no edge and no report; with makeWire set both outputs are
// handed out or neither.
int16_t GEI_MakeHelixEdge(EntData* curve, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// The B-spline of the curve's NURBS record (subtype 20); none without a record. A
// kernel refusal is reported.
int16_t GEI_MakeNurbACurveEdge(EntData* curve, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);

// The ends of the entity's edge with the id (-1: the curve's own edge); answers
// the number of edges of its body, 0 when there is no such edge.
int32_t GEI_GetEdgeEnds(EntData* entity, int32_t edgeId, EdgeEnds* out);
// The id of the entity's edge whose kind, ends, end tangents and length match
// strictly within 0.005; 0 when none does.
int32_t GEI_FindMatchingEdge(EntData* entity, const EdgeEnds& ends);
// A new program curve of the entity's edge with the id (edge-to-curve mode 6,
// the entity's display mode); null when there is none.
CurveClass* GEI_CurveFromEdgeId(EntData* entity, int32_t edgeId);
// The first curve where the two curves, each swept along its direction, meet;
// null when they do not.
CurveClass* GEI_MakeSpaceCurve(EntData* first, EntData* second, const Pt3D& firstDirection,
                               const Pt3D& secondDirection);
