// Draft and parting-line features: picked faces of a solid tilted about a root point
// against a pull direction, and the faces on both sides of a parting line tilted by two
// angles.
//
// A parting line is marked on a copy of the solid by imprinting chosen curves on it, or
// the curves where a splitting surface meets it. Its edges must lie in one plane, which is
// the neutral plane of both tilts. Faces and edges keep their ids through the kernel's
// history: the tilted faces keep theirs, and the pieces of a face the line splits take
// derived ids.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"

class EntData;

inline constexpr uint8_t GEI_DRAFT_SOLID = 231;
inline constexpr uint8_t GEI_PARTING_LINE_SOLID = 232;
// Draft angles smaller than this (degrees) change nothing.
inline constexpr double GEI_SMALLEST_DRAFT = 1e-7;
// Text ids: the removed faces left the solid open; no curve of the parting line lies on
// the solid (text, caption).
inline constexpr uint32_t GEI_TEXT_PARTING_NONE = 32;
inline constexpr uint32_t GEI_TEXT_PARTING_CAPTION = 33;

// Drafts the feature's faces: 1, or 0 after one report.
int16_t GEI_DraftSolid(EntData* parent, EntData* feature);
// The draft: every recorded face tilted by the last record's angle (degrees, value1) about
// definition point 0 against the unit axis1. An angle below GEI_SMALLEST_DRAFT succeeds and
// changes nothing (a feature without a body yet takes the parent's). No face: a failure.
tvk::Outcome GEI_DraftFaces(EntData* parent, EntData* feature);

// The parting line: by the splitting surface when one is given, else by the curves.
int16_t GEI_PartingLineSolid(EntData* parent, const std::vector<EntData*>& curves, EntData* surface,
                             EntData* feature);
// The first side (each parting edge's first face) tilted by value1, the second by minus
// value2 (0: untouched). 1, or 0 after one report.
int16_t GEI_PartingLineBySurface(EntData* parent, EntData* surface, EntData* feature);
// The first side (the face further along the pull; the edge's first face on a tie) tilted
// by minus value1, the second by value2. No curve on the solid: the message of texts 32
// and 33, and 0.
int16_t GEI_PartingLineByCurves(EntData* parent, const std::vector<EntData*>& curves, EntData* feature);

// 1 when the middle of face 1 lies less far along the direction than that of face 2.
int16_t GEI_FaceLowerAlong(const tvk::Body& body, int face1, int face2, const Pt3D& direction);
