// What feature arrays ask of a solid: the array's vectors and face, and an instance's
// suppression, placement and edge records (see KernelFeatureArray, KernelFeatureInstance).
#include "modeling/acis/session/body_xform.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"

Pt3D SolidClass::ArrayVector(int n) const {
    switch (n) {
        case 1:
            return data.P1;
        case 2:
            return data.P2;
        case 3:
            return data.P3;
        case 4:
            return data.P4;
        default:
            return Pt3D();
    }
}

bool SolidClass::InstancePlacement(Matrix3D* out) const {
    const KernelObject body = GEI_GetBody(this);
    if (out == nullptr || !body.IsBody())
        return false;
    // A linked copy is placed by the transform its copy link holds: a scale or a mirror
    // lives in its body's geometry, where the body's own placement does not show it.
    EntData* source = nullptr;
    auto* self = const_cast<SolidClass*>(this);
    if (link_FindParent(self->LinkHead(), LINK_COPY, 1, &source) && source != nullptr)
        if (const LinkRecord* record = link_FindRecordOfType(source, self, LINK_COPY))
            if (link_GetCopyTransform(record, out))
                return true;
    GEI_GetOwnerTransform(body, out);
    return true;
}

void SolidClass::SetInstanceEdgeIds(const std::vector<int32_t>& ids) {
    std::vector<BlendEdgeRec> records;
    records.reserve(ids.size());
    for (int32_t id : ids) {
        BlendEdgeRec r;
        r.EdgeId = id;
        records.push_back(r);
    }
    data.BlendEdges = std::move(records);
}
