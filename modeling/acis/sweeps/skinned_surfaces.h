// Kernel surfaces skinned through a row of section curves: the general skin (plain or
// along one guide curve) and the ruled skin, under the surface-building contract
// (swept_surfaces.h): wires of the parents, the kernel's skin, the single-sided sheet
// given to the surface.
//
// The construction fields read: Param[0] arc length (not used by this kernel: its
// skins follow the sections' own parameters), Param[1] no twist (the sections' starts
// and directions matched), Param[2] align and Param[3] simplify (the kernel's own
// behaviour), Param[4] and Param[5] the end draft angles plus 360, IntParam1 the
// normal-constraint switch, ShortParam2 the closure (2 closed, 4 closed and solid).
// Numbers kept in doubles are truncated toward zero. End drafts (both stored angles
// beyond -180..180; FirstAxis x and y the magnitudes, 1 below 0.0001) and the normal
// constraint (drafts of 0 at both ends) are our own end-derivative skin
// (tvk::skinWithEndDrafts) of the first GEI_SKIN_MAX_DRAFT_SECTIONS sections; on a
// closed skin they are refused with their message (5629). A skin along two guides or
// more is the net surface through the sections and the guides (every guide crossing
// every section; closed sections are run round by the guides, and a closed skin's
// guides are closed curves through every section): tvk::netSkin.
//
// The branched skin reads ShortParam1 (the number of sections), ShortParam2 (the number
// of branch groups) and Param[0] to Param[5] (the sizes of the first six groups).
#pragma once

#include <cstdint>

#include "modeling/acis/sweeps/swept_surfaces.h"

class EntData;
class kelList;

// At most this many guides are read; sections are all used, except by the drafted and
// normal-constrained forms, which take the first GEI_SKIN_MAX_DRAFT_SECTIONS.
inline constexpr int32_t GEI_SKIN_MAX_GUIDES = 100;
inline constexpr size_t GEI_SKIN_MAX_DRAFT_SECTIONS = 200;

// The skin through the sections (along the guides when given). 1 when the surface
// received it. Fewer than two sections: error number 1, reported when `report` is set.
// A kernel failure is reported when `report` is set.
int16_t GEI_SkinSections(kelList* sections, kelList* guides, EntData* surface, const GEI_SurfaceBuild& fields,
                         int16_t report);
// Kernel-wide corner matching of skins (tvk::setSkinCornerMatching): on (1, the
// setting from the kernel's start) or off. Only the plain section skin turns it off,
// for its one call.
void GEI_SetCornerOptions(int16_t on);

// The branched skin: the first ShortParam1 curves of the list (1 to
// GEI_SKIN_MAX_BRANCH_SECTIONS; otherwise 0 without a message) skinned in order, each
// branch group skinned on from the last section through its own curves (a curve listed
// twice in a group counts once), all sewn into one sheet. Fewer than two groups report
// error number 1, as do group sizes that ask for more curves than follow the sections.
int16_t GEI_SkinBranched(kelList* curves, EntData* surface, const GEI_SurfaceBuild& fields);
inline constexpr int16_t GEI_SKIN_MAX_BRANCH_SECTIONS = 200;

// The ruled skin through the curves (closed with closure kind 2). Fewer than two
// curves: error number 1, reported.
int16_t GEI_SkinRuled(kelList* curves, EntData* surface, const GEI_SurfaceBuild& fields);
