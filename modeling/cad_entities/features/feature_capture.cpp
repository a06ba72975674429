// Capturing a feature solid's references from its parent's current geometry
// (see feature_refs.h). Which parent and which records depend on the solid's
// subtype: fillets record the edges of their elements, holes and bosses their
// placement face, shells and face operations the faces they act on.
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/features/feature_internal.h"
#include "modeling/cad_entities/features/feature_refs.h"
#include "modeling/cad_entities/links/linkmgr.h"

namespace {

// An edge record for one edge of the parent; false when the parent's body has no
// such edge or the edge has fewer than two faces.
bool EdgeRecord(EntData* parent, int32_t edgeId, FeatureRefRecord* out) {
    FeatureRefRecord r;
    if (GEI_GetEdgeEnds(parent, edgeId, &r.kind, &r.a, &r.b, &r.c, &r.d, &r.number, &r.count) == 0)
        return false;
    if (GEI_GetEdgeFaceIds(parent, edgeId, &r.id1, &r.id2) == 0)
        return false;
    r.id = edgeId;
    *out = r;
    return true;
}

// Edge records for the elements (alternate ids when asked); an element whose
// edge is not found gets no record.
void CaptureEdges(EntData* solid, EntData* parent, bool alternate) {
    FeatureSolidData& data = *feat_DataOf(solid);
    if (!data.elements)
        return;
    for (const FeatureElement& e : *data.elements) {
        FeatureRefRecord r;
        if (EdgeRecord(parent, alternate ? e.alternateId : e.primaryId, &r))
            feat_AddRef(solid, r);
    }
}

// Captures the element faces, stopping at the first that fails; `trackFace`
// leaves the solid's face id at the last element captured.
void CaptureElementFaces(EntData* solid, EntData* parent, bool trackFace) {
    FeatureSolidData& data = *feat_DataOf(solid);
    if (!data.elements)
        return;
    for (const FeatureElement& e : *data.elements) {
        if (feat_CaptureFaceRecord(solid, parent, e.primaryId, FEAT_FACE_MIDDLE, FEAT_FACE_MIDDLE) == 0)
            return;
        if (trackFace)
            data.faceId = e.primaryId;
    }
}

}  // namespace

int16_t feat_CaptureFaceRecord(EntData* solid, EntData* parent, int32_t faceId, double u, double v) {
    FeatureRefRecord r;
    r.id = faceId;
    double n1 = 0, n2 = 0;
    r.kind = GEI_GetFaceCenterAndAxis(parent, faceId, &r.c, &r.d, &n1, &n2, &r.count);
    if (r.kind == 0)
        return 0;
    if (GEI_EvalFaceByIdAt(parent, faceId, u, v, &r.a, &r.b) == 0)
        return 0;
    GEI_FaceEdgeSignature(parent, faceId, &r.id1, &r.id2);
    feat_AddRef(solid, r);
    return 1;
}

int16_t feat_CaptureRefs(EntData* solid) {
    FeatureSolidData* data = feat_DataOf(solid);
    if (data == nullptr)
        return 0;
    data->refs.reset();
    EntData* parent = nullptr;
    switch (feat_RefKind(solid->IsSubType())) {
        case FeatRefKind::edges:
            if (feat_FirstParent(solid, LINK_SOLID_FILLET, &parent))
                CaptureEdges(solid, parent, false);
            return 1;
        case FeatRefKind::twoSidedEdges:
            if (data->kind != FEAT_KIND_ALTERNATE)
                return 1;
            if (!feat_FirstParent(solid, LINK_SOLID_FILLET, &parent))
                return 0;
            CaptureEdges(solid, parent, true);
            return 1;
        case FeatRefKind::placement:
            if (feat_PlacementParent(solid, &parent))
                feat_CaptureFaceRecord(solid, parent, data->faceId, data->u, data->v);
            return 1;
        case FeatRefKind::shellFaces:
            if (feat_FirstParent(solid, LINK_SOLID_SHELL, &parent))
                CaptureElementFaces(solid, parent, false);
            return 1;
        case FeatRefKind::elementFaces:
            if (link_FindHistoryParent(solid, 1, &parent) && parent != nullptr)
                CaptureElementFaces(solid, parent, true);
            return 1;
        case FeatRefKind::faceIds:
            if (!link_FindHistoryParent(solid, 1, &parent) || parent == nullptr)
                return 1;
            if (feat_CaptureFaceRecord(solid, parent, data->faceId, FEAT_FACE_MIDDLE, FEAT_FACE_MIDDLE) !=
                    0 &&
                solid->IsSubType(FEAT_SUBTYPE_REPLACE_FACE) != 0) {
                feat_CaptureFaceRecord(solid, feat_SecondFaceParent(solid, parent), data->secondFaceId,
                                       FEAT_FACE_MIDDLE, FEAT_FACE_MIDDLE);
            }
            return 1;
        case FeatRefKind::none:
            return 1;
    }
    return 1;
}

int16_t feat_CaptureRefsOfList(kelList* list) {
    if (list == nullptr)
        return 0;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        feat_CaptureRefs(static_cast<EntData*>(list->GetAt(i)));
    return list->GetCount() > 0 ? 1 : 0;
}

int16_t FeatureSolid_CaptureRefs(EntData* solid) {
    const FeatureSolidData* data = feat_DataOf(solid);
    if (data == nullptr)
        return 0;
    if (feat_IsExempt(solid) || data->featureState != FEAT_STATE_ACTIVE)
        return 1;
    return feat_CaptureRefs(solid);
}
