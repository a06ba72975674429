// The bodies of the extruded and lathed solids, and the profile steps that the sweeps,
// cutouts and add-ons share: a profile's plane normal, its wire, and the planar face
// that covers it.
//
// A curve profile is covered by a planar face turned to its plane's normal and swept; a
// solid or surface profile gives one face of a copy of its body. A polygon is covered
// like a curve: a polygon of points by the face of its closed outline (the plane's
// normal by Newell's method, so it follows the outline's winding), a polygon of curves
// by the face of its member curves' chain. A polygon that makes no face (fewer than
// three distinct corners, corners off one plane, an outline that crosses or touches
// itself, curves that close no planar outline) fails its build with a message. Every swept body whose
// volume comes out below GEI_ZERO_VOLUME is turned inside out (the zero-volume test), so
// every result is a positive solid. Failures follow session/operations.h.
//
// The option-driven extrusion reaches this library through GEI_OptionSweeps, whose
// default builds every method (along the normal or the direction, up to a body, to both
// sides). Its sweep along a path is the options-driven sweep of option_sweeps.h.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/bodies/ops.h"

class EntData;
class kelList;

// Text ids of the builders' own messages.
inline constexpr uint32_t GEI_TEXT_DRAFTED_REVOLVE = 5622;
inline constexpr uint32_t GEI_TEXT_OPTION_SWEEP = 5623;
inline constexpr uint32_t GEI_TEXT_UP_TO_FACE = 5624;
inline constexpr uint32_t GEI_TEXT_DRAFTED_UP_TO_FACE = 5625;
inline constexpr uint32_t GEI_TEXT_UP_TO_BODY = 5626;
// The polygon profile's problems have ids of their own: the rows after 5626 are the
// array's and the skins' messages.
inline constexpr uint32_t GEI_TEXT_POLYGON_CORNERS = 5978;
inline constexpr uint32_t GEI_TEXT_POLYGON_NOT_PLANAR = 5979;
inline constexpr uint32_t GEI_TEXT_POLYGON_CROSSES = 5980;
inline constexpr uint32_t GEI_TEXT_POLYGON_CURVES = 5981;
// An extrusion direction whose unit vector meets the planar profile's unit normal with
// a dot product above this (in size) runs along the normal.
inline constexpr double GEI_ALONG_NORMAL = 0.999999;

// ---- profile steps ------------------------------------------------------------------

// The unit normal of the profile's plane (1; 2 when the work plane's normal stood in);
// 0 when the profile has no plane.
int GEI_ProfileNormal(EntData* profile, Pt3D* normal);
// A polyline wire through the points; 1 with *out set.
int16_t GEI_MakeWireFromPoints(const Pt3D* points, int count, tvk::BodyPtr* out);
// The wire covered by a planar face facing the normal's side: a sheet of one face. 1
// with *sheet set; 0 for an open or non-planar wire.
int16_t GEI_CoverWireFace(const tvk::BodyPtr& wire, const Pt3D& normal, tvk::BodyPtr* sheet);
// The profile curve's wire covered by a face facing `normal`. 1 with *sheet set.
int16_t GEI_ProfileFace(EntData* profile, const Pt3D& normal, tvk::BodyPtr* sheet);
// The profile's wires: a curve's wire, a polygon's closed outline through its corners,
// or the wires of a polygon's member curves in link order. 1 with *wires filled.
int16_t GEI_ProfileWires(EntData* profile, std::vector<tvk::BodyPtr>* wires);
// The wires covered by planar faces facing `normal`'s side: one wire as
// GEI_CoverWireFace covers it, several as the closed chain their edges make. 1 with
// *sheet set.
int16_t GEI_CoverProfileWires(const std::vector<tvk::BodyPtr>& wires, const Pt3D& normal,
                              tvk::BodyPtr* sheet);
// A polygon profile that makes no face is reported with the solid: 0. 1 for a polygon
// that makes one and for every other profile.
int16_t GEI_CheckPolygonProfile(EntData* profile, EntData* solid);
// The unit normal of a polygon profile's plane (Newell's method for a polygon of
// points, the member curves' plane for a polygon of curves): 1, or 0 when the polygon
// makes no face or the profile is no polygon.
int GEI_PolygonProfileNormal(EntData* profile, Pt3D* normal);

// Every face of the profile body swept by `sweep` (a sweep of the face at that
// position), the pieces united into one body: a profile of separate faces (two
// squares, the letters of a text) gives one lump per face. The first failure is the
// result.
tvk::OpResult GEI_SweepEveryFace(const tvk::Body& profile, const std::function<tvk::OpResult(int)>& sweep);

// ---- extrusion ------------------------------------------------------------------------

// The extrude feature (subtype 4): S1 1 goes to the option-driven extrusion; a solid or
// surface profile extrudes one of its faces (GEI_ExtrudeBodyFace), any other profile is
// a curve (GEI_ExtrudeCurveProfile). `to` is the entity to extrude up to (D3 > 0).
int16_t GEI_BuildExtrude(EntData* profile, EntData* to, EntData* solid);
// A curve profile swept along its plane's normal (the other way with S2 2) by D1 with
// the draft D2 (degrees).
int16_t GEI_ExtrudeCurveProfile(EntData* solid, EntData* profile);
// One face of a copy of the profile's body: the face with the id RefFace1, or (RefFace1
// 0) the first face, or the face a multi-face surface's selector names (none when it
// lies past the last face: 0, no message); swept along the direction D5..D7 by D1.
int16_t GEI_ExtrudeBodyFace(EntData* solid, EntData* profile, EntData* to);
// Sweeps the face at position `face` of *body along the vector with the draft D2, up to
// the face of `to`'s body whose id is D3 when D3 > 0. *body becomes the swept body on
// success. An up-to entity whose body cannot be copied fails the sweep.
tvk::Outcome GEI_SweepFaceAlongVector(EntData* solid, tvk::BodyPtr* body, int face, EntData* to,
                                      const Pt3D& vector);

// ---- revolution ---------------------------------------------------------------------

// The lathe feature (subtype 1): the profile's face revolved by D1 degrees about the
// axis. A draft (D2) has no revolved form in this kernel: refused with a message; a draft
// of 90 degrees (modulo 180) is refused without one.
int16_t GEI_BuildLathe(EntData* profile, Pt3D axisDirection, Pt3D axisPoint, EntData* solid);

// ---- the option-driven sweeps ------------------------------------------------------

class GEI_OptionSweeps {
  public:
    virtual ~GEI_OptionSweeps() = default;
    // The extrusion of the solid's first LINK_SOLID_EXTRUDE_VEC profile (or the given
    // body's entity) by the solid's options: D1 the length, D2 the draft, D5..D7 the
    // direction, S2 the method (2 along the direction, 3 up to the second profile's
    // body, 4 half each way, others along the face normal turned to the direction).
    // Method 3 ends where the sweep first meets the second profile's body; without
    // one (or when it has no body) it runs along the direction. Along the direction
    // the sweep vector is D1 times the direction as stored, unless the profile is one
    // planar face whose normal the direction follows (GEI_ALONG_NORMAL): that face is
    // swept along its normal by D1. A surface profile of several faces, none chosen
    // by the solid's face id or the surface's selector, has every face swept.
    virtual int16_t ExtrudeByOptions(EntData* solid, EntData* body);
    // Sweeps the profile's face along the path wire with the solid's options (D1 twist,
    // D2 draft, S1 2 rigid, S2 2 up to the rail, 3 between the definition points): the
    // default is GEI_SweepSolid (option_sweeps.h).
    virtual tvk::Outcome SweepPathWithOptions(const tvk::BodyPtr& profile, int face, const tvk::BodyPtr& path,
                                              EntData* solid, EntData* rail, int16_t solidFlag);
};
GEI_OptionSweeps& acis_OptionSweeps();
// Installs the option sweeps (null: the default).
void acis_SetOptionSweeps(GEI_OptionSweeps* sweeps);

// The extrusion by the solid's options (GEI_OptionSweeps::ExtrudeByOptions).
int16_t GEI_Extrude(EntData* solid, EntData* body);
// The body of the first entity of the list (bodies never change once made, so it is
// shared, not copied); null for an empty list or an entity without a body.
tvk::BodyPtr GEI_CopyFirstBody(kelList* entities);
// Whether the extrusion vector runs oblique to the profile: 0 when the profile is one
// planar face whose normal lies along the vector (within 1e-6; *distance negated when
// the vector points against the normal), 1 otherwise. A profile whose first face is
// not planar sets *rigid (it is swept rigidly).
int16_t GEI_ExtrudeProfileCheck(const tvk::BodyPtr& profile, const Pt3D& vector, double* distance,
                                int16_t* rigid);

// The operations of the solid rebuild.
int16_t ACIS_Extrude(EntData* profile, EntData* to, EntData* solid);
int16_t ACIS_ExtrudeByOptions(EntData* solid, EntData* body);
int16_t ACIS_Revolve(EntData* profile, Pt3D axisPoint, Pt3D axisDirection, EntData* solid);
