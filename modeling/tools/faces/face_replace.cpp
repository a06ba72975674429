// The Remove, Replace and Match face tools (see facetools.h).
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/faces/face_steps.h"
#include "modeling/tools/faces/facetools.h"

using namespace facetool;

namespace {

// The first face of a solid picked alone (max 1): its solid and face id.
bool PickSolidFace(uint32_t prompt, int16_t most, EntData** solid, int32_t* faceId) {
    PickRequest request = SolidRequest(kFaces, most, most > 1);
    if (!Pick(request, prompt))
        return false;
    *solid = PickedSolid();
    *faceId = FirstPickedId();
    return *solid != nullptr && *faceId > 0;
}

}  // namespace

bool soltool_PickTargetFace(EntData** entity, int32_t* faceId, int16_t kind) {
    *entity = nullptr;
    *faceId = 0;
    if (gSelect == nullptr)
        return false;
    PickRequest request = SolidRequest(kFaces, 1, false);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    request.keepAndCollect = 0;
    // The first pick has been read: the selection starts afresh, so that a
    // click on the solid of the first pick gives a face of it again rather
    // than being passed over as already selected.
    ClearSelection();
    if (!Pick(request, kind == 1 ? FACETOOL_TEXT_MATCH_REFERENCE : FACETOOL_TEXT_REPLACING_FACE))
        return false;
    const PickResult& record = gSelect->Record(0);
    if (record.entity == nullptr || record.FirstId() <= 0)
        return false;
    *entity = record.entity;
    *faceId = record.FirstId();
    return true;
}

void soltool_RunRemoveFaces() {
    while (gLeaveTool == 0) {
        PickRequest request = SolidRequest(kFaces, kMostFaces, true);
        if (!Pick(request, FACETOOL_TEXT_REMOVE_PICK))
            continue;
        EntData* solid = PickedSolid();
        const std::vector<int32_t> faces = PickedIds(solid);
        if (solid == nullptr || faces.empty()) {
            ClearSelection();
            continue;
        }
        auto* feature = new SolidClass();
        feature->SetSubType(FACETOOL_SUBTYPE_REMOVE);
        feature->data.Feature.faceId = faces.front();
        for (int32_t face : faces)
            feature->SetEdgeValue(9, face, face, 0.0);
        ClearSelection();
        Make(feature, solid, LINK_SOLID_REMOVE_FACE, FACETOOL_TEXT_REMOVE_UNDO, false);
    }
}

void soltool_RunReplaceFace() {
    while (gLeaveTool == 0) {
        EntData* solid = nullptr;
        int32_t face = 0;
        if (!PickSolidFace(FACETOOL_TEXT_REPLACE_PICK, 1, &solid, &face)) {
            ClearSelection();
            continue;
        }
        EntData* other = nullptr;
        int32_t otherFace = 0;
        if (!soltool_PickTargetFace(&other, &otherFace, 2) || other == solid) {
            ClearSelection();
            continue;
        }
        auto* feature = new SolidClass();
        feature->SetSubType(FACETOOL_SUBTYPE_REPLACE);
        feature->data.Feature.faceId = face;
        feature->data.Feature.secondFaceId = otherFace;
        ClearSelection();
        // The replacing entity is linked like the solid, but only the solid is hidden.
        Make(feature, solid, LINK_SOLID_REPLACE_FACE, FACETOOL_TEXT_REPLACE_UNDO, false,
             {{other, LINK_STATE_HISTORY}});
    }
}

void soltool_RunMatchFace() {
    while (gLeaveTool == 0) {
        EntData* solid = nullptr;
        int32_t face = 0;
        if (!PickSolidFace(FACETOOL_TEXT_MATCH_PICK, 1, &solid, &face)) {
            ClearSelection();
            continue;
        }
        EntData* reference = nullptr;
        int32_t referenceFace = 0;
        if (!soltool_PickTargetFace(&reference, &referenceFace, 1)) {
            ClearSelection();
            continue;
        }
        auto* feature = new SolidClass();
        feature->SetSubType(FACETOOL_SUBTYPE_MATCH);
        feature->data.Feature.faceId = face;
        feature->data.Feature.secondFaceId = referenceFace;
        feature->data.S1 = 1;
        std::vector<std::pair<EntData*, uint8_t>> inputs;
        // A reference on the solid itself needs no second link: the build
        // then takes both faces from the solid.
        if (reference != solid) {
            EntData* root = Solid_GetRootSolid(reference, true);
            inputs.push_back({root != nullptr ? root : reference, LINK_STATE_NORMAL});
        }
        ClearSelection();
        Make(feature, solid, LINK_SOLID_REPLACE_FACE, FACETOOL_TEXT_MATCH_UNDO, false, inputs);
    }
}
