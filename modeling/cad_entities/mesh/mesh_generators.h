// The samplers of the mesh generators: n points and tangents along one curve,
// by even parameter steps, by even arc length, or by arc lengths that crowd
// towards the start, the end or both ends (a cosine spacing). The arc-length
// rules start at length 0 and end at the curve's whole length.
//
// Each answers 1 with n points and tangents written, or 0 (nothing written) for
// fewer than two points, null outputs, or more than MESH_MAX_ROW_POINTS.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class CurveClass;

// The most points along one row of a generated grid; a points-per-curve value
// read from a file beyond it is not taken.
inline constexpr int32_t MESH_MAX_ROW_POINTS = 1000000;

int16_t mesh_SampleByParameter(Pt3D* points, Pt3D* tangents, int32_t n, CurveClass& curve);
int16_t mesh_SampleByArcLength(Pt3D* points, Pt3D* tangents, int32_t n, CurveClass& curve);
int16_t mesh_SampleDenseAtStart(Pt3D* points, Pt3D* tangents, int32_t n, CurveClass& curve);
int16_t mesh_SampleDenseAtEnd(Pt3D* points, Pt3D* tangents, int32_t n, CurveClass& curve);
int16_t mesh_SampleDenseAtEnds(Pt3D* points, Pt3D* tangents, int32_t n, CurveClass& curve);
