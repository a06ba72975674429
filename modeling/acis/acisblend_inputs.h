// What the variable-radius, fixed-width and face blend builders read of a blend feature
// beyond the feature parameters of acissol.h: its per-edge and per-point records and its
// LINK_SOLID_FILLET parents (parent 1 the solid whose body is blended, parent 2 a
// reference curve or a second body).
//
// These declarations are the same, name for name, as the record interface of the edge
// round and chamfer builders (acisblend.h), which are built beside these; where both are
// present, that header holds them and this one goes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/body.h"

class EntData;

// One per-edge record of a blend feature. The key is the record's edge id (the point's
// index + 1 for point-radius records).
struct BlendRecord {
    int32_t key = -1;
    double value1 = 0.0;       // first distance or radius; the radius at a point
    double value2 = 0.0;       // second distance or end radius; a point's place (0..1) along its edge
    double value3 = 0.0;       // third value
    double value4 = 0.0;       // fourth value
    int32_t pointEdgeId = -1;  // the edge carrying a radius point
    int32_t face1Id = -1;      // the faces beside the edge when the record was made
    int32_t face2Id = -1;
    int16_t chain = 0;     // 1: the edge's tangent chain
    int16_t reversed = 0;  // 1: the values run the other way
};

// Implemented by the blend feature solids beside KernelFeatureSolid (acissol.h).
class KernelBlendFeature {
  public:
    virtual ~KernelBlendFeature() = default;
    // The records in list order.
    virtual std::vector<BlendRecord> BlendRecords() const = 0;
};

using EdgeSet = std::vector<int>;

// The entity's blend records, or null when it keeps none.
const KernelBlendFeature* GEI_BlendFeatureOf(const EntData* entity);
// The feature's records (none without them).
std::vector<BlendRecord> GEI_BlendRecordsOf(const EntData* feature);
// The feature's inputs, each null when missing. 1 when parent 1 exists.
int16_t GEI_BlendParents(EntData* feature, EntData** parent1, EntData** parent2);
// The record's edge on the body: by its id, else by the one edge its two faces share
// (the first of the first face's, in kernel order); -1 when neither finds it.
int GEI_ResolveRecordEdge(const tvk::Body& body, const BlendRecord& record);
