// Assembly solids: a copy of one solid (the moving solid) placed against
// another (the fixed solid) by a relation between a face, an edge or a point
// of each, rebuilt whenever either solid changes.
//
// The assembly has two LINK_ASSEMBLY parents, in this order: the moving solid
// (suspended, state 4), then the fixed solid's history holder (state 1),
// whose body the builder measures as the fixed solid's. The builder works out
// the whole placement first, from the moving solid's body and the fixed
// solid's current position, and only then gives the assembly its new body:
// a build that fails leaves the assembly's last body exactly as it was.
#pragma once

#include <cstdint>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;
class SolidClass;

// Kinds (AssemblyClass::GetKind).
inline constexpr int16_t ASSEMBLY_MATE = 1;
inline constexpr int16_t ASSEMBLY_PLANE_ALIGN = 2;
inline constexpr int16_t ASSEMBLY_AXIS_ALIGN = 3;
inline constexpr int16_t ASSEMBLY_CENTER_ALIGN = 4;
inline constexpr int16_t ASSEMBLY_CONNECTION = 5;
inline constexpr int16_t ASSEMBLY_INSERT = 6;
// The reference mode of connection points.
inline constexpr int16_t ASSEMBLY_REF_POINTS = 1;

// Surface kinds GEI_GetFaceCenterAndAxis answers.
inline constexpr int16_t ASSEMBLY_FACE_PLANE = 1;
inline constexpr int16_t ASSEMBLY_FACE_AXIAL = 2;  // cone or cylinder
inline constexpr int16_t ASSEMBLY_FACE_SPHERE = 3;

// Two unit normals whose dot product lies beyond these face each other / face
// the same way.
inline constexpr double ASSEMBLY_FACING = -0.99999;
inline constexpr double ASSEMBLY_SAME_WAY = 0.99999;

// The builder of subtype 45 (stage 6 of the rebuild): 1 built, 0 failed (a
// missing parent, a reference no longer found, a face of the wrong kind, a
// kernel failure); any kind outside 1..6 answers 1 and changes nothing.
int16_t Solid_BuildAssembly(SolidClass& solid);

// The world point of a connection point on a solid: (face, 0, 1) the centre of
// that spherical face; (edge, any, 0.5) the centre of that circular edge;
// (edge, t, 0) the point at t (0..1) of the edge's curve. Edges are found in
// the solid's display curves, which are made first when it has none. False
// when the point is not found.
bool Assembly_EvalReferencePoint(SolidClass& solid, int32_t id, double p1, double p2, Pt3D* out);

// The centre of mass of the solid's body; (0, 0, 0) without a body or when
// the kernel gives none.
Pt3D Solid_GetCentroid(EntData* solid);

// ---- the placements, shared by the builder and the tools' direct moves ----
// The move that turns a copy about `centre` and shifts it so that the moving
// planar face (point pa, normal na) lies in the fixed face's plane (pb, nb)
// moved by `offset` along nb. `facing` (Mate): the faces end facing each
// other, turned only when they do not yet; otherwise (Align) they end facing
// the same way, turned only when they do not yet. The normals are normalised
// here; false for a normal of no length.
bool Assembly_PlaneMove(const Pt3D& pa, Pt3D na, const Pt3D& pb, Pt3D nb, const Pt3D& centre, double offset,
                        bool facing, Matrix3D* out);
// The move that makes the moving axis (through ca along a) one line with the
// fixed axis (through cb along b): a reversed when the two point opposite
// ways, turned about `centre` by the angle between the lines (never a half
// turn), then shifted square to the fixed axis. False for an axis of no length.
bool Assembly_AxisMove(const Pt3D& ca, Pt3D a, const Pt3D& cb, Pt3D b, const Pt3D& centre, Matrix3D* out);
// The rotation turning direction `from` onto `to` about the point.
Matrix3D Assembly_TurnAbout(const Pt3D& centre, const Pt3D& from, const Pt3D& to);
