// Shell, thicken and thin features: a solid hollowed to a wall with faces left open or of
// their own thickness, a sheet or a solid's face grown into a solid, and profile curves
// swept into a thin-walled solid; and the highlight of the piece a failed local operation
// names.
//
// The builders follow session/operations.h: they work on the parent's body, hand a checked result to
// the feature with GEI_ReplaceBody as their last step, and report a failure once. Face
// records are read by face id (the record key): the shell's own thickness is the record's
// value2, its open flag the record's flag (BlendRecord::chain).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/bodies/core.h"

class EntData;

// Feature subtypes.
inline constexpr uint8_t GEI_SHELL_SOLID = 230;
inline constexpr uint8_t GEI_THICKEN_SOLID = 242;

// The shell's resolution and size of its last retry.
inline constexpr double GEI_SHELL_RETRY_RESOLUTION = 0.001;
inline constexpr double GEI_SHELL_RETRY_SCALE = 0.1;
// At most this many profile curves make a thin feature.
inline constexpr size_t GEI_THIN_MAX_CURVES = 200;

// Draws the face, edge or vertex a failed outcome names on `entity`'s body (dashed, in
// palette colour 4); nothing for a success or an outcome that names nothing.
void GEI_HighlightErrorEntity(const tvk::Outcome& outcome, EntData* entity);

// Builds the shell (uniform or varying thickness): 1, or 0 after one report.
int16_t GEI_ShellSolid(EntData* parent, EntData* feature);
// One uniform attempt (0, 1 or 2: 1 and 2 repair self-intersections, 2 at the coarse
// resolution and a tenth of the size). Only a result that passed the check reaches the
// feature.
tvk::Outcome GEI_ShellUniform(EntData* parent, EntData* feature, int attempt);
// The shell whose faces have thicknesses of their own.
tvk::Outcome GEI_ShellVarying(EntData* parent, EntData* feature);
// True when two non-zero face thicknesses of the feature differ: a face's
// thickness is its record's (0 when the record opens it), or the shell's
// wall thickness for a face of the shelled body without a record.
bool GEI_HasVaryingThickness(const EntData* feature);

// Thickens a surface (mode 1 one side, 2 the other, 3 both), a solid's face (faceId > 0:
// the grown face united for a positive thickness, subtracted for a negative one) or a
// whole solid (offset). 1, or 0 after one report.
int16_t GEI_ThickenSolid(EntData* parent, EntData* feature);

// The thin feature: the first GEI_THIN_MAX_CURVES curves joined into a wire, swept along
// the direction (value5..7, zero: +z) by value1 and thickened by value2 (mode 1 both
// sides, 2 one side, 3 the other). 1, or 0 (reported, except when no curve gives an edge).
int16_t GEI_ThinSweepCurves(const std::vector<EntData*>& curves, EntData* feature);
