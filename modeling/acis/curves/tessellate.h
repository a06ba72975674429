// Display tessellation of kernel edges: the kernel faceting of an edge within a
// chord tolerance with its budget, and the counted sampling it falls back to (at
// equal parameter steps or equal arc lengths, the count chosen from the edge's
// length and a chord test). Every point is in model space.
//
// The budget is the application's point-buffer capacity (ent_Services()
// .PointBufferSize(), 4000). A faceting with more points than capacity - 1 is
// asked again at twice the tolerance; one that then still does not fit, fails or
// gives nothing falls back to the counted sampling. Sampled counts are worked out
// in double precision and kept between 2 and 3997, so no request overflows the
// count or divides by zero.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"

class EntData;

// The largest count the chord test of the counted sampling gives.
inline constexpr int32_t GEI_SAMPLE_MOST = 3997;
// Tolerances below this are raised to it, for the faceting and the sampling alike
// (a tolerance of 0 would ask the kernel for an unbounded faceting).
inline constexpr double GEI_SAMPLE_LEAST_TOLERANCE = 0.001;

// The edge's display points within the tolerance into *out; *count holds the
// requested sample count on entry (for the fall-back sampling, as GEI_SampleEdge
// takes it) and the number of points on return. With byLength set the points are
// sampled at equal arc lengths without a faceting. The evaluation is exact
// whatever `approximate` says. 1 and the points; 0 (no points, count 0) when the
// object names no edge with a curve.
int16_t GEI_FacetEdge(const KernelObject& edge, std::vector<Pt3D>* out, int32_t* count, double tolerance,
                      int16_t approximate, int16_t byLength);
// Counted sampling of the edge. The count from the requested one: negative, its
// absolute value; for an edge of length 0 the request itself; 30 k points for a
// length strictly between 0.25 and 0.5, 20 k strictly between 0.1 and 0.25, 10 k
// below 0.1 (k = 3 for a tolerance below 0.002, 2 below 0.006, else 1); any other
// length takes the chord test: the sag of the middle of the first three samples
// of the request over the tolerance, rounded half up, multiplies the request when
// the sag exceeds the tolerance (and is below 1e12), the product kept within 2 to
// GEI_SAMPLE_MOST. A request of 0 or 1 counts as 2; counts that are not from the
// chord test stay within 2 and the point-buffer capacity. 1 and the points; 0
// (no points, count 0) without an edge with a curve.
int16_t GEI_SampleEdge(const KernelObject& edge, std::vector<Pt3D>* out, int32_t* count, double tolerance,
                       int16_t approximate, int16_t byLength);
// `count` points (at least 2) at equal arc lengths from the low end of the curve
// range to its high end; none without an edge with a curve.
void GEI_SampleEdgeByLength(const KernelObject& edge, int32_t count, std::vector<Pt3D>* out);
// `count` points (at least 2) at equal steps of the curve parameter over its range.
void GEI_SampleEdgeByParam(const KernelObject& edge, int32_t count, std::vector<Pt3D>* out);

// Refills the curve's display points from its edge within the display chord its
// Tessellate chose (the display-mode table, a helix's divided by 5): the
// requested count is its display segment count capped at the point-buffer
// capacity, sampled at equal arc lengths when its facet option is set, evaluated
// exactly in display mode 4. 0 without an edge (the old points stay); 1 and the
// old points kept when its edge has no curve.
int16_t GEI_TessellateCurve(EntData* curve, double tolerance);
