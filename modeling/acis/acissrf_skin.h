// Kernel surfaces skinned through a row of section curves: the general skin (plain or
// along one guide curve) and the ruled skin, under the surface-building contract
// (acissrf_build.h): wires of the parents, the kernel's skin, the single-sided sheet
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
// closed skin they are refused with their message (5629), as a skin along more than
// one guide is (5630).
#pragma once

#include <cstdint>

#include "modeling/acis/acissrf_build.h"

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
// The ruled skin through the curves (closed with closure kind 2). Fewer than two
// curves: error number 1, reported.
int16_t GEI_SkinRuled(kelList* curves, EntData* surface, const GEI_SurfaceBuild& fields);
