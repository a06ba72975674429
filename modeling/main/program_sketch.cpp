// Wires sketch mode (see program_sketch.h).
#include "modeling/main/program_sketch.h"

#include <string>

#include "modeling/acis/curves/composite.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/features/feature_services.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/constraints/dcm_colours.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/dialogs/Equations.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_system.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/main/program_preferences.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/sketch/sketch_autocon.h"
#include "modeling/sketch/sketch_layers.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/sketch/sketch_support.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/constraints/contool_palette.h"
#include "modeling/tools/draw/sketch_port.h"
#include "modeling/tools/splines/spline_state.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintablewin.h"

namespace {

// Connects sketch mode, the constraint solver and the drawing tools to the application's view,
// windows, palettes and input. Calls out of sketch mode arrive through small port objects that
// forward to the application's globals, most of them with a fallback for a global that is still
// null. Calls into it go through the program_sketch functions, thin adapters that turn integer
// results and out pointers into bools and plain pointers. Installing hands out the ports and saves
// the earlier solver hooks; removing ends an open sketch first, then undoes the wiring in reverse.
constexpr int32_t kBadgeBitmap = 310;
constexpr int16_t kBitmapTransparent = 16;

class ProgramSketchPort : public SketchModePort {
  public:
    void RefreshEquations() override { equations_Refresh(1); }
    // Without assist data an option reads as 0, and the setter below drops the write without a
    // report.
    int16_t AssistOption(int which) override { return gSCData != nullptr ? gSCData->GetOption(which) : 0; }
    void SetAssistOption(int which, int16_t value) override {
        if (gSCData != nullptr)
            gSCData->SetOption(static_cast<int16_t>(which), value);
    }
    uint8_t RenderMode() override {
        return gRenderOptions != nullptr ? static_cast<uint8_t>(gRenderOptions->staticMode) : 1;
    }
    void SetRenderMode(uint8_t mode) override {
        // Mode 0 is ignored, so a caller can pass it to leave the current mode as it is.
        if (gRenderOptions != nullptr && mode != 0)
            gRenderOptions->staticMode = mode;
    }
    bool AutoRegen() override { return feat_Services().AutoRegen(); }
    // The General preferences' world-axes state, set with or without View >
    // Show Axis's check mark.
    int16_t AxisDisplay() override { return program_AxesShown() ? 1 : 0; }
    void SetAxisDisplay(int16_t on, bool withMenu) override { program_SetAxesShown(on, withMenu); }
    void RedrawView() override {
        // Redrawing needs both a drawing window and a current view; -1 means that no window is
        // current. In either case the request is simply dropped.
        if (globals == nullptr || globals->CurDrawWindow == -1 || gCurView == nullptr)
            return;
        // The window is made the drawing target first, because the redraw call is given only the
        // view and not the window.
        win_System().SetPortWindow(globals->CurDrawWindow, 0);
        view_Redraw(gCurView, RenderMode(), 1, 0, nullptr);
    }
    void ResetTool() override { tool_ResetToSelect(); }
    void LeaveCurrentTool() override { gLeaveTool = 1; }
    void ShowPalette(int slot, bool show) override {
        if (globals == nullptr)
            return;
        const int16_t id = globals->GetPaletteId(slot);
        // Slots whose id is zero or negative have no window to show or hide.
        if (id > 0)
            popup_ManageWindows(id, -1, -1, show ? POPUP_OP_SHOW_WINDOW : POPUP_OP_HIDE_WINDOW);
    }
    void EnableMenuItem(int16_t menu, int16_t item, bool on) override {
        if (gMainMenuBar != nullptr)
            gMainMenuBar->EnableItem(menu, item, on);
    }
    // On a false result the sizes may be untouched (bad window) or already written (an empty
    // client area), so use them only after true.
    bool ClientSize(int16_t window, int16_t* width, int16_t* height) override {
        WinScreenRect rect;
        if (window < 0 || !win_System().GetClientRect(window, &rect))
            return false;
        *width = static_cast<int16_t>(rect.right - rect.left);
        *height = static_cast<int16_t>(rect.bottom - rect.top);
        return *width > 0 && *height > 0;
    }
    void DrawBadge(int16_t left, int16_t top, int16_t right, int16_t bottom) override {
        win2d_DrawBitmap(kBitmapTransparent, left, top, right, bottom, kBadgeBitmap, 0);
    }
    void Message(uint32_t textId, uint32_t titleId) override {
        app_MessageBox(1, sketch_Text(textId), sketch_Text(titleId));
    }
    void Status(const std::string& text) override { status_Port().ui_ShowStatus(1, 0, text.c_str()); }
    // Gives a drag loop its next point; false ends the drag. Even then the point may have been
    // written, since the second test comes after the read.
    bool NextDragPoint(Pt3D* point) override {
        if (gLeaveTool != 0)
            return false;
        int16_t button = 0;
        uint8_t key = INPUT_KEY_NONE;
        input_GetOnePoint(0, &button, &key, point);
        // The leave flag is tested again because it may be raised while input is being read. A
        // button state of 0 means the button has been released, which is the normal end of a drag.
        if (gLeaveTool != 0 || win_EventState().ButtonState == 0)
            return false;
        // The redraw comes before the caller gets the new point, so the view shows what the
        // preceding step left.
        RedrawView();
        return true;
    }
    // Unsigned values keep differences right across a wrap: 5 minus 0xFFFFFFFB gives 10.
    uint32_t Ticks() override { return static_cast<uint32_t>(win_GetTicks()); }
    int16_t Aperture() override { return gSCData != nullptr ? gSCData->hitRadius : 12; }
    // True means only that a view exists to convert with; a point outside the window still returns
    // true. On false, x and y are left as they were.
    bool WorldToScreen(const Pt3D& p, int16_t* x, int16_t* y) override {
        if (gCurView == nullptr)
            return false;
        gCurView->WorldToScreen(p.x, p.y, p.z, x, y);
        return true;
    }
    void Tooltip(const std::string& text, int16_t x, int16_t y) override {
        // Empty text is the request to take the tip down.
        if (text.empty() || globals == nullptr) {
            win_ToolTip(0, 0, 0, "");
            return;
        }
        // The position comes in relative to the drawing window and is converted in place, since
        // the tip is placed in screen coordinates.
        win_System().ClientToScreen(globals->CurDrawWindow, &x, &y);
        win_ToolTip(1, x, y, text.c_str());
    }
    void FillConstraintPalette(bool active, bool select) override { contool_FillPalette(active, select); }
    void Highlight(EntData* entity, bool on) override {
        // Drawn as selected for the tip only: the selected byte is put back at once.
        const uint8_t selected = entity->Flags().IsSelected();
        if (on)
            entity->Flags().SetSelected(1);
        // With on false the entity is drawn with its own selected state, which wipes the
        // highlight. An entity that was already selected is therefore drawn the same way both
        // times.
        entity->DrawAs(1);
        entity->Flags().SetSelected(selected);
    }
};

// The drawing tools' constraint hooks: an offset or parallel curve keeps its
// distance to its source; a trimmed curve's constraints go or are refitted
// onto the piece that replaces it.
class ProgramSketchConstraints : public SketchConstraintPort {
  public:
    void AddDistanceConstraint(EntData* source, int32_t edgeId, EntData* curve, double distance) override {
        autocon_Offset(source, edgeId, curve, distance);
    }
    void DeleteConstraints(EntData* curve) override { constr_DeleteAllOf(curve, true); }
    // Only the replacing piece is refitted here; the source is not consulted.
    void RevisitConstraints(EntData* /*source*/, EntData* piece) override {
        autocon_RefitCoincidences(piece);
    }
    void OnCornerCurve(EntData* /*first*/, EntData* /*second*/, EntData* arc, int16_t mode) override {
        autocon_AfterFillet(arc, mode);
    }
};

// A spline placed by the spline tools joins the open sketch with its
// automatic constraints, as if a drawing palette ran.
class ProgramSketchEntities : public SketchEntityPort {
  public:
    void AddEntity(EntData* curve) override {
        if (globals == nullptr || curve == nullptr)
            return;
        // The old value is put back rather than 0, so a call made while a palette loop is already
        // running does not end that state early.
        const uint8_t before = globals->InPaletteLoop;
        globals->InPaletteLoop = 1;
        sketch_AttachNewEntity(curve);
        globals->InPaletteLoop = before;
    }
};

// The kernel interface's wire of a sketch: its profile curves end to end.
class ProgramSketchMembers : public SketchMemberPort {
  public:
    void GetMembers(EntData* sketch, kelList* out) override {
        // With either pointer null the list stays untouched, so a caller sees no members rather
        // than an error.
        if (sketch != nullptr && out != nullptr)
            sketch_CollectProfile(sketch, out);
    }
};

// The ports are handed out by address, so these objects have to outlive the time between
// installing and removing; file scope gives them that.
ProgramSketchPort g_port;
ProgramSketchConstraints g_constraints;
ProgramSketchEntities g_entities;
ProgramSketchMembers g_members;
DcmBuildHooks g_hooksBefore;

// Passed as a function rather than a value, so the pattern is looked up at each call and not fixed
// at installation.
int16_t CentreLinePattern() {
    return pattern_SketchPattern();
}

}  // namespace

namespace program_sketch {

bool IsActive() {
    return sketch_ModeOn() != 0;
}

bool SolveActive() {
    return sketch_SolveActive(false) != 0;
}

void TrackPointer(int16_t h, int16_t v) {
    if (sketch_ModeOn() != 0)
        sketch_WatchHover(h, v);
}

// Any press ends the hover, whether or not sketch mode is on. The result is false in every case,
// so the press is never reported as handled here.
bool HandlePress(int16_t /*h*/, int16_t /*v*/, int16_t /*button*/) {
    sketch_EndHover();
    return false;
}

bool BadgeClick(int16_t h, int16_t v) {
    return sketch_BadgeClick(h, v) != 0;
}

void LeaveBeforeCommand() {
    sketch_LeaveBeforeCommand();
}

UndoList* DocumentUndoList(UndoList* own) {
    return sketch_SessionUndoFor(own);
}

void DrawBadge() {
    sketch_DrawBadge();
}

EntData* SketchFor(EntData& entity, int32_t faceId) {
    EntData* sketch = nullptr;
    // The out pointer counts only when the search reports success; otherwise the caller gets null.
    return sketch_FindForEntity(&entity, faceId, &sketch) != 0 ? sketch : nullptr;
}

void EditSketch(EntData& sketch) {
    sketch_EditEntity(&sketch);
}

void DragConstrained(kelList& list, const Pt3D& press) {
    sketch_DragEntities(list, press);
}

int16_t BuildSketchBody(EntData& sketch) {
    return dcm_RebuildSketchBody(&sketch, true);
}

void FollowPlane(SurfClass& plane, const Matrix3D& matrix) {
    dcm_FollowPlaneSurface(&plane, matrix);
}

void AdoptNewEntity(EntData& entity) {
    sketch_AttachNewEntity(&entity);
}

void MirrorSymmetry(const Pt3D& point, const Pt3D& normal, const kelList& originals, const kelList& copies) {
    autocon_Mirror(point, normal, originals, copies);
}

bool AttachConstraintToBar(EntData& entity) {
    return offset_AttachEditBar(&entity);
}

}  // namespace program_sketch

void program_InstallSketch() {
    sketch_SetPort(&g_port);
    // Setting an empty set returns the hooks in place until now. They are saved unchanged, then
    // the local copy gets the axes hook and is set again, so the other hooks keep working. A
    // second install without a removal would save this program's own hook as the earlier one.
    DcmBuildHooks hooks = dcm_SetBuildHooks({});
    g_hooksBefore = hooks;
    hooks.addSketchAxes = &dcm_AddSketchAxes;
    dcm_SetBuildHooks(hooks);
    sketch_SetConstraintPort(&g_constraints);
    sketch_SetEntityPort(&g_entities);
    acis_SetSketchMemberPort(&g_members);
    autocon_SetCentreLinePattern(&CentreLinePattern);
    contool_SetCentreLinePattern(&CentreLinePattern);
    contool_Register();
    // The constraint-layer switch of the preferences reaches the sketch being edited.
    dcmprefs_SetActiveSketchSource(&sketch_GetActive);
}

void program_RemoveSketch() {
    // An open sketch is left while the ports and hooks are still connected, so that leaving can
    // still reach the view, palettes and solver.
    if (sketch_ModeOn() != 0)
        sketch_Leave();
    dcmprefs_SetActiveSketchSource(nullptr);
    contool_Unregister();
    contool_SetCentreLinePattern(nullptr);
    autocon_SetCentreLinePattern(nullptr);
    acis_SetSketchMemberPort(nullptr);
    sketch_SetEntityPort(nullptr);
    sketch_SetConstraintPort(nullptr);
    // The whole saved set goes back, which also discards hooks that others set after installation.
    dcm_SetBuildHooks(g_hooksBefore);
    sketch_ReleaseAxisStandIns();
    sketch_SetPort(nullptr);
}
