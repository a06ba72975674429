// What the capture, resolution and chain sources of the feature code share: the
// parents a feature is built on and the face record builder.
#pragma once

#include <cstdint>

class EntData;

// What a feature solid keeps references to, by its subtype.
enum class FeatRefKind {
    none,           // no references
    edges,          // fillets: an edge record per element
    twoSidedEdges,  // 236: edge records of the alternate ids, for the alternate kind only
    placement,      // holes, bosses, sketch features: the face they are placed on
    shellFaces,     // shells: a face record per element
    elementFaces,   // face operations: a face record per element
    faceIds,        // face operations: the solid's face (and second face)
};
FeatRefKind feat_RefKind(uint8_t subType);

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
