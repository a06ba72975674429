// Measures of an entity's kernel body: its extents for the views, topology counts,
// closedness, area, volume, mass and planar-face properties, point containment, edge
// lengths, and the render colour copied between the entity and its body.
//
// Every area, volume and mass computation asks for a relative accuracy of 0.001.
// Results follow the program's convention (1 success, 0 failure or no body); the
// out-arguments of area and volume are set before the kernel is asked (0.0 area,
// -1.0 volume), so a failure leaves a defined value. Only GEI_MassProperties reports
// a kernel failure to the user.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/pt3d.h"

class EntData;

// The body mass properties record: 23 doubles, in this order.
struct MassProperties {
    double volume;
    double centroid[3];
    double inertia[6];  // xx, yy, zz, yz, zx, xy as the kernel gives the tensor
    double principalMoments[3];
    double axis1[3];
    double axis2[3];
    double axis3[3];
    double accuracy;  // the relative accuracy achieved
};
static_assert(sizeof(MassProperties) == 23 * sizeof(double));

// The planar-face properties record: 13 doubles, in this order.
struct PlanarProperties {
    double area;
    double centroid[3];  // world coordinates
    double moment1;
    double moment2;
    double axis1[3];
    double axis2[3];
    double perimeter;  // the summed length of the face's edges
};
static_assert(sizeof(PlanarProperties) == 13 * sizeof(double));

// Extends *min and *max by the corners of the body's box (never resets them); with
// flag bit 4 the corners are taken into the current view's coordinates first.
// Nothing for an entity without a whole body.
void GEI_GetBodyExtents(EntData* entity, int flags, Pt3D* min, Pt3D* max);
// The same from a box that may be larger than the tight one (tvk::roughBoundingBox),
// in world coordinates: cheap for bodies of many free-form faces, for sizing
// tessellations. Nothing for an entity without a whole body.
void GEI_GetBodyRoughExtents(EntData* entity, Pt3D* min, Pt3D* max);

// The number of faces of the body: 1 with *count set; 0 without a body, *count untouched.
int16_t GEI_CountFaces(const EntData* entity, int32_t* count);
// Elements of a kind: 1 lumps, 2 shells, 3 loops, 4 faces, 5 wires, 6 edges,
// 7 coedges, 8 vertices, 9 tolerant edges, 10 tolerant coedges, 11 tolerant
// vertices; 0 for another kind or no body.
int32_t GEI_CountTopology(const EntData* entity, int kind);
// 0 when the point lies on the body's boundary; 1 otherwise (also without a body).
int16_t GEI_PointOffBoundary(const Pt3D& point, const EntData* entity);

// The area of a kernel object (a body or one face); *area is 0.0 first.
int16_t GEI_EntityArea(const KernelObject& object, double* area);
int16_t GEI_BodyArea(const EntData* entity, double* area);
// The volume of a body; *volume is -1.0 first and stays so on failure.
int16_t GEI_BodyVolume(const KernelObject& body, double* volume);
// 1 when the body is closed: one face without edges that has a surface, or every
// edge with a curve used by two faces (tolerant edges are not tested). With `draw`
// the tolerant edges are drawn in the selection colour.
int16_t GEI_IsClosedBody(const KernelObject& body, bool draw);
// GEI_IsClosedBody of the entity's body, without drawing; when asked, also the
// volume (closed or not). 0 without a body.
int16_t GEI_IsClosedEntity(const EntData* entity, double* volume);
// The mass properties of the entity's body; a kernel failure is reported.
int16_t GEI_MassProperties(EntData* entity, MassProperties* out);
// The area properties of the entity's first face, or of the face bounded by a closed
// planar curve (oriented along `normal`, or the curve's plane normal when null). A
// curved face gives its area, zeros and its perimeter.
int16_t GEI_PlanarProperties(EntData* entity, const Pt3D* normal, PlanarProperties* out);
// The summed length of the object's edges; 0.0 without edges.
double GEI_TotalEdgeLength(const KernelObject& object);

// Sets the render colour of the kernel object (in place of the object: bodies do not
// change) to each byte over 255.
void GEI_SetKernelColor(const Color8& color, KernelObject* object);
// The entity's colour onto the given object, or onto the entity's own when none is
// given (stored back in the entity).
void GEI_PushColor(EntData* entity, KernelObject* object);
// The object's render colour (inherited from its body when it has none of its own),
// each component times 255 truncated, onto the entity. An object without a colour
// leaves the entity's colour as it is.
void GEI_PullColor(const KernelObject& object, EntData* entity);
