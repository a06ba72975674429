// What the event layer and the window procedures need of the subsystems built
// above them: the menu bars and the menu-command dispatcher, the accelerator
// table and the dialog key filter, the 3D mouse, the drawing windows and the
// current view, OpenGL contexts, documents, dialogs, popups, the outside
// converter, help, the drawing port and the parts of the base system.
//
// They are reached through one installable interface, WinServices, whose
// defaults are harmless: no menu bar, no accelerator, nothing taken, nothing
// opened. The tool edit bar is its own small interface (WinEditBar), present
// only while the bar exists. The program installs the real services at
// start-up; tests install fakes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/wintypes.h"

class QCursor;

// What the active menu bar did with a command id.
enum class MenuInvokeResult {
    NoActiveBar,   // neither bar is active: nothing at all happens
    NotFound,      // the active bar has no item with the id
    InvokedMain,   // the main bar ran the item
    InvokedEmpty,  // the bar of the no-document state ran the item
};

class WinServices {
  public:
    virtual ~WinServices() = default;

    // ---- application shell ----
    // app_DoMenuCommand(menu, item).
    virtual void DoMenuCommand(int16_t /*menu*/, int16_t /*item*/) {}
    // The application main's start-up-finished flag.
    virtual bool StartupFinished() { return true; }
    // Raises the leave-current-tool flag.
    virtual void LeaveCurrentTool() {}
    // The active bar (gMainMenuBar, else gEmptyMenuBar) invokes the command (kelMenuBar::Invoke).
    virtual MenuInvokeResult InvokeMenuCommand(uint16_t /*commandId*/) {
        return MenuInvokeResult::NoActiveBar;
    }
    // Whether the active bar has an item with the command id (a journal
    // records only commands that the bar runs).
    virtual bool HasMenuCommand(uint16_t /*commandId*/) { return false; }
    // Whether gMainMenuBar exists, and kelMenuBar::EnableItem on it.
    virtual bool MainMenuBarExists() { return false; }
    virtual void EnableMainMenuItem(int16_t /*menu*/, int16_t /*item*/, bool /*enable*/) {}
    // The clipboard holds a picture the program can paste (win_PasteClipboardBitmap, checking mode).
    virtual bool ClipboardHasPicture() { return false; }
    // The clipboard holds entities another copy of the program (or this one) put there.
    virtual bool ClipboardHasCopies() { return false; }
    // The frame window moved on the screen (its WM_MOVE).
    virtual void FrameMoved() {}
    // The window-table indices of the status bar and of the data-entry bar (-1 none).
    virtual int16_t StatusBarIndex() { return -1; }
    virtual int16_t EditBarWindowIndex() { return -1; }
    // The small-caption palette procedure, default of the palette and bar
    // windows (win_PaletteWndProc); the default is DefWindowProc.
    virtual LRESULT PaletteWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // ---- keyboard: the accelerator table and the dialog key filter ----
    // TranslateAcceleratorA with the program's table for the frame window.
    virtual bool TranslateAccelerator(HWND /*frame*/, MSG* /*msg*/) { return false; }
    // win_DialogKeyFilter: true when the message was taken.
    virtual bool DialogKeyFilter(MSG* /*msg*/) { return false; }

    // ---- 3D mouse (SpaceMouseManager) ----
    // Offered every message taken, and an empty message on an idle call that
    // finds none; true when the device took it.
    virtual bool SpaceMouseHandleMessage(const MSG& /*msg*/) { return false; }
    virtual void SpaceMouseSetFocusWindow(HWND /*hwnd*/) {}
    virtual void SpaceMouseFollowWindow(HWND /*hwnd*/) {}
    virtual void SpaceMouseClose() {}

    // ---- drawing windows, views, OpenGL ----
    // win_HoverWindow(index): hover refresh of every window record.
    virtual void HoverWindow(int16_t /*index*/) {}
    // win_CaptionClick(index, screen x, y): right click on a palette's caption.
    virtual void CaptionClick(int16_t /*index*/, int32_t /*x*/, int32_t /*y*/) {}
    // ViewClass::Scroll on the current view.
    virtual void ScrollCurrentView(bool /*vertical*/, double /*value*/) {}
    // The current render mode (modes 1 and 12 paint without a full invalidation).
    virtual int RenderMode() { return 1; }
    // The window's OpenGL surface; its first OpenGL frame makes and binds its context.
    virtual void Init3D(HWND /*hwnd*/) {}
    // win_ReleaseGLContext.
    virtual void Release3D(HWND /*hwnd*/) {}
    // win_SetGLWindow (null: none).
    virtual void SetGLWindow(HWND /*hwnd*/) {}
    // win_CreateDrawingWindow: opens a new drawing window and answers its index (-1 when none).
    virtual int16_t CreateDrawingWindow() { return -1; }
    // Keeps a copy of a drawing window's document file spec (FileSpec), and puts
    // it back and rebuilds the title (win_FindWindow, FileSpec::CopyFrom, win_UpdateTitle).
    virtual void RememberWindowName(int16_t /*index*/) {}
    virtual void RestoreWindowName(int16_t /*index*/) {}

    // ---- documents ----
    // doc_OpenNamedFile(folder, name, mode).
    virtual void OpenNamedFile(const std::string& /*folder*/, const std::string& /*name*/, int /*mode*/) {}

    // ---- dialogs and popups ----
    virtual void CollapseAllDialogs() {}      // dlg_CollapseAll(none)
    virtual void KeepAllDialogsOnScreen() {}  // dlg_KeepAllOnScreen
    // The dialog's current page exists and is modeless (kelDialog::CurrentPage).
    virtual bool DialogHasModelessPage(void* /*dialog*/) { return false; }
    // kelDialog's TestFlags.
    virtual bool DialogHasFlags(void* /*dialog*/, uint32_t /*flags*/) { return false; }
    // A dialog window was created or destroyed (win_RegisterDialogWindow / win_UnregisterDialogWindow).
    virtual void DialogWindowCreated(HWND /*hwnd*/) {}
    virtual void DialogWindowDestroyed(HWND /*hwnd*/) {}
    // popup_CloseHover(notify).
    virtual void CloseHoverPopup(int /*notify*/) {}
    // popup_PlaceNearPoint: a rectangle of the size beside the 6 x 16 pointer
    // box at (x, y), inside the screen. The default puts it right of the box.
    virtual RECT PlaceNearPoint(int32_t width, int32_t height, int32_t x, int32_t y);

    // ---- the outside converter and help ----
    virtual void ConverterProgress(const std::string& /*text*/) {}  // zizived_ShowProgress
    virtual void ConverterDone(const std::string& /*text*/) {}      // zizived_Done
    // Closes every help window and uninitialises help when it was started.
    virtual void CloseHelp() {}

    // ---- the drawing port ----
    // The current port and making a context current (win2d_SetCurrentDC).
    virtual HDC CurrentPort() { return nullptr; }
    virtual void SetCurrentPort(HDC /*dc*/) {}

    // ---- base system parts, started and stopped with the window layer ----
    virtual void LoadPatterns() {}        // win2d_LoadPatterns
    virtual void FreePatterns() {}        // win2d_FreePatterns
    virtual void LoadFonts() {}           // font_LoadFonts
    virtual void DefaultPrinter(bool) {}  // win_DefaultPrinter(on/off)
    // The default printer's reading at start-up, which may wait until the printer
    // is needed; by default it is read at once.
    virtual void DeferDefaultPrinter() { DefaultPrinter(true); }
    virtual void FreeLabels() {}  // win2d_FreeLabels
    // The cursor of a program cursor resource; false when there is none (the arrow is used).
    virtual bool CursorResource(int /*resourceId*/, QCursor* /*out*/) { return false; }
};

// The installed services (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
WinServices& win_Services();
void win_SetServices(WinServices* services);

// What the window procedures call on the tool edit bar of the bottom strip,
// while it exists: Enter commits (live 0), Tab and command 10998 move the
// typing focus, the strip's edit and label notifications, the label colours,
// and the scroll buttons (10996 towards the start, 10997 towards the end).
class WinEditBar {
  public:
    virtual ~WinEditBar() = default;
    virtual void Commit(int16_t /*live*/) {}
    virtual void OnEditFocus(HWND /*editWindow*/) {}
    virtual bool IsLabelHighlighted(HWND /*labelWindow*/) { return false; }
    virtual void OnLabelClicked(HWND /*labelWindow*/) {}
    virtual void NextField() {}
    virtual void NoteEdited(HWND /*editWindow*/) {}
    virtual void Scroll(bool /*towardsStart*/) {}
};

// The bar, or null when it does not exist. The caller keeps ownership.
WinEditBar* win_EditBar();
void win_SetEditBar(WinEditBar* bar);

// Makes a context the drawing port for the life of a scope, restoring the
// previous port after (the paint protocols of the window procedures).
class WinPortScope {
  public:
    explicit WinPortScope(HDC dc);
    ~WinPortScope();
    WinPortScope(const WinPortScope&) = delete;
    WinPortScope& operator=(const WinPortScope&) = delete;

  private:
    HDC previous_;
};
