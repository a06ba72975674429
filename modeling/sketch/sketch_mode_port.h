// What sketch mode asks of the layers above it: the drafting assistant, the
// axis display, the render mode, the view redraw, the tool reset, the
// palettes and menus, the drawing window's size and the badge picture, the
// pointer and its events, messages and the tooltip. The program installs the
// real answers; every default does nothing (or answers "nothing there"), so
// that the sketch state, its layers and its undo work without a window.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

class SketchModePort {
  public:
    virtual ~SketchModePort() = default;

    // The drafting assistant's options A (which 0) and B (which 1).
    virtual int16_t AssistOption(int /*which*/) { return 0; }
    virtual void SetAssistOption(int /*which*/, int16_t /*value*/) {}
    // The General preferences' axis-display flag; with the menu set, also the
    // check mark of its menu item.
    virtual int16_t AxisDisplay() { return 0; }
    virtual void SetAxisDisplay(int16_t /*on*/, bool /*withMenu*/) {}
    // The byte that selects how views redraw.
    virtual uint8_t RenderMode() { return 0; }
    virtual void SetRenderMode(uint8_t /*mode*/) {}
    // The General preferences' AutoRegen.
    virtual bool AutoRegen() { return true; }

    // The current drawing window made the drawing port and its view redrawn.
    virtual void RedrawView() {}
    // Ends the current tool (back to selecting).
    virtual void ResetTool() {}
    // Raises the leave-current-tool flag.
    virtual void LeaveCurrentTool() {}
    // The equations window.
    virtual void RefreshEquations() {}
    // The current document state stored into the current window's record.
    virtual void StoreDocumentState() {}
    // The Undo and Redo menu texts from the current history.
    virtual void RefreshUndoMenu() {}

    // The palette of a palette-table slot shown or closed at its place.
    virtual void ShowPalette(int /*slot*/, bool /*show*/) {}
    virtual void EnableMenuItem(int16_t /*menu*/, int16_t /*item*/, bool /*on*/) {}
    // The constraint palette refilled: the sketch-mode items (active) or the
    // two items it keeps outside sketch mode; with select, item 0 selected.
    virtual void FillConstraintPalette(bool /*active*/, bool /*select*/) {}

    // The client size of a drawing window; false when it has none.
    virtual bool ClientSize(int16_t /*window*/, int16_t* /*width*/, int16_t* /*height*/) { return false; }
    // The badge picture drawn with its corner at the client area's lower right.
    virtual void DrawBadge(int16_t /*left*/, int16_t /*top*/, int16_t /*right*/, int16_t /*bottom*/) {}
    // The drafting corner overlay drawn before the badge.
    virtual void DrawCornerOverlay() {}

    // A message box (kind 1) with the texts of the string ids.
    virtual void Message(uint32_t /*textId*/, uint32_t /*titleId*/) {}
    // The status line's prompt.
    virtual void Status(const std::string& /*text*/) {}

    // The pointer: the current cursor point in the model and one event read;
    // false when the button is up, the tool is being left or no events come.
    virtual bool NextDragPoint(Pt3D* /*point*/) { return false; }
    // The current tick (1/60 s) and the pointer's pick aperture in pixels.
    virtual uint32_t Ticks() { return 0; }
    virtual int16_t Aperture() { return 4; }
    // A model point on the current view's screen (client pixels); false when
    // no view shows it.
    virtual bool WorldToScreen(const Pt3D& /*point*/, int16_t* /*x*/, int16_t* /*y*/) { return false; }
    // Shows the tooltip at a client position, or hides it (empty text).
    virtual void Tooltip(const std::string& /*text*/, int16_t /*x*/, int16_t /*y*/) {}
    // Redraws an entity highlighted (on) or as it is (off), its selection untouched.
    virtual void Highlight(class EntData* /*entity*/, bool /*on*/) {}
};

// The installed port (a default instance when none is installed); the caller
// keeps ownership; null restores the default.
SketchModePort& sketch_Port();
void sketch_SetPort(SketchModePort* port);
