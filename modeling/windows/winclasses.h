// Window classes and dialog windows.
//
// The program's window classes: the frame ("KEL-VODA Frame", a QMainWindow
// whose central area holds the MDI client), drawing windows ("KEL-VODA
// Child", MDI children), palettes and bars ("KEL-VODA Menu", frameless tool
// windows that never take the activation) and the tooltip ("KEL-VODA
// ToolTip"); and the toolkit's two classes, dialogs ("KEL-VODA Dialog") and
// owner-drawn controls ("kelwcOWNERDRAW"), with the toolkit's two fonts.
//
// Dialog windows are made from the toolkit's dialog flags; a modal dialog
// disables its owner through the modal stack (never a Qt modal loop: the
// dialog's own loop runs on the event getter). The dialog window procedure and
// the owner-drawn procedure belong to the dialog toolkit, which installs them
// here; until then both classes use the default procedure.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/winconst.h"
#include "platform/win/wintypes.h"

// Declared only: the header stays free of the toolkit's macros.
class QFont;
class QString;

inline constexpr const char* WIN_CLASS_FRAME = "KEL-VODA Frame";
inline constexpr const char* WIN_CLASS_CHILD = "KEL-VODA Child";
inline constexpr const char* WIN_CLASS_MENU = "KEL-VODA Menu";
inline constexpr const char* WIN_CLASS_TOOLTIP = "KEL-VODA ToolTip";
inline constexpr const char* WIN_CLASS_DIALOG = "KEL-VODA Dialog";
inline constexpr const char* WIN_CLASS_OWNERDRAW = "kelwcOWNERDRAW";

// Style bits of "KEL-VODA Menu" windows that ask for the small caption: down
// the left side, along the top (when the left bit is clear), and an extra
// button at the caption's far end.
inline constexpr uint32_t WIN_STYLE_LEFT_CAPTION = 0x8000;
inline constexpr uint32_t WIN_STYLE_TOP_CAPTION = 0x4000;
inline constexpr uint32_t WIN_STYLE_EXTRA_BUTTON = 0x10000;

// Extra bytes: a drawing window's (record words at 0 and 4, OpenGL word at 8),
// a palette's, and a dialog's (its kelDialog at offset 30).
inline constexpr int WIN_CHILD_EXTRA = 20;
inline constexpr int WIN_MENU_EXTRA = 8;
inline constexpr int WIN_DIALOG_EXTRA = 34;
inline constexpr int WIN_DIALOG_OBJECT_OFFSET = 30;

// Dialog flags.
inline constexpr uint32_t DLG_NO_OWNER = 0x2;
inline constexpr uint32_t DLG_BORDER = 0x4;
inline constexpr uint32_t DLG_SIZABLE = 0x8;
inline constexpr uint32_t DLG_NO_DISABLE_OWNER = 0x10;
inline constexpr uint32_t DLG_TOOLWINDOW = 0x4000000;
inline constexpr uint32_t DLG_SYSMENU = 0x8000000;
inline constexpr uint32_t DLG_VISIBLE = 0x40000000;
inline constexpr uint32_t DLG_DISABLED = 0x80000000;

// ---- the program's window classes ----
// Registers the frame, child, menu and tooltip classes with their procedures (once).
bool win_RegisterWindowClasses();

// ---- the toolkit's classes and fonts ----
// Registers the dialog and owner-drawn classes once (the dialog class gets
// CS_SAVEBITS when backingStore is true, as the dialogs file's [Localization]
// "BackingStore" says) and makes the two fonts when missing. Answers whether
// both classes are registered.
bool win_RegisterDialogClasses(bool backingStore = true);
// Deletes both fonts and unregisters the dialog class (the owner-drawn class
// stays). Answers 1, or whether the unregistration succeeded.
int16_t win_UnregisterDialogClasses();
// The procedures the dialog toolkit installs for its two classes (null: the default).
void win_SetDialogProcedures(WNDPROC dialogProc, WNDPROC ownerDrawProc);
// The toolkit's fonts: "MS Sans Serif" 8 points and "Courier New" 8 points.
HFONT win_DialogFont();
HFONT win_FixedFont();

bool win_IsDialogWindow(HWND hwnd);
bool win_IsOwnerDrawWindow(HWND hwnd);

// The window styles of a set of dialog flags.
void win_DialogStyles(uint32_t flags, uint32_t* style, uint32_t* exStyle);
// A dialog window over the client rectangle (left, top, right, bottom as given),
// or null: the owner is none with DLG_NO_OWNER, else the given window when it
// is a dialog window, else the frame; when an owner is needed and none exists
// nothing is made. A rectangle at the origin gives the size only: the window
// opens centred on its owner until the dialog places it.
HWND win_CreateDialogWindow(HWND owner, const char* title, const RECT& rect, uint32_t flags);
// Only for dialog windows; 1 when destroyed.
int16_t win_DestroyDialogWindow(HWND hwnd);
int16_t win_SetDialogObject(HWND hwnd, void* dialog);
int16_t win_GetDialogObject(HWND hwnd, void** dialog);
// The parent when it is a dialog window, else null.
HWND win_GetParentDialog(HWND hwnd);
// Makes a dialog window's context the drawing port; whether it is a dialog window.
int16_t win_GetDialogDC(HWND hwnd);

// The modal stack: begin disables the owner (unless the dialog's page is
// modeless or the dialog has flag 16) and pushes the dialog; end enables the
// owner and pops it, only when the dialog is on top.
void win_BeginModal(HWND dialog);
int16_t win_EndModal(HWND dialog);
// The dialogs on the modal stack, bottom first.
size_t win_ModalDepth();
// The dialog on top of the modal stack (the one input goes to), or null.
HWND win_ModalTop();

// ---- message boxes ----
// The toolkit's message box in a dialog window: kind 1 information (98), 2
// OK/Cancel (98/99), 4 Yes/No (93/92), others an exclamation with the raw answer.
int16_t win_DialogMessageBox(HWND dialog, int16_t kind, const char* text, const char* caption);
// Answers the message boxes: (owner, text, caption, type) -> the button id
// (IDOK, IDCANCEL, IDYES, IDNO). The default shows a QMessageBox, answered
// through a loop on the event getter.
using WinMessageBoxHandler = int (*)(HWND owner, const char* text, const char* caption, UINT type);
void win_SetMessageBoxHandler(WinMessageBoxHandler handler);
// The width a message box takes so that a window manager's title bar shows
// the whole title in the font's bold face (at most 800 pixels).
int win_MessageBoxTitleRoom(const QString& title, const QFont& font);
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
