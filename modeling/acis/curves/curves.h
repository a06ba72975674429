// Program curves from elliptical, circular-arc and full-circle kernel edges (the
// importers describe their arcs and ellipses this way), reversing an entity's body
// or spline edge, the shortest distance between two entities, and the snapshot hooks
// the operations call while they work (they do nothing in this build).
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/geometry/geom.h"

class EntData;
class kelList;

// The threshold of the arbitrary-axis rule.
inline constexpr double GEI_ARBITRARY_AXIS_LIMIT = 1.0 / 64.0;
// The alternating projections refine a curve distance off by more than this.
inline constexpr double GEI_DISTANCE_REFINE_TOLERANCE = 0.001;

// The two in-plane axes of the plane with the (normalised) normal N: the first is
// (-N.y, N.x, 0) when |N.x| or |N.y| reaches 1/64, else (N.z, 0, -N.x), normalised;
// the second is N x first, normalised.
void GEI_ArbitraryAxes(double nx, double ny, double nz, Pt3D* first, Pt3D* second);

// A program curve for an elliptical edge about the centre in the plane of the normal,
// its angles (radians) measured from the major axis; the ratio gives the minor
// radius. 0 without the centre, normal or major axis, or for a ratio not above 0
// (the kernel is not asked); a failed edge answers 0 without a report.
int16_t GEI_MakeEllipseCurve(EntData** out, const Pt3D* centre, const double normal[3],
                             const double majorAxis[3], double ratio, double startAngle, double endAngle);
// A circular arc of the radius, its angles measured from the first arbitrary axis of
// the normal. 0 without the centre or normal or for a radius not above 0; a kernel
// failure is reported.
int16_t GEI_MakeArcCurve(EntData** out, const Pt3D* centre, const double normal[3], double radius,
                         double startAngle, double endAngle);
// The arc over the whole turn (0 to 2 pi).
int16_t GEI_MakeCircleCurve(EntData** out, const Pt3D* centre, const double normal[3], double radius);

// Turns a body inside out (in the object); a failure is reported and answers 0.
int16_t GEI_ReverseBody(KernelObject* body);
// Reverses the entity's kernel object: a body is turned inside out; a B-spline edge
// is replaced by its trimmed copy run the other way, keeping its id; any other edge
// stays as it is.
void GEI_ReverseEntityBody(EntData* entity);

// The closest points of two entities and their distance. A curve without a kernel
// edge gets one first. Between two curves an answer off by more than 0.001 from the
// nearest point of the first curve to the second's point is refined by alternating
// projections. 1 on success; 0 (outputs untouched) when an entity has no kernel object.
int16_t GEI_EntityDistance(EntData* first, EntData* second, Pt3D* onFirst, Pt3D* onSecond, double* distance);

// The refinement step of a distance between two curves: when the nearest point of
// the first to *onSecond lies more than 0.001 off *distance, five alternating
// projections (second, first, second, first, second) give the points and the
// distance. 1 when it refined.
int16_t GEI_RefineCurveDistance(const KernelObject& first, const KernelObject& second, Pt3D* onFirst,
                                Pt3D* onSecond, double* distance);

// Snapshot hooks: a kernel object, a list of them or an entity's would be saved to a
// file for inspection. They do nothing.
void ACIS_DebugSaveSat(const char* fileName, const KernelObject& object, int flag);
void ACIS_DebugSaveSatList(const char* fileName, const kelList* objects, int flag);
void ACIS_DebugSaveEntitySat(const char* fileName, const EntData* entity, int flag);
