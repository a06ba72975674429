// The blend feature's records and parents (see acisblend_inputs.h).
#include "modeling/acis/acisblend_inputs.h"

#include <algorithm>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"

// The cast yields null both for a null entity and for one whose class lacks the blend interface,
// so callers need no check beforehand.
const KernelBlendFeature* GEI_BlendFeatureOf(const EntData* entity) {
    return dynamic_cast<const KernelBlendFeature*>(entity);
}

// An empty result can mean either a non-blend entity or a blend without records.
std::vector<BlendRecord> GEI_BlendRecordsOf(const EntData* feature) {
    const KernelBlendFeature* f = GEI_BlendFeatureOf(feature);
    return f != nullptr ? f->BlendRecords() : std::vector<BlendRecord>{};
}

// Both outputs, where given, are written even on failure; the return value reflects parent 1
// alone, so 1 may come with a null parent 2.
int16_t GEI_BlendParents(EntData* feature, EntData** parent1, EntData** parent2) {
    EntData* first = nullptr;
    EntData* second = nullptr;
    if (feature != nullptr) {
        if (!link_FindParent(feature->LinkHead(), LINK_SOLID_FILLET, 1, &first))
            first = nullptr;
        if (!link_FindParent(feature->LinkHead(), LINK_SOLID_FILLET, 2, &second))
            second = nullptr;
    }
    if (parent1 != nullptr)
        *parent1 = first;
    if (parent2 != nullptr)
        *parent2 = second;
    return first != nullptr ? 1 : 0;
}

int GEI_ResolveRecordEdge(const tvk::Body& body, const BlendRecord& record) {
    // An unset key skips the lookup and goes straight to the face pair.
    const int byId = record.key == tvk::kNoId ? -1 : body.findEdge(record.key);
    if (byId >= 0)
        return byId;
    const int f1 = body.findFace(record.face1Id), f2 = body.findFace(record.face2Id);
    if (f1 < 0 || f2 < 0)
        return -1;
    const std::vector<int> second = body.faceEdges(f2);
    // Order follows the first face: edges {4, 7, 9} against {9, 7} give 7.
    for (int e : body.faceEdges(f1)) {
        if (std::find(second.begin(), second.end(), e) != second.end())
            return e;
    }
    return -1;
}
