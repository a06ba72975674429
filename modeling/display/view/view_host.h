// ViewHost: what the view module asks of the subsystems built above it: the
// drawing-window table (window sizes, the document state kept in a window's
// record, titles, the changed flag, scroll bars, the status area), the redraw
// pipeline, the menu bar, message boxes, the value prompt and rubber-band
// input, the view dialogs, the work-plane definition tool, the drawing views
// of sheets, and the preferences the view commands read.
//
// The view module calls these through one installable interface. Every method
// has a harmless default (a 400 x 400 window that does not exist, nothing
// drawn, no menus, prompts cancelled, the preference defaults), so the views
// run and are testable without a window. The program installs the real one at
// start-up (view_SetHost); tests install scripted fakes.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

class EntData;
class ViewClass;

class ViewHost {
  public:
    virtual ~ViewHost() = default;

    // ---- drawing-window table ----
    // win_GetCurrentWindow: the current drawing window's id, -1 when none. The
    // default answers the application state's current drawing window.
    virtual int16_t CurrentWindow() const;
    // view_GetWindowSize: the client size of a window; false when it is not found
    // (the caller then uses 400 x 400).
    virtual bool GetWindowSize(int16_t /*window*/, int16_t* /*width*/, int16_t* /*height*/) const {
        return false;
    }
    // win_StoreDocumentState of the current window (its record takes the current view).
    virtual void StoreDocumentState() {}
    // win_SetDocumentChanged.
    virtual void SetDocumentChanged(bool /*changed*/) {}
    // win_UpdateTitle.
    virtual void UpdateTitle(int16_t /*window*/) {}
    // win_SetScrollBar: bar 1 horizontal, 2 vertical; range 0..100.
    virtual void SetScrollBar(int16_t /*bar*/, int16_t /*position*/) {}
    // win_GetScreenPixelsPerInch of the current drawing window's device.
    virtual double ScreenPixelsPerInch() const { return 96.0; }
    // win_DrawStatusArea of the edit-bar window.
    virtual void DrawStatusArea() {}
    // win2d_SetPort of a window (the drawing port follows the current window).
    virtual void SetPort(int16_t /*window*/) {}
    // The trackball panel is repainted when it is shown (TBALL_Draw).
    virtual void RepaintTrackball() {}

    // ---- redraw pipeline and render settings ----
    // ViewClass::Redraw (mode, 1, 1, null).
    virtual void Redraw(ViewClass& /*view*/, int /*mode*/) {}
    // The static drawing mode of the render options (1 wireframe).
    virtual int StaticMode() const { return 1; }
    // The static drawing mode becomes mode (the mode a document was saved in,
    // 1 to 8), and the view tools show it.
    virtual void SetStaticMode(int /*mode*/) {}
    // The eye-clip switch of the render options: 1 on, 0 off, -1 when there are
    // no render options.
    virtual int EyeClip() const { return -1; }

    // ---- menu bar (kelMenuBar) ----
    virtual bool MenuExists(int16_t /*menu*/) const { return false; }
    // Removes the items after the first `keep` items.
    virtual void TruncateMenu(int16_t /*menu*/, int16_t /*keep*/) {}
    // Appends an item whose command is command (menu * 256 + item).
    virtual void AppendMenuItem(int16_t /*menu*/, const char* /*text*/, int32_t /*command*/) {}
    virtual void CheckMenuItem(int16_t /*menu*/, int16_t /*item*/, bool /*checked*/) {}
    virtual void EnableMenuItem(int16_t /*menu*/, int16_t /*item*/, bool /*enabled*/) {}
    // app_DoMenuCommand.
    virtual void DoMenuCommand(int16_t /*menu*/, int16_t /*item*/) {}

    // ---- messages, prompts and input ----
    // input_PromptValue: asks for a number starting from *value; false when cancelled.
    virtual bool PromptValue(const char* /*prompt*/, double* /*value*/, double /*low*/, double /*high*/) {
        return false;
    }
    // input_TrackRectangle: the user drags a rectangle; its corners in pixels.
    // False when cancelled.
    virtual bool TrackRectangle(int16_t* /*x0*/, int16_t* /*y0*/, int16_t* /*x1*/, int16_t* /*y1*/) {
        return false;
    }
    // input_SetCursorMode; answers the mode it replaced.
    virtual int16_t SetCursorMode(int16_t mode) { return mode; }
    // The drawing-views-drawn flag (cleared while a rectangle is dragged); answers the old value.
    virtual int16_t SetDrawingViewsDrawn(int16_t value) { return value; }
    // The pointer's position in the current drawing window; false when unknown.
    virtual bool CursorPosition(int16_t* /*x*/, int16_t* /*y*/) const { return false; }
    // The leave-current-tool flag is set (the user chose another tool or cancelled).
    virtual bool LeaveCurrentTool() const { return false; }

    // ---- dialogs and tools ----
    // viewprops_Run; nonzero when the user changed the view.
    virtual int RunViewProperties(int /*mode*/, ViewClass* /*view*/) { return 0; }
    // The Perspective Distance dialog; nonzero after OK.
    virtual int RunPerspectiveDistance() { return 0; }
    // cp_DoCommand (13): the user defines the work plane; nonzero when defined.
    virtual int DefineWorkPlane() { return 0; }
    // viewtool_RefreshPalette.
    virtual void RefreshViewPalette() {}
    // The view palette's tools reached through view commands 51 to 54.
    virtual void RunViewTool(int16_t /*command*/) {}

    // ---- drawing views of sheets ----
    // The own view of a drawing view entity; null when it has none.
    virtual ViewClass* DrawingViewOwnView(EntData* /*drawingView*/) const { return nullptr; }
    // The drawing view entity with that id; null when none.
    virtual EntData* FindDrawingView(int32_t /*id*/) const { return nullptr; }
    // AuxViewClass::SetActive (0).
    virtual void DeactivateDrawingView(EntData* /*drawingView*/) {}
    // The current page setup's sheet, when it is shown: the box from the page
    // origin to origin + sheet size at the stored scale. False when not shown.
    virtual bool SheetBox(Pt3D* /*min*/, Pt3D* /*max*/) const { return false; }

    // ---- preferences ----
    // "ModelStartScale" of section "Misc".
    virtual double ModelStartScale() const { return 1.0; }
    // The general preference "AerospaceViewDefs".
    virtual bool AerospaceViewDefs() const { return false; }
    // The grid preferences: whether the grid is shown, and its box.
    virtual bool GridBox(Pt3D* /*min*/, Pt3D* /*max*/) const { return false; }
    // Whether the world axes are shown, and the length of their arms (view_AxisLength).
    virtual bool WorldAxesShown() const { return false; }
    virtual double AxisLength() const { return 1.0; }
};

// The installed host (a default instance when none is installed). The caller
// keeps ownership; null restores the default.
ViewHost& view_Host();
void view_SetHost(ViewHost* host);

// Installs a host for the life of a scope and restores the previous one.
class ViewHostScope {
  public:
    explicit ViewHostScope(ViewHost* host);
    ~ViewHostScope();
    ViewHostScope(const ViewHostScope&) = delete;
    ViewHostScope& operator=(const ViewHostScope&) = delete;

  private:
    ViewHost* previous_;
};
