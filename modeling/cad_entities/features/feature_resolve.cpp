// Finding a feature's edges and faces again on its rebuilt parent (see
// feature_refs.h).
//
// Each resolver first works out every id it needs and changes the solid only
// when all were found: a reference that cannot be found answers 0 and leaves the
// solid's ids as they were, so a failed rebuild can be retried unchanged.
#include <cmath>
#include <optional>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/features/feature_internal.h"
#include "modeling/cad_entities/features/feature_refs.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"

namespace {

// A point found on a face is the recorded one when it lies this close.
constexpr double kSamePoint = 0.001;
// A face's direction is the recorded one when no coordinate differs by this much.
constexpr double kSameDirection = 1e-6;

struct FaceQuery {
    int32_t kind = 0;
    Pt3D point, direction;
    int32_t count = 0;
};

FaceQuery QueryFace(EntData* parent, int32_t faceId) {
    FaceQuery q;
    double n1 = 0, n2 = 0;
    q.kind = GEI_GetFaceCenterAndAxis(parent, faceId, &q.point, &q.direction, &n1, &n2, &q.count);
    return q;
}

bool SameDirection(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < kSameDirection && std::fabs(a.y - b.y) < kSameDirection &&
           std::fabs(a.z - b.z) < kSameDirection;
}

// The face still carries the recorded id with the same kind, neighbours and
// face count.
bool Unchanged(EntData* parent, const FeatureRefRecord& r) {
    const FaceQuery q = QueryFace(parent, r.id);
    if (q.kind == 0 || q.kind != r.kind || q.count != r.count)
        return false;
    int32_t firstEdge = 0, neighbour = 0;
    GEI_FaceEdgeSignature(parent, r.id, &firstEdge, &neighbour);
    return firstEdge == r.id1 && neighbour == r.id2;
}

const FeatureRefRecord* RecordAt(EntData* solid, int32_t index) {
    const FeatureSolidData* data = feat_DataOf(solid);
    if (data == nullptr || !data->refs || index < 0 || index >= static_cast<int32_t>(data->refs->size()))
        return nullptr;
    return &(*data->refs)[static_cast<std::size_t>(index)];
}

std::size_t CommonCount(const FeatureSolidData& data) {
    return std::min(data.elements->size(), data.refs->size());
}

int16_t ResolveEdges(EntData* solid, EntData* parent, bool alternate) {
    FeatureSolidData& data = *feat_DataOf(solid);
    if (!data.elements || !data.refs)
        return 1;
    // Records and elements correspond by position; a list that lost a record at
    // capture cannot say which element is which.
    if (data.elements->size() != data.refs->size())
        return 0;
    std::vector<FeatureElement> found = *data.elements;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const int32_t edge = feat_FindEdgeByRef(parent, (*data.refs)[i]);
        if (edge == 0)
            return 0;
        int32_t f1 = 0, f2 = 0;
        GEI_GetEdgeFaceIds(parent, edge, &f1, &f2);
        (alternate ? found[i].alternateId : found[i].primaryId) = edge;
        found[i].faceId1 = f1;
        found[i].faceId2 = f2;
    }
    *data.elements = std::move(found);
    return 1;
}

int16_t ResolvePlacement(EntData* solid, EntData* parent) {
    FeatureSolidData& data = *feat_DataOf(solid);
    if (parent == nullptr || !data.refs || data.refs->empty())
        return 0;
    const FeatureRefRecord& r = data.refs->front();
    if (Unchanged(parent, r))
        return 1;
    // The face moved: the face nearest the recorded point, when it still faces the
    // same way.
    Pt3D closest;
    double u = 0, v = 0;
    int32_t face = -1;
    if (GEI_ClosestPoint(parent, r.a, &closest, &u, &v, &face) == 0)
        return 0;
    const FaceQuery q = QueryFace(parent, face);
    if (q.kind != r.kind || !SameDirection(q.direction, r.d))
        return 0;
    data.faceId = face;
    data.u = u;
    data.v = v;
    return 1;
}

int16_t ResolveShell(EntData* solid, EntData* parent) {
    FeatureSolid& feature = *feat_SolidOf(solid);
    FeatureSolidData& data = feature.FeatureData();
    const bool mixed = feature.HasMixedFaceValues();
    if (!data.elements || !data.refs)
        return 1;
    std::vector<FeatureElement> found = *data.elements;
    for (std::size_t i = 0; i < CommonCount(data); ++i) {
        if (!mixed) {
            // A face with a value of its own keeps its element.
            double value = 0;
            int16_t flag = 0;
            if (feature.ShellFaceValue(found[i].primaryId, &value, &flag) && value != 0)
                continue;
        }
        const int32_t face = feat_FindFaceByRef(parent, static_cast<int32_t>(i), solid);
        if (face == 0)
            return 0;
        found[i].primaryId = face;
    }
    *data.elements = std::move(found);
    return 1;
}

int16_t ResolveElementFaces(EntData* solid, EntData* parent) {
    FeatureSolidData& data = *feat_DataOf(solid);
    if (!data.elements || !data.refs)
        return 1;
    std::vector<FeatureElement> found = *data.elements;
    for (std::size_t i = 0; i < CommonCount(data); ++i) {
        const int32_t face = feat_FindFaceByRef(parent, static_cast<int32_t>(i), solid);
        if (face == 0)
            return 0;
        found[i].primaryId = face;
    }
    *data.elements = std::move(found);
    return 1;
}

int16_t ResolveFaceIds(EntData* solid) {
    FeatureSolidData& data = *feat_DataOf(solid);
    EntData* parent = nullptr;
    if (!link_FindHistoryParent(solid, 1, &parent))
        parent = nullptr;
    const int32_t first = feat_FindFaceByRef(parent, 0, solid);
    if (first == 0)
        return 0;
    int32_t second = data.secondFaceId;
    if (solid->IsSubType(FEAT_SUBTYPE_REPLACE_FACE) != 0) {
        second = feat_FindFaceByRef(feat_SecondFaceParent(solid, parent), 1, solid);
        if (second == 0)
            return 0;
    }
    data.faceId = first;
    data.secondFaceId = second;
    return 1;
}

}  // namespace

// ---- kinds and parents -------------------------------------------------------------------

FeatRefKind feat_RefKind(uint8_t subType) {
    switch (subType) {
        case FEAT_SUBTYPE_FILLET_A:
        case FEAT_SUBTYPE_FILLET_B:
        case FEAT_SUBTYPE_FILLET_C:
        case FEAT_SUBTYPE_FILLET_D:
        case FEAT_SUBTYPE_FILLET_E:
            return FeatRefKind::edges;
        case FEAT_SUBTYPE_TWO_SIDED_EDGES:
            return FeatRefKind::twoSidedEdges;
        case FEAT_SUBTYPE_HOLE_A:
        case FEAT_SUBTYPE_HOLE_B:
        case FEAT_SUBTYPE_HOLE_C:
        case FEAT_SUBTYPE_BOSS:
        case FEAT_SUBTYPE_SKETCH:
            return FeatRefKind::placement;
        case FEAT_SUBTYPE_SHELL:
            return FeatRefKind::shellFaces;
        case FEAT_SUBTYPE_ELEMENT_FACES_A:
        case FEAT_SUBTYPE_ELEMENT_FACES_B:
        case FEAT_SUBTYPE_ELEMENT_FACES_C:
        case FEAT_SUBTYPE_ELEMENT_FACES_D:
            return FeatRefKind::elementFaces;
        case FEAT_SUBTYPE_FACE_A:
        case FEAT_SUBTYPE_REPLACE_FACE:
        case FEAT_SUBTYPE_FACE_B:
        case FEAT_SUBTYPE_FACE_C:
            return FeatRefKind::faceIds;
        default:
            return FeatRefKind::none;
    }
}

bool feat_FirstParent(EntData* solid, uint8_t linkType, EntData** parent) {
    *parent = nullptr;
    return solid != nullptr && link_FindParent(solid->LinkHead(), linkType, 1, parent) && *parent != nullptr;
}

bool feat_PlacementParent(EntData* solid, EntData** parent) {
    switch (solid->IsSubType()) {
        case FEAT_SUBTYPE_BOSS:
            return feat_FirstParent(solid, LINK_SOLID_BOSS, parent);
        case FEAT_SUBTYPE_SKETCH: {
            EntData* sketch = nullptr;
            return feat_FirstParent(solid, LINK_SKETCH, &sketch) &&
                   feat_FirstParent(sketch, LINK_SKETCH, parent);
        }
        default:
            return feat_FirstParent(solid, LINK_SOLID_HOLE, parent);
    }
}

EntData* feat_SecondFaceParent(EntData* solid, EntData* historyParent) {
    EntData* second = nullptr;
    if (link_FindParent(solid->LinkHead(), LINK_SOLID_REPLACE_FACE, 2, &second) && second != nullptr)
        return second;
    return historyParent;
}

bool feat_IsExempt(const EntData* solid) {
    return solid->IsSubType(SOLID_HISTORY_HOLDER) != 0 || solid->IsSubType(SOLID_SPLIT) != 0;
}

// ---- finding one edge or face -----------------------------------------------------------

int32_t feat_FindEdgeByRef(EntData* parent, const FeatureRefRecord& r) {
    if (parent == nullptr)
        return 0;
    const int32_t matching = GEI_FindMatchingEdge(parent, r.kind, r.a, r.b, r.c, r.d, r.number);
    if (matching > 0)
        return matching;
    // No edge of that geometry with an id (a match without one cannot be referred to): the stored id still
    // counts when it lies between the same two faces.
    int32_t f1 = 0, f2 = 0;
    if (GEI_GetEdgeFaceIds(parent, r.id, &f1, &f2) != 0 && f1 == r.id1 && f2 == r.id2)
        return r.id;
    return 0;
}

int32_t feat_FindFaceByRef(EntData* parent, int32_t index, EntData* solid) {
    const FeatureRefRecord* r = RecordAt(solid, index);
    if (parent == nullptr || r == nullptr)
        return 0;
    if (Unchanged(parent, *r))
        return r->id;
    // The face nearest the recorded point, when the point lies on it.
    Pt3D closest;
    double u = 0, v = 0;
    int32_t face = -1;
    if (GEI_ClosestPoint(parent, r->a, &closest, &u, &v, &face) != 0 &&
        Pt3D_Distance(closest, r->a) < kSamePoint && QueryFace(parent, face).kind == r->kind)
        return face;
    const FeatureSolidData* parentData = feat_DataOf(parent);
    if (parentData == nullptr)
        return 0;
    // A face of the parent whose middle is the recorded point.
    for (int32_t id : parentData->faceIds) {
        Pt3D middle, normal;
        if (GEI_EvalFaceByIdAt(parent, id, FEAT_FACE_MIDDLE, FEAT_FACE_MIDDLE, &middle, &normal) != 0 &&
            Pt3D_Distance(middle, r->a) < kSamePoint && QueryFace(parent, id).kind == r->kind)
            return id;
    }
    // A face on the same axis: the same direction, its characteristic point in
    // the recorded plane across that axis (on either side within the tolerance).
    for (int32_t id : parentData->faceIds) {
        const FaceQuery q = QueryFace(parent, id);
        if (q.kind == r->kind && SameDirection(q.direction, r->d) &&
            std::fabs((q.point - r->c) * r->d) < kSamePoint)
            return id;
    }
    return 0;
}

// ---- the dispatch -----------------------------------------------------------------------

int16_t feat_ResolveRefs(EntData* solid) {
    FeatureSolidData* data = feat_DataOf(solid);
    if (data == nullptr)
        return 1;
    EntData* parent = nullptr;
    switch (feat_RefKind(solid->IsSubType())) {
        case FeatRefKind::edges:
            feat_FirstParent(solid, LINK_SOLID_FILLET, &parent);
            return ResolveEdges(solid, parent, false);
        case FeatRefKind::twoSidedEdges:
            if (data->kind != FEAT_KIND_ALTERNATE)
                return 1;
            feat_FirstParent(solid, LINK_SOLID_FILLET, &parent);
            return ResolveEdges(solid, parent, true);
        case FeatRefKind::placement:
            // A sketch feature without its sketch has nothing to be placed on.
            if (!feat_PlacementParent(solid, &parent) && solid->IsSubType(FEAT_SUBTYPE_SKETCH) != 0)
                return 1;
            return ResolvePlacement(solid, parent);
        case FeatRefKind::shellFaces:
            feat_FirstParent(solid, LINK_SOLID_SHELL, &parent);
            return ResolveShell(solid, parent);
        case FeatRefKind::elementFaces:
            feat_FirstParent(solid, LINK_ALL, &parent);
            return ResolveElementFaces(solid, parent);
        case FeatRefKind::faceIds:
            return ResolveFaceIds(solid);
        case FeatRefKind::none:
            return 1;
    }
    return 1;
}

int16_t FeatureSolid_UpdateRefs(EntData* solid) {
    const FeatureSolidData* data = feat_DataOf(solid);
    if (data == nullptr || feat_IsExempt(solid) || data->featureState == FEAT_STATE_SUPPRESSED ||
        data->featureState == FEAT_STATE_FAILED)
        return 1;
    return feat_ResolveRefs(solid);
}
