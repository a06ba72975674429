// The builders of the kernel surfaces that combine other surfaces: the surface
// Booleans (33 union, 34 first minus second, 35 intersection) of the first and
// second LINK_SURFACE_BOOLEAN parents, and the joined surface (66) stitched from
// every LINK_SURFACE_JOIN parent in link order.
//
// A joined surface keeps its join options in its construction fields: Param1 the
// stitch tolerance, Param2 1.0 when Param3 (the second tolerance) is the geometry
// tolerance, Option1 (ShortParam1) the simplify switch, Param4 the make-tolerant
// switch as 0.0 or 1.0.
#pragma once

#include <cstdint>

class ASurfClass;

inline constexpr uint8_t SURF_BOOL_UNION = 33;
inline constexpr uint8_t SURF_BOOL_SUBTRACT = 34;
inline constexpr uint8_t SURF_BOOL_INTERSECT = 35;
inline constexpr uint8_t SURF_JOINED = 66;

// 1 when the surface has the Boolean of its two parents; 0 (the body as it was)
// without two different parents, on a kernel failure or for a result without a face.
int16_t SURF_BuildBoolean(ASurfClass& surface);
// 1 when the surface has the stitched body of its parents; 0 with fewer than two
// parents or when they do not stitch into one body.
int16_t SURF_BuildJoin(ASurfClass& surface);
// The stitch's own verdict for the surface: 2 the stitched body is closed, 1 open,
// 0 not stitched (the surface as it was).
int16_t SURF_JoinParents(ASurfClass& surface);
