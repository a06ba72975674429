// The face-transform features and the common end of the face pattern features
// (see xform_faces.h).
#include "modeling/tools/xform/xform_faces.h"

#include <vector>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/xform/xform_face_patterns.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_state.h"

namespace {

// The feature's base: the solid whose faces it carries (its body is the start).
constexpr uint8_t kOwnerLink = LINK_SOLID_FEATURE_ARRAY;
// Each carrier is an instance whose placement carries the faces.
constexpr uint8_t kCarrierLink = LINK_SOLID_FEATURE_INSTANCE;

bool Built(SolidClass* feature) {
    return feature->Update() != 0 && feature->Body();
}

// A feature that was not built leaves no trace: its links go, it leaves the
// model list and is destroyed.
void Discard(SolidClass* feature) {
    link_RemoveAll(feature, 0, 0);
    if (ModelList != nullptr)
        ModelList->RemoveEntity(feature);
    delete feature;
}

// A built feature takes the owner's attributes, is recorded as new and drawn;
// the owner is hidden through the undo record.
void Keep(SolidClass* feature, EntData* owner) {
    if (owner != nullptr) {
        Ent_CopyAttributes(owner, feature);
        owner->DrawAs(0);
        owner->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
    }
    feature->Undo(UNDO_REMOVE, 0);
    feature->DrawAs(1);
}

void LinkOwnerAndFaces(SolidClass* feature) {
    if (gXForm.faceOwner != nullptr)
        link_Add(gXForm.faceOwner, feature, kOwnerLink, 0, LINK_STATE_HISTORY);
    feature->RefFace1() = gXForm.firstFaceId;
}

}  // namespace

void xform_AddFaceRecords(SolidClass* feature) {
    if (feature == nullptr)
        return;
    for (int32_t id : gXForm.faceIds)
        feature->SetEdgeValue(XFORM_FACE_RECORD_KIND, id, id, 0.0);
}

EntData* xform_MakeFaceCarrier() {
    auto* carrier = new SphereClass(Pt3D(0, 0, 0), XFORM_FACE_CARRIER_RADIUS);
    carrier->SetSubType(XFORM_FACE_CARRIER_SUBTYPE);
    if (ModelList == nullptr || !ModelList->Append(carrier)) {
        delete carrier;
        return nullptr;
    }
    carrier->Undo(UNDO_REMOVE, 0);
    if (gSelect != nullptr)
        gSelect->Select(carrier, true, 1, true);
    return carrier;
}

int16_t xform_MakeFaceMoveFeature(EntData* extraCarrier) {
    std::vector<EntData*> inputs;
    if (extraCarrier != nullptr)
        inputs.push_back(extraCarrier);
    if (gSelect != nullptr)
        for (const PickResult& record : gSelect->SelList())
            if (record.entity != nullptr) {
                record.entity->SetSubType(XFORM_FACE_CARRIER_SUBTYPE);
                inputs.push_back(record.entity);
            }
    if (ModelList == nullptr)
        return 0;

    auto* feature = new SolidClass();
    feature->SetSubType(XFORM_FACE_FEATURE_SUBTYPE);
    LinkOwnerAndFaces(feature);
    feature->data.S1 = gXForm.currentItem;
    xform_AddFaceRecords(feature);
    for (EntData* input : inputs)
        link_Add(input, feature, kCarrierLink, 0, LINK_STATE_NORMAL);
    if (!ModelList->Append(feature)) {
        Discard(feature);
        return 0;
    }
    if (!Built(feature)) {
        // The kernel has said why; the tool abandons its open command, which
        // takes the carriers away and leaves the owner as it was.
        Discard(feature);
        return 0;
    }
    Keep(feature, gXForm.faceOwner);
    // The carriers are the feature's inputs, not shapes of the model: the one made for
    // the step and the moved ones (linked copies of it) are hidden.
    if (gXForm.faceCarrier != nullptr)
        gXForm.faceCarrier->Flags().hiddenState = 1;
    for (EntData* input : inputs) {
        input->DrawAs(0);
        input->Flags().hiddenState = 1;
    }
    return 1;
}

int16_t xform_FinishFacePattern(SolidClass* feature) {
    if (feature == nullptr || ModelList == nullptr)
        return 0;
    LinkOwnerAndFaces(feature);
    xform_AddFaceRecords(feature);
    if (!ModelList->Append(feature) || !Built(feature)) {
        // No dead record is left for the document: the failed pattern goes.
        Discard(feature);
        return 0;
    }
    Keep(feature, gXForm.faceOwner);
    return 1;
}

EntData* XFormFaceServices::MakeFacePattern(const XFormFacePattern& values) {
    return xform_NewFacePattern(values);
}

int16_t XFormFaceServices::FinishFacePattern(EntData* feature) {
    return xform_FinishFacePattern(dynamic_cast<SolidClass*>(feature));
}
