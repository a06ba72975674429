// What dialogs need of the subsystems built above the toolkit: the General
// preference that lets dialogs store their placement, the tool-tip display,
// the application shell's leave-current-tool flag, the drawing-window table's
// collapsing of drawing windows, and the dump and macro files of dialogs.
//
// They are reached through one installable interface whose defaults work
// without those subsystems: placements are stored, tips show through the
// window layer's tooltip window at once, the leave-current-tool flag is kept
// here, and there is no dump and no macro file. The program installs the real
// services as their subsystems land; tests install fakes.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

class kelDialog;

class DialogServices {
  public:
    virtual ~DialogServices() = default;

    // The General preference "SaveDlgPos" (true unless the user turned it off).
    virtual bool SaveDialogPositions() { return true; }

    // Shows the tip of a control near the screen point (nothing for an empty
    // text), and hides an open tip; restart restarts its delay.
    virtual void ShowToolTip(HWND source, int32_t helpValue, int16_t x, int16_t y, const char* text);
    virtual void HideToolTip(bool restart);

    // The leave-current-tool flag: 0 the tool may go on, 1 leave it, 2 cancel
    // the input in progress, 123 the zoom tool's own end of repetition.
    virtual int16_t LeaveToolFlag() { return leaveTool_; }
    virtual void SetLeaveToolFlag(int16_t value) { leaveTool_ = value; }

    // The pointer moved over a dialog: the drawing-window table collapses the
    // drawing windows that are set to collapse.
    virtual void CollapseDrawingWindows() {}
    // A modeless window shown without a stored place: the shell may move it
    // clear of the palettes and tool windows already on the screen.
    virtual void PlaceToolWindow(kelDialog* /*dialog*/) {}

    // The dialog dump and the dialog macro files: whether the dump is switched
    // on, the dump menu at a screen point, applying the dialog's macro file
    // when there is one, and writing its dump.
    virtual bool DialogDumpIsOn() { return false; }
    virtual void ShowDumpMenu(kelDialog* /*dialog*/, int16_t /*x*/, int16_t /*y*/) {}
    virtual void ApplyMacro(kelDialog* /*dialog*/) {}
    virtual void DumpDialog(kelDialog* /*dialog*/) {}

  private:
    int16_t leaveTool_ = 0;
};

// The installed services (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
DialogServices& dlg_Services();
void dlg_SetServices(DialogServices* services);
