// What the transform machinery needs of subsystems built after it or not
// built yet: the bill-of-materials attributes that a copy takes over, and the
// face-transform features that faces mode makes (the carrier solid and the
// feature that moves the faces of its owner).
//
// The defaults: a copy takes no bill-of-materials attributes (the drafting
// entities do not exist yet); faces cannot be transformed yet, which the
// default face builder tells the user (string 5469) before it declines, so a
// faces-mode operation ends without a change. The providers install their
// answers at start-up; tests install recording fakes.
#pragma once

#include <cstdint>

class EntData;

// Texts: faces cannot be transformed in this version; a Design Explorer
// feature handed over without faces.
inline constexpr uint32_t XFORM_TEXT_NO_FACE_FEATURES = 5469;
inline constexpr uint32_t XFORM_TEXT_NO_FEATURE_FACES = 5468;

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
    // was built (a failure takes the step's work back itself).
    virtual int16_t MakeFaceMoveFeature(EntData* /*extraCarrier*/) { return 0; }
};

// The installed services (the defaults when none is installed). The caller
// keeps ownership; null restores the defaults.
XFormServices& xform_Services();
void xform_SetServices(XFormServices* services);
