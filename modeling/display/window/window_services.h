// What the drawing-window table asks of the subsystems built above it, and of
// the palettes that live in its records.
//
// The table switches documents, opens and closes windows and keeps the
// interface in step: menus and menu bars, the selection, the cursor state, the
// edit bar and the data-entry bar, the Design Explorer and the equations
// window, the popup palettes and the trackball, the modeless dialogs, the font
// menus, the autosave counter, the printer, the colour table's document
// colours, the kernel's identifier counter and the shell's flags. Each goes
// through WindowServices, whose defaults are harmless (nothing shown, nothing
// refreshed, every menu popped up answered "none"), so the table runs in tests
// and before those subsystems exist. The program installs the real one at
// start-up; tests install recording fakes.
//
// A palette window's owner (the palette shown in it) is reached through the
// narrow PaletteOwner interface that the palettes implement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/flagdata.h"

class TableWindowRecord;
class UndoList;

// The palette shown in a palette window (kinds 2, 3, 4 and 6).
class PaletteOwner {
  public:
    virtual ~PaletteOwner() = default;
    // The palette's code (114 the "Show:" palette, 250 and 251 the selection
    // palettes, 8 the environment-map switch, 9 the perspective switch).
    virtual int16_t Code() const = 0;
    // The window kind the palette is shown as: 2 flyout, 3 palette window.
    virtual int16_t WindowKind() const = 0;
    virtual void SetWindowKind(int16_t kind) = 0;
    virtual bool Shown() const = 0;
    virtual void SetShown(bool shown) = 0;
    // Draws the palette (mode 2); marks its current choice with a value.
    virtual void Draw() {}
    virtual bool HasChoice() const { return false; }
    virtual void MarkChoice(int /*value*/) {}
    // The remembered position of the palette.
    virtual int16_t X() const = 0;
    virtual int16_t Y() const = 0;
    virtual void SetPosition(int16_t x, int16_t y) = 0;
    virtual std::string Title() const { return std::string(); }
    virtual std::string Key() const { return std::string(); }
    // Opens the palette at a point (popup operation 8).
    virtual void Open(int16_t /*x*/, int16_t /*y*/) {}
    // The pointer over the palette (its tooltip) and its layout again.
    virtual void PointerOver(int16_t /*x*/, int16_t /*y*/) {}
    virtual void Relayout() {}
};

// One item of a popup menu the table shows: an id (0 for a separator), its
// text, and whether it is checked or greyed.
struct WindowMenuItem {
    int16_t id = 0;
    std::string text;
    bool checked = false;
    bool enabled = true;
};

class WindowServices {
  public:
    virtual ~WindowServices() = default;

    // ---- menus and menu bars ----
    virtual void EnableMenuItem(int16_t /*menu*/, int16_t /*item*/, bool /*enabled*/) {}
    virtual void CheckMenuItem(int16_t /*menu*/, int16_t /*item*/, bool /*checked*/) {}
    // Makes the main menu bar (true) or the bar of the no-document state active.
    virtual void SetMainMenuBarActive(bool /*main*/) {}
    // A popup menu at a screen point for a table window (0: the frame); the id
    // chosen, 0 for none.
    virtual int16_t TrackMenu(const std::vector<WindowMenuItem>& /*items*/, int16_t /*windowId*/,
                              int16_t /*x*/, int16_t /*y*/) {
        return 0;
    }

    // ---- the shell's flags ----
    virtual void LeaveCurrentTool() {}
    virtual void SetQuit(bool quit) { quit_ = quit; }
    virtual bool Quit() const { return quit_; }

    // ---- selection and cursor state ----
    // SCData::Reset (1) and SCData::ClearTracking.
    virtual void ResetCursorState() {}
    virtual void ClearTracking() {}

    // ---- edit bar, data-entry bar, status text ----
    virtual bool EditBarExists() const { return false; }
    // EditBar::Setup with no fields.
    virtual void EditBarReset() {}
    // EditBar::Layout (1) and the coordinate display.
    virtual void EditBarLayout() {}
    // The edit bar's own click handler; its answer.
    virtual int16_t EditBarClick(int16_t /*windowId*/, int16_t /*x*/, int16_t /*y*/) { return 0; }
    // Lays the data-entry bar out and draws it.
    virtual void DataEntryBarDraw() {}
    virtual void DataEntryBarPointerOver(int16_t /*x*/, int16_t /*y*/) {}
    // The coordinate display and the status text shown again.
    virtual void RefreshCoordinates() {}
    virtual void RefreshStatusText() {}
    virtual void HideToolTip() {}
    // The "ToolTips" general preference.
    virtual bool ToolTipsOn() const { return true; }

    // ---- Design Explorer, equations, Edit Object, modeless dialogs ----
    virtual void RefreshExplorerTree() {}
    virtual void RefreshEquations() {}
    // The modeless dialogs that depend on a document, shown or hidden.
    virtual void ShowDocumentDialogs(bool /*show*/) {}
    virtual void CollapseAllDialogs() {}

    // ---- popup palettes and trackball ----
    // popup_ManageWindows: 5 re-opens the palettes, 7 hides them keeping their state.
    virtual void ManagePopups(int /*operation*/) {}
    virtual bool TrackballExists() const { return false; }
    virtual void TrackballDraw(int /*mode*/) {}
    virtual void TrackballClick(int16_t /*x*/, int16_t /*y*/) {}
    virtual void TrackballCommand() {}

    // ---- document-dependent menus ----
    // Marks the fonts in use and rebuilds the two font menus.
    virtual void RebuildFontMenus() {}
    virtual void UpdateWorkPlaneMenu() {}
    // The Sun, environment and foreground switches of the model (menu 139 items 14..16).
    virtual bool RenderRecordOn(int /*which*/) const { return false; }

    // ---- documents ----
    virtual void LeaveSketchMode() {}
    // Called while the outgoing document is still bound, before another
    // document's window becomes current: modes that belong to one document
    // (definition editing) end there.
    virtual void LeaveDocument() {}
    // The undo list a document works in once its window is current: its own,
    // or the list of the sketch session running on it, which keeps taking
    // the session's edits when the window is selected again.
    virtual UndoList* DocumentUndoList(UndoList* own) { return own; }
    // The link manager's consistency pass over the model before a save question.
    virtual void CheckLinks() {}
    // The autosave counter: one more command, or reset with its timer stopped.
    virtual void CountAutosaveCommand() {}
    virtual void ResetAutosave() {}
    // The colour table's document colours (entries 256..511) cleared.
    virtual void ClearDocumentColors() {}
    // The kernel's face and edge identifier counter back to 1.
    virtual void ResetKernelIds() {}

    // ---- preferences ----
    // Places the first drawing window at its saved position; false when none is saved.
    virtual bool PlaceAtSavedPosition(TableWindowRecord& /*record*/) { return false; }

  private:
    bool quit_ = false;
};

// The installed services (a default instance when none is installed); the
// caller keeps ownership; null restores the default.
WindowServices& win_WindowServices();
void win_SetWindowServices(WindowServices* services);
