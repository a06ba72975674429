// What the click and box picks ask of the program beyond the selection set,
// through two narrow interfaces that the program installs and tests fake:
//   PickHost          the view (eye point, normal, snap aperture), the pick
//                     index of the current view, the mouse, the sketches of
//                     curves and the highlight of one sub-element;
//   PickObjectChooser the pick-object dialog, run modally on the hits of an
//                     ambiguous click; it answers the chosen hit.
// Each default answers as the program does while that part is absent; the
// chooser's default takes the first candidate.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"

class EntData;
class EntityPickIndex;
struct PickRequest;
struct PickResult;

class PickHost {
  public:
    virtual ~PickHost() = default;
    // The current view's eye point and its normal (the current view's, or
    // a top view's when there is none).
    virtual Pt3D EyePoint() const;
    virtual Pt3D ViewNormal() const;
    // A world point in the current view's view-plane coordinates (unchanged
    // without a current view).
    virtual Pt3D WorldToView(const Pt3D& point) const;
    // The snap state's aperture in pixels (the box tolerance).
    virtual double SnapAperture() const { return 12.0; }
    // The pick index of the current view over the model list, current with
    // the view and the model; null: the picks walk the model list.
    virtual const EntityPickIndex* Index() { return nullptr; }
    // An entity's extents cache changed under the index (a tight box).
    virtual void ExtentsChanged(EntData& /*entity*/) {}
    // Pending mouse messages processed; waiting until no button is held.
    virtual void ProcessMouseMessages() {}
    virtual void WaitForButtonsUp() {}
    // The first live sketch (a solid of subtype 237) among the dependents of
    // a curve along its profile links; null for none.
    virtual EntData* SketchOf(EntData& /*curve*/) { return nullptr; }
    // One face or edge of a solid drawn through its highlight in a colour.
    virtual void DrawSubElement(EntData& /*entity*/, int32_t /*id*/, const Color8& /*color*/) {}
};

class PickObjectChooser {
  public:
    virtual ~PickObjectChooser() = default;
    // Runs the dialog on the first `count` hits; the index of the chosen hit,
    // or -1 for Cancel. title is shown with askAlways. The default asks no
    // one: it takes the first edge hit, else the first hit that is not a
    // face, else the first candidate.
    virtual int Choose(PickResult* hits, int count, const PickRequest& request, bool askAlways,
                       const std::string& title);
};

// The installed interfaces (their defaults when none is installed); the
// caller keeps ownership; null restores the default.
PickHost& pick_Host();
void pick_SetHost(PickHost* host);
PickObjectChooser& pick_Chooser();
void pick_SetChooser(PickObjectChooser* chooser);
