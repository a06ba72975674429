// The regenerations of the kernel surfaces made by moving curves or faces: each
// gathers the surface's parents of its kind's link type and calls the kernel-side
// construction (acissrf_build.h) with the surface's construction fields.
//
//   11 ruled: every LINK_RULED_SURF parent, at least two;
//   12 revolved: the first LINK_SOR_SURF parent about definition points 0 to 1;
//   20 tube: the first LINK_TUBE_SURF parent as the path;
//   21 swept profile: LINK_SWEEP_SURF parents 1 (profile), 2 (path), 3 (rail), and
//      the first definition point of the first LINK_ORIGIN_MARKER parent;
//   28 extrusion: every LINK_SWEEP_SURF parent in link order;
//   13 skinned: the LINK_SURFACE_SKIN parents as sections (closure kind 1 appends the
//      first again), the LINK_SURFACE_GUIDECURVE parents as guides;
//   223 offset: the first LINK_SURFACE_OFFSET parent.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/surfaces/asurf_regen.h"

inline constexpr uint8_t ASURF_RULED = 11;
inline constexpr uint8_t ASURF_REVOLVED = 12;
inline constexpr uint8_t ASURF_SKINNED = 13;
inline constexpr uint8_t ASURF_TUBE = 20;
inline constexpr uint8_t ASURF_SWEPT_PROFILE = 21;
inline constexpr uint8_t ASURF_EXTRUDED = 28;
inline constexpr uint8_t ASURF_OFFSET = 223;

// The regenerator of a kind built here, or null.
ASurfRegenerator asurf_BuildRegenerator(uint8_t kind);
