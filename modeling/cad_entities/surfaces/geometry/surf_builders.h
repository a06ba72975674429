// The builders of the kernel surfaces made directly from their parents, one per
// kind, which fill the kinds' slots of the surface's regeneration table.
//
// A builder gathers the parents of its kind's link type at positions 1, 2, 3 ...
// up to the first position without one, reads the surface's construction fields
// (Option1 and Option2 are ShortParam1 and ShortParam2, Param1 .. Param6 are
// Param[0] .. Param[5], PointParam1 is FirstAxis) and has the kernel make the body
// (surf_kernel.h). It answers 1 when the surface has its new body, 0 when it could
// not be built: a required parent missing or too few parents answer 0 without a
// kernel call, and the surface keeps its body.
//
//   11 ruled          every LINK_RULED_SURF, at least 2
//   12 revolution     LINK_SOR_SURF 1 the profile
//   13 skin           LINK_SURFACE_SKIN sections, LINK_SURFACE_GUIDECURVE guides:
//                     Option2 1 repeats the first section at the end and, without
//                     guides, is the ring net; Option2 10 forces a guided skin
//   14 cover          every LINK_COONS_SURF, at least 1
//   20 tube           LINK_TUBE_SURF 1 the path
//   21 one-rail sweep LINK_SWEEP_SURF 1 profile, 2 path; LINK_ORIGIN_MARKER 1's
//                     def point 0 the origin; two def points are kept on the path
//                     at Param5 and Param6; LINK_SWEEP_SURF 3 the rail of a
//                     railed sweep
//   25 blend          LINK_BLEND_SURF: IntParam2 0 the blend of curves, otherwise
//                     of exactly two edges
//   27 draft          LINK_TANGENT_SURF 1 the carrier, 2 an optional curve; edge
//                     Param5 (Option1 when Param5 is below 1), length Param1,
//                     angle Param3, option Param4
//   28 extrusion      every LINK_SWEEP_SURF, at least 1
//   30 fillet         LINK_FILLET_SURF 1 and 2
//   64 law cover      every LINK_COONS_SURF, none needed
//   69 branched       every LINK_BRANCHED_SURF, at least 3
//   70, 71 bend       LINK_SOLID_BEND 1 the bent entity, 2 the axis line or curve
//   72 clip           LINK_SURFACE_CLIP 1 the plane: the union of its sections of
//                     every visible solid of the model list
//   223 offset        LINK_SURFACE_OFFSET 1; a solid parent's face followed by its
//                     reference point and kind, its colour taken
//   251 net           every LINK_SURFACE_NET: positions 1 .. Option1 the first
//                     family, the rest the second, each at least 2 (a family
//                     of one beside another of more is refused with a report);
//                     one curve in each is the ruled skin between the two
//   15, 17, 23, 24, 26, 31, 32, 56, 59, 61, 65
//                     skinned through sampled sections (section_surfaces.h)
#pragma once

#include <cstdint>

#include "modeling/cad_entities/surfaces/asurf_regen.h"

class ASurfClass;
class EntData;

inline constexpr uint8_t SURF_RULED = 11;
inline constexpr uint8_t SURF_REVOLVED = 12;
inline constexpr uint8_t SURF_SKINNED = 13;
inline constexpr uint8_t SURF_COVER = 14;
inline constexpr uint8_t SURF_POLY_NET = 16;
inline constexpr uint8_t SURF_TUBE = 20;
inline constexpr uint8_t SURF_SWEPT = 21;
inline constexpr uint8_t SURF_BLEND = 25;
inline constexpr uint8_t SURF_DRAFT = 27;
inline constexpr uint8_t SURF_EXTRUDED = 28;
inline constexpr uint8_t SURF_FILLET = 30;
inline constexpr uint8_t SURF_TANGENT_COVER = 63;
inline constexpr uint8_t SURF_LAW_COVER = 64;
inline constexpr uint8_t SURF_BRANCHED = 69;
inline constexpr uint8_t SURF_BEND_AXIS = 70;
inline constexpr uint8_t SURF_BEND_CURVE = 71;
inline constexpr uint8_t SURF_CLIP = 72;
inline constexpr uint8_t SURF_OFFSET = 223;
inline constexpr uint8_t SURF_NET = 251;

// The refusal of a net whose family has one curve while the other has more.
inline constexpr uint32_t SURF_TEXT_NET_FAMILIES = 6127;

// Skin closure codes of Option2: the ring net, the kernel's closed skin, a guided skin.
inline constexpr int16_t SURF_SKIN_RING = 1;
inline constexpr int16_t SURF_SKIN_CLOSED = 2;
inline constexpr int16_t SURF_SKIN_FORCE_GUIDED = 10;

int16_t SURF_BuildRuled(ASurfClass& surface);
int16_t SURF_BuildRevolution(ASurfClass& surface);
int16_t SURF_BuildSkin(ASurfClass& surface);
int16_t SURF_BuildCover(ASurfClass& surface);
int16_t SURF_BuildTube(ASurfClass& surface);
int16_t SURF_BuildSweep(ASurfClass& surface);
int16_t SURF_BuildBlend(ASurfClass& surface);
int16_t SURF_BuildDraft(ASurfClass& surface);
int16_t SURF_BuildExtrude(ASurfClass& surface);
int16_t SURF_BuildFillet(ASurfClass& surface);
int16_t SURF_BuildLawCover(ASurfClass& surface);
int16_t SURF_BuildBranched(ASurfClass& surface);
int16_t SURF_BuildBend(ASurfClass& surface);
// Always 1: a plane switched off, deleted or missing leaves the surface without a body.
int16_t SURF_BuildClip(ASurfClass& surface);
int16_t SURF_BuildOffset(ASurfClass& surface);
int16_t SURF_BuildNet(ASurfClass& surface);
// The deform surface (58): the first LINK_SOLID_DEFORM parent is the base, the further
// ones the loads; 0 without a base.
int16_t SURF_RegenDeform(ASurfClass& surface);

// The offset's steps around a solid face (Param2 the face id, Param3 .. Param5 the
// reference point where the face was evaluated last, Param6 its kind code).
// Refind keeps Param2 on the same face when the solid's ids changed; record takes
// the reference point and kind anew; take-colour gives the surface the face's
// colour (1 when one was taken).
int16_t SURF_OffsetRefindFace(EntData* solid, ASurfClass& surface);
int16_t SURF_OffsetRecordFace(EntData* solid, ASurfClass& surface);
int16_t SURF_OffsetTakeFaceColor(EntData* solid, ASurfClass& surface);

// The builder of a kind (these, the net surface of subtype 16 and the tangent
// cover of subtype 63), or null; and the regeneration-table form of it.
using SurfBuilder = int16_t (*)(ASurfClass& surface);
SurfBuilder surfgeom_Builder(uint8_t kind);
ASurfRegenerator surfgeom_Regenerator(uint8_t kind);
// Fills every slot the builders have; answers how many were filled. Remove
// empties them again.
int surfgeom_InstallBuilders();
void surfgeom_RemoveBuilders();
