// Evaluation and measurement of kernel edges: the point and derivatives at a
// normalised parameter of an edge, of a curve's edge or of a body's edge by id,
// its curvature, its length
// (by edge or by id in an entity's body), the start of a path wire, and the degree
// of a B-spline edge.
//
// The normalised parameter t maps linearly onto the edge's curve range, t = 0 at
// its low end: for an edge that runs against its curve that is the edge's end
// vertex. Values outside 0 to 1 extrapolate along the curve. Every result is in
// model space: the placement of the body that owns the edge is applied. Bodies
// never change (a moved body is a new one), so GEI_EvalEdgeAt keeps the edge it
// prepared last, with its body, for the next call on the same edge. Derivatives are those of the curve, not
// reversed for a reversed edge and not normalised.
//
// Failures are results: 0 (or length 0) with every given output set to zero,
// for an empty object, an edge without a curve, a parameter that is not finite
// or a kernel error.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"

class EntData;

// Point and first derivative of the edge at t (either output may be null). The
// object names an edge, or a body whose first edge is taken.
int16_t GEI_EvalEdgeAt(const KernelObject& edge, double t, Pt3D* point, Pt3D* derivative);
// Point, first and second derivative of the curve's edge at t (outputs may be null).
int16_t GEI_EvalEdgeDerivs(EntData* curve, double t, Pt3D* point, Pt3D* d1, Pt3D* d2);
// Point and curvature vector of the curve's edge at t: towards the centre of
// curvature, of length 1 / radius; zero where the curve is straight.
int16_t GEI_EvalEdgeCurvature(EntData* curve, double t, Pt3D* point, Pt3D* curvature);
// The same at each of `count` parameters, the edge prepared once: ok[i] is 1 where
// GEI_EvalEdgeCurvature would answer 1 at ts[i] (curvature[i] set as it would set
// it), else 0 (curvature[i] zeroed). Answers the number of parameters evaluated.
int32_t GEI_EvalEdgeCurvatures(EntData* curve, int32_t count, const double* ts, Pt3D* curvature, uint8_t* ok);

// The point at the fraction of the edge with the id in the entity's body; 0 (the
// point zeroed) when there is no body, no such edge or the fraction is not finite.
int16_t GEI_PointOnEdgeAt(const EntData* entity, int32_t edgeId, double fraction, Pt3D* point);
// The first and second derivatives of the curve's edge at each of `count`
// fractions, into d1[i] and d2[i]; 0 with every output zeroed when the curve has
// no edge or a fraction is not finite.
int16_t GEI_EvalDerivativesAt(EntData* curve, int32_t count, const double* fractions, Pt3D* d1, Pt3D* d2);

// The length of the edge; 0 for an empty object, an edge without a curve or a
// kernel error.
double GEI_EdgeLength(const KernelObject& edge);
// The length of the edge with the id in the entity's body; 0 when the entity has
// no body or its body no such edge.
double GEI_EdgeLengthById(const EntData* entity, int32_t edgeId);

// The start of a path: the point and first derivative at t = 0 of the first edge
// of the body or wire, or of the fall-back edge when the object has no edge, each
// edge in its own body's placement. 0 (outputs zeroed) when neither has an edge
// with a curve.
int16_t GEI_GetWireStart(const KernelObject& object, const KernelObject& fallback, Pt3D* point,
                         Pt3D* derivative);

// The degree of the curve's edge when its kernel curve kind is 11 (a B-spline or
// any curve that is neither straight nor a conic, taken as its B-spline): 1 and
// the degree. 0 and degree 0 for any other edge, or a curve without one.
int16_t GEI_GetSplineDegree(EntData* curve, int16_t* degree);
