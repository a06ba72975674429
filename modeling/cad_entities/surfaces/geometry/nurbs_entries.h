// The entries through which tools, conversions and importers reach the B-spline
// work layer: adding a knot to a surface, raising the degree of a surface or of a
// curve, and adding the two end knots to a foreign surface record. Each entry
// loads the entity's data into work records, checks them before any work, and
// makes a new entity; the source entity and the undo history are never changed.
#pragma once

#include <cstdint>

class EntData;
class ASurfClass;
class ACurveClass;
struct TrimData;

// The largest degrees the elevations accept (the new degree is one more).
inline constexpr int SRF_ELEVATE_MAX_DEGREE = 22;
inline constexpr int CRV_ELEVATE_MAX_DEGREE = 21;

// Inserts t once into the surface in u (direction 0) or v (1). The insertion's
// code when it failed (1 out of memory, 2 t outside the domain or already at full
// multiplicity), else 1 when the entity was made and 0 when it was not (data that
// cannot be worked on are reported once).
int16_t Srf_AddKnot(EntData* entity, int direction, double t, ASurfClass** result);

// The surface with its degree raised by one in u and in v. 1 with *result set; -1
// when either degree exceeds 22; 0 when loading or making the entity fails.
int16_t Srf_ElevateDegree(EntData* entity, ASurfClass** result);

// The curve with its degree raised by one. 1 with *result set; -1 when the degree
// exceeds 21; 0 when loading or the elevation fails.
int16_t Crv_ElevateDegree(EntData* curveEntity, ACurveClass** result);

// Both knot vectors of a record without end knots (points + degree - 1) turned
// into the full form in place; the arrays are grown here. 1, or 0 when the record
// is null or memory runs out (the record then stays as it was).
int16_t TrimData_AddEndKnots(TrimData* record);
