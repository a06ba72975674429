// The face-transform features of faces mode. The transform tools do not move
// faces themselves: they move a carrier, a small sphere solid (subtype 248)
// made at the origin, and then build a feature (subtype 247) on the solid that
// owns the faces. The feature names the faces (one record of kind 9 per face)
// and takes the carriers as its instances (link type 124): the solid rebuild
// carries the faces by the moved carrier's placement. The owner is the
// feature's base (link type 125, state 4) and is hidden behind it.
//
// The face pattern features of the duplicate tools (subtypes 251 to 254) share
// the end of that work: xform_FinishFacePattern links, records, builds and
// hides as the face-transform feature does.
//
// XFormFaceServices answers these through XFormServices for the tools; the
// program installs it at start-up.
#pragma once

#include <cstdint>

#include "modeling/xform/xform_services.h"

class EntData;
class SolidClass;

inline constexpr uint8_t XFORM_FACE_FEATURE_SUBTYPE = 247;
inline constexpr uint8_t XFORM_FACE_CARRIER_SUBTYPE = 248;
// The carrier: a sphere of this radius at the origin.
inline constexpr double XFORM_FACE_CARRIER_RADIUS = 0.1;
// The kind of the face records a face feature holds.
inline constexpr int XFORM_FACE_RECORD_KIND = 9;

// A carrier sphere appended to the model list, recorded as new for undo and
// selected alone; null when it could not be made.
EntData* xform_MakeFaceCarrier();
// The face-transform feature of the faces in gXForm (owner, first face id,
// face ids, the tool's palette item) from its inputs: the extra carrier first
// (the unmoved carrier of a copy, or null), then every selected entity, each
// of them made a carrier. 1 when its body was built: the feature is recorded
// as new, the owner hidden through the undo record and the carrier hidden. 0
// when it failed: the feature leaves the model list and is destroyed (the
// kernel has said why), and the caller abandons the open command, which takes
// the carriers away with it.
int16_t xform_MakeFaceMoveFeature(EntData* extraCarrier);
// The common end of a face pattern feature the caller made and filled: linked
// to gXForm.faceOwner, given the first face id and the face records, appended
// and built. 1 on success (recorded as new, owner hidden through the undo
// record, drawn); 0 when its body failed: it is unlinked, leaves the model
// list and is destroyed (the kernel has said why); the caller abandons its
// open command.
int16_t xform_FinishFacePattern(SolidClass* feature);
// The face records: one of kind 9 per id, the id as its face and first value.
void xform_AddFaceRecords(SolidClass* feature);

class XFormFaceServices : public XFormServices {
  public:
    EntData* MakeFaceCarrier() override { return xform_MakeFaceCarrier(); }
    int16_t MakeFaceMoveFeature(EntData* extraCarrier) override {
        return xform_MakeFaceMoveFeature(extraCarrier);
    }
    EntData* MakeFacePattern(const XFormFacePattern& values) override;
    int16_t FinishFacePattern(EntData* feature) override;
};
