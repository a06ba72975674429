// What the Select tool asks of subsystems built after it or not built yet:
// the Edit menu's rows, groups passing the selection to their members, the
// in-place editing of a text, the data-entry bar of a single selected entity,
// the drawing views (their marker and their own presses), the screen hits of
// pictures and dimensions, constrained sketches, the handle drag of a solid
// and what a copy takes over from its original.
//
// Every default answers as the program does while that subsystem is absent:
// nothing is taken, nothing is constrained, a copy takes nothing over. The
// providers install their answers at start-up; tests install fakes.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class kelList;

class SelectToolServices {
  public:
    virtual ~SelectToolServices() = default;

    // menu_UpdateEditStates (mode): the Edit menu's rows follow the selection.
    virtual void UpdateEditStates(int16_t /*mode*/) {}
    // group_PassToMembers (only selected, value): selected groups pass the
    // value to their members.
    virtual void PassToMembers(bool /*onlySelected*/, int16_t /*value*/) {}
    // Whether a group parent has a selected child over LINK_GROUP.
    virtual bool GroupChildSelected(EntData& /*parent*/) { return false; }
    // text_EditInPlace: editing of the text starts where it stands; whether it did.
    virtual bool EditTextInPlace(EntData& /*text*/) { return false; }
    // A double click at the drawing window's point (x, y): the text shown
    // there opens for editing where it stands; false when there is none.
    virtual bool EditTextAt(int16_t /*x*/, int16_t /*y*/) { return false; }
    // The kind of the single selected entity takes over the data-entry bar
    // (points, lines, circles, dimensions, constraints, solids); others nothing.
    virtual void AttachToBar(EntData& /*entity*/) {}

    // ---- drawing views ----
    // Whether the pixel lies within 4 pixels of the current window's shown
    // view marker (the cursor then shows it).
    virtual bool NearViewMarker(int16_t /*x*/, int16_t /*y*/) { return false; }
    // view_PressOnMarker: whether the marker code accepted a press there.
    virtual bool PressOnMarker(int16_t /*x*/, int16_t /*y*/) { return false; }
    // auxview_HandlePress: whether a drawing view took the press.
    virtual bool DrawingViewPress(int16_t /*x*/, int16_t /*y*/, int16_t /*window*/, bool /*buttonDown*/) {
        return false;
    }
    // Whether the entity belongs to a drawing view that has a parent over
    // LINK_AUXVIEW_VIEWDEPEND (it is then never driven).
    virtual bool ViewDependent(const EntData& /*entity*/) { return false; }

    // ---- screen hits ----
    // PictClass_HitScreen; a dimension whose pieces hold the pixel.
    virtual bool PictureHit(EntData& /*picture*/, int16_t /*x*/, int16_t /*y*/) { return false; }
    virtual bool DimensionHit(EntData& /*dimension*/, int16_t /*x*/, int16_t /*y*/) { return false; }

    // ---- constraints ----
    // sketch_DragConstrained: the constrained drag of the list from the
    // press point; it runs only when a curve of the list has a child over
    // LINK_CONSTRAINTS.
    virtual void DragConstrained(kelList& /*list*/, const Pt3D& /*press*/) {}

    // ---- solids ----
    // The handle drag of the first selected solid (a press on the view
    // marker): one undo command; a failed rebuild puts points and body back.
    virtual void DragSolidHandle(EntData& /*solid*/) {}

    // ---- copies ----
    // attr_CopyAttributes and the render properties a copy takes over.
    virtual void CopyAttributes(EntData& /*from*/, EntData& /*to*/) {}
    virtual void PassRenderProps(EntData& /*from*/, EntData& /*to*/) {}
};

// The installed services (the defaults when none is installed); the caller
// keeps ownership; null restores the defaults.
SelectToolServices& selecttool_Services();
void selecttool_SetServices(SelectToolServices* services);
