// What the capture, resolution and chain sources of the feature code share: the
// parents a feature is built on and the face record builder.
#pragma once

#include <cstdint>

class EntData;

// The first parent of the link kind; false when there is none.
bool feat_FirstParent(EntData* solid, uint8_t linkType, EntData** parent);
// The solid a hole, boss or sketch feature is placed on: the first hole or boss
// parent, or for a sketch feature the sketch parent of its first sketch parent.
bool feat_PlacementParent(EntData* solid, EntData** parent);
// The parent of a face-replacing feature's second face: its second replace-face
// parent, else the history parent.
EntData* feat_SecondFaceParent(EntData* solid, EntData* historyParent);
// History holders (53) and split solids (205) keep no references.
bool feat_IsExempt(const EntData* solid);
// Appends a face record for the parent's face at (u, v) to the solid's list;
// 0 (nothing appended) when the face cannot be queried or evaluated.
int16_t feat_CaptureFaceRecord(EntData* solid, EntData* parent, int32_t faceId, double u, double v);
