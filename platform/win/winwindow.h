// Windows over Qt widgets: window classes with procedures, the registry of
// window handles, and the small window operations (text, visibility, enabling,
// focus, capture, activation, extra words).
//
// A window is a handle (never reused in a run) that names up to two widgets:
// the outer widget that is moved, shown and closed (a top-level window, a
// QMdiSubWindow, or the widget itself) and the client widget that receives
// input and shows the window's backing image (winpaint.h). Each window has a
// class, a procedure (which SetWindowLongPtr(GWLP_WNDPROC) may replace), a
// parent (for a popup: its owner), a style, a child id, a user word and the
// class's extra words.
//
// A class without a widget factory gets a surface widget: a plain widget that
// only copies the backing image out when Qt paints it. Classes of native
// controls (wincontrols.h) make Qt controls and mark them native: their input
// is held back like every other window's and handed to the control by
// DefWindowProc when the message is dispatched.
//
// Everything here runs on the main thread. Operations on a dead or null handle
// do nothing and answer their failure value.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/winconst.h"
#include "platform/win/wintypes.h"

class QWidget;

// The widgets a class's factory makes for a new window. outer is moved, shown
// and closed; client receives input and shows the backing image (it may be the
// same widget). native marks a Qt control that gets its input from DefWindowProc.
struct WinWidgets {
    QWidget* outer = nullptr;
    QWidget* client = nullptr;
    bool native = false;
};
// Makes the widgets of a new window; the handle is already allocated (not yet
// usable for messages). Answering no outer widget fails the creation.
using WinWidgetFactory = WinWidgets (*)(const CREATESTRUCT& cs, HWND hwnd);

struct WNDCLASS {
    uint32_t style = 0;  // CS_ bits
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;  // bytes; each 4-byte offset holds one pointer-wide word
    int cursor = -1;     // the class cursor as a Qt::CursorShape; -1 none
    bool hasBackground = false;
    COLORREF background = 0;
    const char* lpszClassName = nullptr;
    WinWidgetFactory makeWidgets = nullptr;  // null: a surface widget placed by the styles
};

// ---- classes ----
// False when the name is missing or already registered.
bool RegisterClass(const WNDCLASS& wc);
// False when the class is unknown.
bool UnregisterClass(const char* className);
bool GetClassInfo(const char* className, WNDCLASS* out);
// Copies the window's class name (cut to size - 1, terminated); the length copied.
int GetClassName(HWND hwnd, char* buffer, int size);
std::string qwin_ClassName(HWND hwnd);
// The class style bits of a window; 0 for a dead handle.
uint32_t qwin_ClassStyle(HWND hwnd);

// ---- creation and destruction ----
// Creates a window of a registered class. For WS_CHILD the parent is the
// parent window; otherwise it is the owner (or null). Sends WM_CREATE (lParam
// points at the CREATESTRUCT); -1 from it destroys the window and answers
// null. WS_VISIBLE shows the window. The new window is invalid, so it gets a
// WM_PAINT once the queue is empty. A top-level window made at CW_USEDEFAULT
// opens with its frame centred on its owner's frame (on the work area without
// an owner), inside the work area.
HWND CreateWindowEx(uint32_t exStyle, const char* className, const char* title, uint32_t style, int x, int y,
                    int width, int height, HWND parent, intptr_t id, void* param);
// Sends WM_DESTROY to the window and then to its child windows, forgets them
// all and deletes their widgets later (deleteLater; qwin_FlushDeletes). A
// handle is dead from then on. False for a dead handle.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);

// ---- relations and words ----
HWND GetParent(HWND hwnd);
// Whether child is a descendant of parent.
bool IsChild(HWND parent, HWND child);
// The child window with the id, or null.
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);
// GWLP_WNDPROC, GWLP_ID, GWL_STYLE, GWL_EXSTYLE, GWLP_USERDATA, or a byte
// offset into the extra words (must lie inside cbWndExtra). 0 when invalid.
intptr_t GetWindowLongPtr(HWND hwnd, int index);
// Stores the value and answers the previous one (0 when invalid).
intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value);
// The first top-level window of the class (and title, when given), or null.
HWND FindWindow(const char* className, const char* title);

// ---- text, visibility, enabling ----
// Window texts are Windows-1252; the window's title or the control's text.
bool SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int size);
int GetWindowTextLength(HWND hwnd);
// Whether the window was visible before.
bool ShowWindow(HWND hwnd, int command);
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);
// Whether the window was disabled before.
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);

// ---- focus, capture, activation ----
// Moves the keyboard focus (null: no window), sending WM_KILLFOCUS to the old
// and WM_SETFOCUS to the new window at once; answers the previous focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Sends the window every mouse message until ReleaseCapture; answers the
// previous capture window.
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();
HWND GetActiveWindow();
// Activates a top-level window; answers the previously active one.
HWND SetActiveWindow(HWND hwnd);

// ---- the Qt side ----
// The client widget of a window (where input arrives and the image shows).
QWidget* qwin_Widget(HWND hwnd);
// The outer widget (moved, shown, closed).
QWidget* qwin_OuterWidget(HWND hwnd);
// The window whose client or outer widget is exactly this widget, or null.
HWND qwin_HandleOf(const QWidget* widget);
// The window of the widget or of its nearest registered ancestor, or null.
HWND qwin_WindowAt(const QWidget* widget);
// Registers an existing widget as a window of a class (a native control made
// outside CreateWindowEx). The widget is both outer and client.
HWND qwin_AttachWidget(QWidget* widget, const char* className, HWND parent, uint32_t style, intptr_t id,
                       bool native);
// The window's extra words (one per 4-byte offset) and their count, read in
// one look-up; null for a dead window or one without extra words. Valid until
// the window is destroyed.
const intptr_t* qwin_ExtraWords(HWND hwnd, int* count);
// Every live window, in creation order.
void qwin_ForEachWindow(void (*visit)(HWND hwnd, void* arg), void* arg);
