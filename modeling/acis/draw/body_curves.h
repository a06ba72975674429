// Edge and silhouette curves of bodies: the edges of a kernel body, and the
// silhouettes of its faces seen along a view direction, turned into lists of
// new program curves.
//
// Solids and kernel surfaces make their display curves with these (the edge
// curves once per rebuild, the silhouettes for the current view); exports and
// conversions take a body's curves as program entities the same way. Every
// edge curve carries the ids of its edge and of the two faces that meet at it
// (CurveClass::EdgeId, FaceIds), so that a pick of the curve names the edge.
//
// Silhouettes come from the kernel as sampled curves cut to their face (it
// solves cones, cylinders, spheres and tori in closed form and takes the
// hidden-line outlines of other curved faces); each becomes a polyline curve
// whose first face id is the face's.
//
// The lists are supplied and owned by the caller together with the curves
// appended to them (entity pointers, deleted by the owner); an operation only
// appends, it never clears a list.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// Silhouette modes: none, faces of cones (and cylinders), spheres and tori, every face.
inline constexpr uint8_t GEI_SILHOUETTE_NONE = 0;
inline constexpr uint8_t GEI_SILHOUETTE_CURVED = 1;
inline constexpr uint8_t GEI_SILHOUETTE_ALL = 2;

// The curves of a body: with an edge list, one curve per edge in the kernel's
// order (B-spline preferred when `bspline` is set), each with its ids and the
// display mode; with a silhouette list, a silhouette mode other than 0 and both
// the eye and the target, the silhouettes of the faces the mode takes for the
// parallel view from the eye towards the target. Kernel failures of one edge or
// face only leave fewer curves. 1 when the body exists, 0 for none.
int16_t GEI_MakeBodyCurves(const KernelObject& body, int16_t bspline, uint8_t displayMode,
                           uint8_t silhouetteMode, const Pt3D* eye, const Pt3D* target, kelList* edgeCurves,
                           kelList* silhouetteCurves);

// One edge's curve appended to the list with the ids of the edge and of its
// first and second face (0 where the edge has fewer faces, -1 for an edge or
// face without an id). Nothing when the edge cannot be converted.
void GEI_MakeEdgeCurveWithIds(const KernelObject& edge, int mode, uint8_t displayMode, kelList* list);

// The curves of an entity's body with the entity's display mode (see
// GEI_MakeBodyCurves); afterwards every curve the call appended takes the entity's
// common attributes (curves the lists held before keep their own). 0 when the
// entity has no kernel body, lists untouched.
int16_t GEI_MakeEdgeCurves(EntData* entity, int16_t bspline, uint8_t silhouetteMode, const Pt3D* eye,
                           const Pt3D* target, kelList* edgeCurves, kelList* silhouetteCurves);

// The silhouettes of every curved face of the entity's body seen from the eye
// towards the target, display mode 2, without edge references. 1 when the
// entity has a kernel body, else 0.
int16_t GEI_MakeSilhouetteCurves(EntData* entity, const Pt3D& eye, const Pt3D& target, kelList* list);

// Gives the i-th curve of the list the ids of the i-th edge of the entity's
// body (its own and its faces'), when the body has as many edges as the list
// has curves. 1 when the ids were given.
int16_t GEI_AssignEdgeCurveIds(EntData* entity, kelList* curves);
