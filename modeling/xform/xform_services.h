// What the transform machinery needs of subsystems built after it or not
// built yet: the bill-of-materials attributes that a copy takes over, and the
// face-transform features that faces mode makes (the carrier solid and the
// feature that moves the faces of its owner, and the face pattern features the
// duplicate tools fill).
//
// The defaults: a copy takes no bill-of-materials attributes (the drafting
// entities do not exist yet); faces cannot be transformed yet, which the
// default face builder tells the user (string 5469) before it declines, so a
// faces-mode operation ends without a change. The providers install their
// answers at start-up (the program installs the face features of
// modeling/tools/xform); tests install recording fakes.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// Texts: faces cannot be transformed in this version; a Design Explorer
// feature handed over without faces.
inline constexpr uint32_t XFORM_TEXT_NO_FACE_FEATURES = 5469;
inline constexpr uint32_t XFORM_TEXT_NO_FEATURE_FACES = 5468;

// The pattern parameters of a face pattern feature (subtypes 251 to 254),
// made from the duplicate dialogs' values (modeling/xform/xform_dup_values.h);
// which of them a kind reads is in modeling/tools/xform/xform_face_patterns.h.
struct XFormFacePattern {
    uint8_t subtype = 0;
    int16_t firstCount = 0;
    int16_t secondCount = 0;
    int16_t flag = 0;
    int16_t gridFlag = 0;
    double value1 = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
    double value4 = 0.0;
    Pt3D direction1;
    Pt3D direction2;
    Pt3D centre;
    Pt3D reference;
    Pt3D meridian;
};

class XFormServices {
  public:
    virtual ~XFormServices() = default;
    // bom_CopyAttributes (source, copy, 0): the bill-of-materials attribute
    // entities linked to the source, copied onto the copy.
    virtual void CopyBomAttributes(EntData& /*source*/, EntData& /*copy*/) {}
    // xform_MakeFaceCarrier: a carrier solid (subtype 248) for the faces of
    // gXForm.faceOwner, appended to the model list, recorded as new for undo
    // and selected alone; null when faces cannot be transformed.
    virtual EntData* MakeFaceCarrier();
    // xform_MakeFaceMoveFeature (extra carrier or null): the face-transform
    // feature of the faces in gXForm from the selected carrier(s); 1 when it
    // was built. On 0 the feature is gone and the caller abandons its open
    // command, which takes the carriers back.
    virtual int16_t MakeFaceMoveFeature(EntData* /*extraCarrier*/) { return 0; }
    // A new face pattern feature of the values' subtype holding the values (not
    // yet linked, recorded or in the model list); null when faces cannot be
    // patterned (the default tells the user so, string 5469).
    virtual EntData* MakeFacePattern(const XFormFacePattern& values);
    // xform_FinishFacePattern (feature): the pattern feature made by
    // MakeFacePattern linked to gXForm.faceOwner, given the faces of gXForm,
    // appended and built; 1 when built. On failure it is gone (unlinked, out
    // of the model list and destroyed); the caller abandons its command.
    virtual int16_t FinishFacePattern(EntData* /*feature*/) { return 0; }
    // Sketch_MirrorSymmetry: after a reflection in the plane through point
    // with the normal, the sketch constraints tie the copies to their
    // originals by symmetry while sketch mode is on (a move has no copies).
    virtual void MirrorSymmetry(const Pt3D& /*point*/, const Pt3D& /*normal*/, const kelList& /*originals*/,
                                const kelList& /*copies*/) {}
};

// The installed services (the defaults when none is installed). The caller
// keeps ownership; null restores the defaults.
XFormServices& xform_Services();
void xform_SetServices(XFormServices* services);
