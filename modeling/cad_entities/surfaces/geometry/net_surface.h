// The net surface of subtype 16, through two families of curves linked to it by
// LINK_POLY_SURF as documents hold them: parents 1 and 2 form the first family,
// the second runs from parent 3 (Option1 2) or parent 6 (any other Option1) up to
// the first position without a parent.
#pragma once

#include <cstdint>

class ASurfClass;

// 1 for a surface of another subtype (nothing to do); else Surf_BuildNetSurface.
int16_t Surf_UpdateNetSurface(ASurfClass& surface);
// The net through the two families given to the surface: 1 on success; 0 when a
// family is empty or the kernel refuses the net (the old body kept).
int16_t Surf_BuildNetSurface(ASurfClass& surface);
