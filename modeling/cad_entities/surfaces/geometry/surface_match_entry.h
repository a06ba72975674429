// The Match Surface entry and the builder of the matched surface: a surface B
// changed so that it meets a reference surface A along one of B's edges with G1
// or G2 continuity, made as a new surface entity; the matched surface rebuilds
// itself the same way whenever A or B changes.
#pragma once

#include <cstdint>

#include "modeling/math/nurbs/nurbs_records.h"

class ASurfClass;
class CurveClass;

// The matched surface: parent 1 the reference, parent 2 the surface changed (both
// over LINK_SURFACE_MATCH), Param1 the edge id, Option1 the mode.
inline constexpr uint8_t SURF_MATCHED = 62;

// The Match entry's settings.
inline constexpr double SRF_MATCH_TOLERANCE = 0.005;
inline constexpr double SRF_MATCH_CURVATURE = 0.01;
inline constexpr int SRF_MATCH_MAX_LIMIT = 70;

// The id of A's edge curve nearest B's edge curve with id edgeId (summed over 10
// points); 0 when B has no such curve or A has no candidate.
int Srf_FindMatchingEdgeCurve(const ASurfClass* a, const ASurfClass* b, int edgeId);
// The same, with the mean distance of the winner from B's curve.
int Srf_FindMatchingEdgeCurve(const ASurfClass* a, const ASurfClass* b, int edgeId, double* meanGap);

// The boundary of the (full-form) surface that the edge curve runs along, as a
// straight curve in the surface's parameter space. 1, or 0 when the edge lies on
// none of the four sides.
int NurbsSurface_BoundaryOfEdge(const NurbsSurface& surface, const CurveClass& edge, NurbsCurve& boundary);

// Raises both degrees, one step at a time, to at least 3. 0, or 1 when an
// elevation failed (the surface is then not to be used).
int NurbsSurface_RaiseToCubic(NurbsSurface& surface);

// The iteration limit of a run: 5 x the larger control-point count, at most 70.
int Srf_MatchLimit(const NurbsSurface& surface);

// mode 0 G1, 1 G2. 1 with *result a new surface entity (subtype 225); 0 with
// *result null when no matching edge exists, a load fails or the matching fails.
// An edge of B that A does not share is refused with one message.
int16_t Srf_MatchSurface(ASurfClass* a, ASurfClass* b, int edgeId, int mode, ASurfClass** result);

// The builder of subtype 62: 1 when the surface got its new body, else 0.
int16_t SURF_BuildMatch(ASurfClass& surface);
