// Kernel edges of the free-form curves (splines, B-splines, kernel-backed curves),
// their B-spline data, and the program curves made from B-spline edges.
//
// The builders follow the contract of aciscrv.h and are registered by type code
// with acis_RegisterFreeformCurves, which also installs the makers of program
// curves from B-spline edges (for GEI_EdgeToCurve and GEI_CurveFromEdgeBody) and
// the entity maker of kernel-backed curves.
//
// Knots handed in take either convention (nurbdata.h); knots handed out follow
// the records' convention (n + degree - 1).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/aciscrv.h"

class CurveClass;
class FreeformKernel;
class NurbDataClass;

// A spline's edge: its cubic Bezier segments as one B-spline with the knots 0 ..
// n - 1 (so the edge's normalised parameter is the spline's own).
int16_t GEI_MakeSplineEdge(EntData* spline, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// A B-spline's edge by subtype: 1 the cubic through its points with the end
// directions of the set slopes and the fit tolerance R7; 2 its Bezier groups as
// one B-spline; 3 the B-spline of the record's degree, knots and weights when S4
// is 10, else the clamped uniform cubic; 4 the quintic of its points and handles.
int16_t GEI_MakeBSplineEdge(EntData* bspline, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);

// A B-spline edge from control data (weights null or empty: not rational), made
// into a wire and given to the entity (GEI_ReplaceBody); 1 on success, else 0
// with the kernel's reason reported.
int16_t GEI_WireFromControlPoints(int degree, const std::vector<Pt3D>& poles,
                                  const std::vector<double>* weights, const std::vector<double>& knots,
                                  EntData* entity);
// GEI_FacetCurve for the free-form kinds: the same budget and facet option, the
// B-spline edge faceted by flattening its Bezier pieces. 0 without an edge.
int16_t GEI_FacetFreeformCurve(EntData* curve, double tolerance);
// Fills the record from the entity's kernel edge (converted to a B-spline when it
// is another kind): degree, rational flag, control points, weights (1.0 each when
// not rational), knots, and the interval (the knots' range with reparameterise,
// else the edge's range). 0 without an edge.
int16_t GEI_EdgeToSplineArray(EntData* entity, NurbDataClass* record, bool reparameterise);

// A program curve of a B-spline (or other free-form) edge by conversion mode: 6 a
// B-spline from the edge's data (a rational one as for 3); 3 and 4 a kernel-backed
// curve holding the edge; any other mode a through-points B-spline fitted to the
// edge within 0.001. Null for a straight, circular or elliptic edge, or when
// nothing can be made.
EntData* acis_CurveFromSplineEdge(const tvk::BodyPtr& wire, int mode);

// The free-form kernel services of the curves over the GEI_* calls.
FreeformKernel& acis_FreeformKernel();

// Registers the builders of types 12, 16 and 17, the makers of curves from
// B-spline edges, the entity maker of kernel-backed curves and the curves'
// free-form kernel services; and removes them.
void acis_RegisterFreeformCurves();
void acis_UnregisterFreeformCurves();
