// Native controls: window classes whose windows are Qt controls, and the
// bridge that turns a control's Qt signals into the WM_COMMAND notifications
// its parent gets on the original platform.
//
// The layer registers the classes "Edit" (QLineEdit; ES_MULTILINE gives a
// QPlainTextEdit), "Button" (QPushButton; BS_CHECKBOX/BS_AUTOCHECKBOX a
// QCheckBox, BS_RADIOBUTTON/BS_AUTORADIOBUTTON a QRadioButton) and "Static"
// (QLabel). Further control classes are registered the same way: RegisterClass
// with a widget factory answering native = true, whose signal handlers call
// qwin_NotifyParent.
//
// Notifications: an edit sends EN_UPDATE and EN_CHANGE when its text changes
// (by typing or by SetWindowText), EN_SETFOCUS and EN_KILLFOCUS with the
// focus; a button sends BN_CLICKED.
#pragma once

#include "platform/win/winconst.h"
#include "platform/win/wintypes.h"

inline constexpr uint32_t ES_MULTILINE = 0x0004;
inline constexpr uint32_t ES_PASSWORD = 0x0020;
inline constexpr uint32_t ES_READONLY = 0x0800;
inline constexpr uint32_t BS_PUSHBUTTON = 0x0000;
inline constexpr uint32_t BS_CHECKBOX = 0x0002;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x0003;
inline constexpr uint32_t BS_RADIOBUTTON = 0x0004;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 0x0009;
inline constexpr uint32_t BS_TYPEMASK = 0x000F;

// Registers the standard control classes (once).
void qwin_RegisterStandardControls();
// Sends the control's parent WM_COMMAND(MAKEWPARAM(id, code), control).
void qwin_NotifyParent(HWND control, int code);
