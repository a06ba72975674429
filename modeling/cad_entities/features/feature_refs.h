// Feature references: the list of fingerprints a feature solid keeps of its
// edges and faces, its file form, its capture from the current geometry, and the
// resolution that finds the edges and faces again on a rebuilt parent body and
// writes their ids back into the solid.
//
// Capture replaces the whole list; resolution never changes the records, only
// the solid's element ids, face ids and placement parameters. A reference that
// cannot be found fails the resolution and leaves the solid's ids as they were.
#pragma once

#include <cstdint>
#include <cstdio>

#include "modeling/cad_entities/features/feature_solid.h"

class kelList;

// The most records a list read from a file may hold.
inline constexpr int32_t FEAT_MAX_REFS = 1000000;

// ---- the list ----
// Writes the solid's list: a long count (0 without a list), then each record at
// the save level; with save level 0 no record is written, so the count is 0. 1.
int16_t feat_WriteRefList(EntData* solid, FILE* stream, signed char mode, int saveLevel);
// Reads a list and appends its records to the solid's; 0 for a count above
// FEAT_MAX_REFS or one the rest of the file cannot hold, or a stream that failed.
int16_t feat_ReadRefList(EntData* solid, FILE* stream, signed char mode);
// Appends a copy of the record, making the list first when there is none.
void feat_AddRef(EntData* solid, const FeatureRefRecord& record);

// ---- capture ----
// Discards the solid's list and captures it anew from its parent's geometry, by
// the solid's subtype. 1, except 0 for subtype 236 of the alternate kind without
// its fillet parent.
int16_t feat_CaptureRefs(EntData* solid);
// Captures every solid of a list (entity pointers); whether the list was not empty.
int16_t feat_CaptureRefsOfList(kelList* list);

// ---- resolution ----
// Finds the solid's references again and stores the ids found: 1 when every
// reference looked for was found (or none had to be), 0 otherwise.
int16_t feat_ResolveRefs(EntData* solid);
// The id of the parent's edge matching the record (by geometry, else the stored
// id when it still has the same two faces); 0 when none.
int32_t feat_FindEdgeByRef(EntData* parent, const FeatureRefRecord& record);
// The id of the parent's face matching the solid's record `index` (the stored id,
// the closest face, the faces' middles, then the axis); 0 when none.
int32_t feat_FindFaceByRef(EntData* parent, int32_t index, EntData* solid);

// ---- the solid's wrappers ----
// What the solid does before a rebuild (resolve) and after a successful one
// (capture): history holders (53), split solids (205) and, for capture, solids
// not in the active state, for resolution suppressed and failed solids, answer
// 1 and are left alone.
int16_t FeatureSolid_CaptureRefs(EntData* solid);
int16_t FeatureSolid_UpdateRefs(EntData* solid);

// The surface parameters the kernel's face evaluator reads as the middle of the
// face's parameter box (the fraction form 1000 + 0.5).
inline constexpr double FEAT_FACE_MIDDLE = 1000.5;
