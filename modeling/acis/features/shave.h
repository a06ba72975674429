// Shaved solids (subtype 228): a solid trimmed by a cutter.
//
// The shave's LINK_SOLID_SHAVE parent 1 is the solid to trim and parent 2 the cutter: a
// curve (or a group of curves) swept into a cutting sheet along YAxis, a plane surface
// (a disk sized from the solid), a kernel surface's sheet, or a cutting solid. A curve or
// surface cutter removes the material on the side its sheet's normal points to (a curve's
// sheet faces along tangent x YAxis, a surface's along its own normal); S1 (mode) not 0
// removes the other side. A cutting solid divides the solid and the piece nearest the
// point (D3, D4, D5) is kept. Failures follow session/operations.h.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"

class EntData;

inline constexpr uint8_t GEI_SHAVE_SOLID = 228;
// The size of a plane cutter against the solid's box.
inline constexpr double GEI_PLANE_CUTTER_SCALE = 10.0;
// A curve cutter reaches this far to each side when the boxes cannot be measured.
inline constexpr double GEI_CURVE_CUTTER_REACH = 50.0;

// 1 when the feature received the trimmed solid; 0 without a report for a missing body,
// a cutter of another kind, a surface that is no plane or a curve that makes no wire;
// 0 after one report with the feature when the kernel cannot cut.
int16_t GEI_BuildShave(EntData* solid, EntData* cutter, EntData* feature);

// The cutting sheet of a curve: its wire swept from -L to +L along the direction, L the
// largest of the distance from the curve's box minimum to the solid's box maximum and the
// two boxes' diagonals (GEI_CURVE_CUTTER_REACH without boxes). Null when the curve makes
// no wire or the sweep fails.
tvk::BodyPtr GEI_MakeCurveCutter(EntData* curve, EntData* solid, const Pt3D& direction);

// The disk of a plane surface cutter, centred on its point, facing along its normal,
// its radius GEI_PLANE_CUTTER_SCALE times the solid's box diagonal. Null for any other surface.
tvk::BodyPtr GEI_MakePlaneCutter(EntData* surface, EntData* solid);

// Divides the solid by the cutting solid and gives the feature the piece nearest the keep
// point (the first of equally near ones). 1, or 0 after a report without an entity.
int16_t GEI_SplitKeepNearest(EntData* solid, EntData* cutter, EntData* feature);

// The rebuild of subtype 228 from its two LINK_SOLID_SHAVE parents; 0 without both.
int16_t GEI_RebuildShave(EntData* feature);
