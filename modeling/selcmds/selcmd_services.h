// What the commands on the selection ask of the subsystems around them,
// through one narrow interface that the program installs and tests fake.
//
// The defaults answer as the program does while the subsystem behind an entry
// is absent: the Object Resolution and eye-dropper filter dialogs answer
// Cancel (none exists), no dimension style, text font or render property is
// copied (those entities come later), the kernel's body simplifier converts
// nothing, no solid has resolution values, "AutoRegen" is off. The messages,
// the status line, the redraw and the picks go to the layers below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class EntListClass;
struct PickRequest;

// The faces of a body before and after acis_SimplifyBody.
struct SimplifyFaces {
    int32_t splineBefore = 0;
    int32_t analyticBefore = 0;
    int32_t splineAfter = 0;
    int32_t analyticAfter = 0;
};

// The faceting resolution of a solid or kernel surface: two values and the
// state code (without the locked offset of 100) with the lock apart.
struct ResolutionValues {
    int16_t first = 0;
    int16_t second = 0;
    int16_t state = 0;
    bool locked = false;
};

// One object handed to the Object Resolution dialog.
struct ResolutionObject {
    int32_t category = 0;  // 1 curve, 4 solid, 7 polygon, 15 kernel surface
    int16_t displayMode = 0;
    ResolutionValues values;  // categories 4 and 15
    bool curveFlag = false;   // category 1: bit 0x8000 of the flag word
};

// What the dialog ended with: each value with its changed flag.
struct ResolutionResult {
    int16_t displayMode = 0;
    bool displayModeChanged = false;
    int16_t first = 0;
    bool firstChanged = false;
    int16_t second = 0;
    bool secondChanged = false;
    bool state = false;
    bool stateChanged = false;
    bool locked = false;
    bool lockedChanged = false;
    bool curveFlag = false;
    bool curveFlagChanged = false;
};

class SelCmdServices {
  public:
    virtual ~SelCmdServices() = default;

    // ---- texts, messages, the status line, the redraw ----
    virtual std::string Text(uint32_t id);
    // ui_ShowStatus (1, 2, text).
    virtual void Status(const std::string& text);
    // msgbox_Run (text, caption, 4): true for the affirmative answer.
    virtual bool Ask(const std::string& text, const std::string& caption);
    // msgbox_Show (1, text, caption).
    virtual void Inform(const std::string& text, const std::string& caption);
    // The active window drawn again (ViewClass::DoCommand of WindowView, 1).
    virtual void RedrawActive();
    // win_ActivateWindow (CurDrawWindow, 0).
    virtual void ActivateDrawWindow() {}
    // auxview_DeactivateAll and DesignExplorer_RefreshLayers (0).
    virtual void DeactivateDrawingViews() {}
    // The general preference "AutoRegen", and link_RegenerateDirty (0).
    virtual bool AutoRegen() { return false; }
    virtual void RegenerateDirty();

    // ---- the eye dropper ----
    // Selection::PickEntities with the request: false when the tool was left.
    virtual bool PickEntities(PickRequest& request);
    // The leave-current-tool flag, the current drawing window, the current
    // tool and sub-tool.
    virtual bool LeaveRequested();
    virtual void ClearLeave();
    virtual int16_t CurrentDrawWindow();
    virtual bool SelectToolCurrent();
    // Whether a document's model list still belongs to an open drawing window
    // (the default knows only the current document).
    virtual bool DocumentOpen(const EntListClass* list);
    // The filter dialog ("Eye Dropper Filter") over the four flags: whether
    // it exists, shown (made when missing, false when it cannot be), closed
    // and deleted.
    virtual bool FilterDialogExists() { return false; }
    virtual bool ShowFilterDialog(int16_t* /*flags*/) { return false; }
    virtual void CloseFilterDialog() {}
    // Installs (true) or removes the eye dropper's Control-key hook.
    virtual void ControlKeyHook(bool /*install*/) {}
    // eyedrop_CopyDimStyle's copy of a dimension's style settings (both
    // dimensions, D recorded first): false when nothing was copied.
    virtual bool CopyDimStyle(const EntData& /*source*/, EntData& /*destination*/) { return false; }
    // The text font record of two text entities (D recorded first).
    virtual bool CopyTextFont(const EntData& /*source*/, EntData& /*destination*/) { return false; }
    // rend_CopyRenderProps (S, D, 1).
    virtual void CopyRenderProps(const EntData& /*source*/, EntData& /*destination*/) {}

    // ---- solids and kernel surfaces ----
    // acis_SimplifyBody on a copy: false when it could not run.
    virtual bool SimplifyBody(EntData& /*copy*/, SimplifyFaces* /*faces*/) { return false; }
    // The resolution of a solid or kernel surface; false when it has none.
    virtual bool Resolution(EntData& /*entity*/, ResolutionValues* /*values*/) { return false; }
    virtual void SetResolution(EntData& /*entity*/, const ResolutionValues& /*values*/) {}

    // ---- the Object Resolution dialog ----
    // kelObjectResDlgC over the objects: false for Cancel.
    virtual bool ObjectResolutionDialog(const std::vector<ResolutionObject>& /*objects*/,
                                        ResolutionResult* /*result*/) {
        return false;
    }

    // ---- the Edit menu ----
    // kelMenuBar::CheckItem on the active menu bar.
    virtual void MenuCheck(int16_t /*menu*/, int16_t /*item*/, bool /*on*/) {}
};

// The installed services (the defaults when none is installed); the caller
// keeps ownership; null restores the defaults.
SelCmdServices& selcmd_Services();
void selcmd_SetServices(SelCmdServices* services);

// The visible selected entities of the model list: in selection order from
// the selection set's records when it holds any, else in list order.
std::vector<EntData*> selcmd_Selected();
// Whether selcmd_Selected would give any entity (it stops at the first).
bool selcmd_AnySelected();
// Whether a command changing this many entities redraws the view once when
// it is done instead of erasing and drawing each entity on its own: beyond a
// few thousand, one redraw costs less, and the entities' screen boxes need
// not be found one by one.
inline constexpr size_t SELCMD_REDRAW_EACH_MAX = 2000;
inline bool selcmd_RedrawOnce(size_t count) {
    return count > SELCMD_REDRAW_EACH_MAX;
}
