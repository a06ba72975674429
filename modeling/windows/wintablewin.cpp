// The windows of the window table (see wintablewin.h).
#include "modeling/windows/wintablewin.h"

#include <QMdiSubWindow>
#include <QWidget>

#include "modeling/appstate/appstate.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winservices.h"
#include "platform/win/winconst.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winscroll.h"
#include "platform/win/winwindow.h"

namespace {

constexpr uint32_t kLeftCaption = WIN_STYLE_LEFT_CAPTION;
constexpr uint32_t kTopCaption = WIN_STYLE_TOP_CAPTION;
constexpr uint32_t kExtraButton = WIN_STYLE_EXTRA_BUTTON;
constexpr int kUseDefault = static_cast<int>(0x80000000u);

// While this is null, win_FrameMargins answers zero margins, so client and outer placement
// coincide for the code below.
WinFrameMarginsHook gMargins = nullptr;

// The window style of a palette, popup or bar kind; false for a kind without one.
bool MenuStyle(int16_t kind, uint32_t* style) {
    // A kind that is not listed leaves *style untouched. Drawing windows (kind 1) are not listed
    // because win_CreateTableWindow makes them through the MDI client before it asks here.
    switch (kind) {
        case 2:
            *style = WS_POPUP | WS_BORDER | WS_SYSMENU | kLeftCaption;
            return true;
        case 3:
        case 9:
            *style = WS_POPUP | WS_BORDER | WS_SYSMENU | kTopCaption;
            return true;
        case 6:
            *style = WS_POPUP | WS_BORDER | WS_SYSMENU | kTopCaption | kExtraButton;
            return true;
        case 4:
            *style = WS_POPUP | WS_BORDER;
            return true;
        case 11:
        case 12:
        case 13:
            *style = WS_CHILD;
            return true;
        default:
            return false;
    }
}

// Answers 0 for a window without a record, which is no kind that gets a window. Callers that must
// tell "no record" from "not a drawing window" have to test the record themselves, as
// win_SizeWindow does.
int16_t KindOf(HWND hwnd) {
    WindowRecord* record = win_GetWindowRecord(hwnd);
    return record ? record->kind : 0;
}

// Limits instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
int16_t Clamp16(int v) {
    return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

}  // namespace

void win_SetFrameMarginsHook(WinFrameMarginsHook hook) {
    gMargins = hook;
}

RECT win_FrameMargins(HWND hwnd, int16_t kind) {
    return gMargins ? gMargins(hwnd, kind) : RECT{0, 0, 0, 0};
}

bool win_WindowExists(int16_t index, int16_t) {
    return win_IsValidWindow(index);
}

bool win_GetWindowHandle(int16_t index, HWND* out) {
    HWND h = win_TableWindow(index);
    if (!h)
        return false;
    if (out)
        *out = h;
    return true;
}

// A slot whose window has died counts as free, because win_TableWindow answers null for it. The
// search stops at 99, so the entries of the frame and the MDI client are never handed out.
int16_t win_FindFreeIndex() {
    for (int16_t i = 0; i < WIN_TABLE_WINDOWS; ++i)
        if (!win_TableWindow(i))
            return i;
    return -1;
}

// Reads the index from the record instead of searching the table, so it is right only after
// win_CreateTableWindow has written it; until then a record says -1.
int16_t win_GetWindowIndex(HWND hwnd) {
    WindowRecord* record = win_GetWindowRecord(hwnd);
    return record ? record->index : -1;
}

HWND win_CreateMDIChild(int16_t x, int16_t y, int16_t width, int16_t height) {
    HWND client = win_MdiClient();
    if (!client)
        return nullptr;
    bool maximized = false;
    // The message returns the active child and writes through its last parameter whether that
    // child is maximized.
    HWND active =
        reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
    MDICREATESTRUCT mc;
    mc.szClass = WIN_CLASS_CHILD;
    mc.szTitle = "Untitled";
    // A new child opens maximized only beside an active maximized one, so opening a drawing does
    // not break up a maximized layout.
    mc.style = WS_VSCROLL | WS_HSCROLL | (active && maximized ? WS_MAXIMIZE : 0);
    if (active) {
        mc.x = mc.y = mc.cx = mc.cy = kUseDefault;
    } else {
        mc.x = x;
        mc.y = y;
        mc.cx = width;
        mc.cy = height;
    }
    HWND child = reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
    // The style bit is followed by an explicit request, so the MDI client itself carries out the
    // maximizing.
    if (child && (mc.style & WS_MAXIMIZE))
        SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    return child;
}

// The window keeps a plain pointer to the record, and neither this function nor
// win_DestroyTableWindow frees it. The record must therefore stay alive until the window is
// unlinked from it.
bool win_CreateTableWindow(WindowRecord* record) {
    if (!record)
        return false;
    const int16_t slot = win_FindFreeIndex();
    if (slot < 0)
        return false;
    HWND hwnd = nullptr;
    // The record's rectangle is the wanted client area: the default left 100 and right 300 give a
    // width of 200.
    const int16_t width = static_cast<int16_t>(record->right - record->left);
    const int16_t height = static_cast<int16_t>(record->bottom - record->top);
    uint32_t style = 0;
    if (record->kind == WIN_KIND_DRAWING) {
        hwnd = win_CreateMDIChild(record->left, record->top, width, height);
        if (hwnd) {
            DragAcceptFiles(hwnd, true);
            win_ResetScrollBars(hwnd);
        }
    } else if (MenuStyle(record->kind, &style)) {
        hwnd = CreateWindowEx(0, WIN_CLASS_MENU, nullptr, style, record->left, record->top, width, height,
                              win_FrameWindow(), 0, nullptr);
        if (hwnd && record->kind != WIN_KIND_STATUS && record->kind != WIN_KIND_EDITBAR) {
            // The margins can be asked for only once the window exists, since the hook takes its
            // handle. The kind is passed from the record because the window is not linked to it
            // yet. The outer window then grows around the wanted client area: with left 100, width
            // 200 and margins of 4 on both sides, it goes to 96 with width 208.
            const RECT m = win_FrameMargins(hwnd, record->kind);
            SetWindowPos(hwnd, nullptr, record->left - m.left, record->top - m.top, width + m.left + m.right,
                         height + m.top + m.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (!hwnd)
        return false;
    // Up to here the window has no record, so messages handled during its creation find none. The
    // record's index is written last, after every path that returns false.
    win_SetTableWindow(slot, hwnd);
    win_SetWindowRecord(hwnd, record);
    // The window in slot 0 becomes the drawing port at once, without waiting for
    // win_SetPortWindow.
    if (slot == 0)
        win_Services().SetCurrentPort(GetDC(hwnd));
    record->index = slot;
    return true;
}

void win_DestroyTableWindow(int16_t index) {
    // The bound is 100, not the table size, so the frame and the MDI client cannot be destroyed by
    // index.
    if (index < 0 || index >= WIN_TABLE_WINDOWS)
        return;
    HWND h = win_TableWindow(index);
    if (!h)
        return;
    // The kind must be read before the record is unlinked; afterwards KindOf would answer 0 and a
    // drawing window would miss the MDI path below.
    const int16_t kind = KindOf(h);
    // The window no longer leads to its record.
    win_SetWindowRecord(h, nullptr);
    // An MDI child is destroyed through its client, which keeps track of its children and of the
    // active one; other windows are destroyed directly.
    if (kind == WIN_KIND_DRAWING && win_MdiClient())
        SendMessage(win_MdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
    else
        DestroyWindow(h);
    win_SetTableWindow(index, nullptr);
}

bool win_SetWindowTitle(int16_t index, const char* text) {
    HWND h = win_TableWindow(index);
    // A null text gives an empty title.
    return h && SetWindowText(h, text ? text : "");
}

bool win_IsIconic(int16_t index) {
    HWND h = win_TableWindow(index);
    return h && IsIconic(h);
}

bool win_IsZoomed(int16_t index) {
    QWidget* outer = qwin_OuterWidget(win_TableWindow(index));
    return outer && outer->isMaximized();
}

bool win_HasPendingPaint(int16_t index) {
    HWND h = win_TableWindow(index);
    MSG msg;
    return h && PeekMessage(&msg, h, WM_PAINT, WM_PAINT, PM_NOREMOVE);
}

// rect must not be null. Each edge is limited to 16 bits on its own, so on a very large desktop
// the width read from the result can be smaller than the real one.
void win_GetScreenRect(int16_t index, WinScreenRect* rect) {
    RECT r{0, 0, 0, 0};
    GetWindowRect(win_TableWindow(index), &r);
    rect->left = Clamp16(r.left);
    rect->top = Clamp16(r.top);
    rect->right = Clamp16(r.right);
    rect->bottom = Clamp16(r.bottom);
}

// An index that is not valid leaves the outputs as they were, unlike win_GetWindowSize, which sets
// them to 0. Callers should give them a value beforehand.
void win_GetWindowRect(int16_t index, int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) {
    HWND h = win_TableWindow(index);
    if (!h)
        return;
    RECT r{0, 0, 0, 0};
    if (index >= WIN_FRAME_INDEX) {
        GetWindowRect(h, &r);
    } else {
        RECT c{0, 0, 0, 0};
        GetClientRect(h, &c);
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        // The client rectangle gives only the size, so it is moved to the screen position of the
        // client's corner: a 640 x 480 client at (200, 150) gives 200, 150, 840, 630.
        r = RECT{origin.x, origin.y, origin.x + c.right - c.left, origin.y + c.bottom - c.top};
    }
    if (left) {
        *left = Clamp16(r.left);
        if (right)
            *right = Clamp16(r.right);
    }
    if (top) {
        *top = Clamp16(r.top);
        if (bottom)
            *bottom = Clamp16(r.bottom);
    }
}

void win_GetWindowSize(int16_t index, int16_t* width, int16_t* height) {
    if (!width || !height)
        return;
    *width = *height = 0;
    HWND h = win_TableWindow(index);
    if (!h)
        return;
    RECT r{0, 0, 0, 0};
    if (index >= WIN_FRAME_INDEX)
        GetWindowRect(h, &r);
    else
        GetClientRect(h, &r);
    *width = Clamp16(r.right - r.left);
    *height = Clamp16(r.bottom - r.top);
}

void win_MoveWindow(int16_t index, int16_t x, int16_t y, bool outer) {
    HWND h = win_TableWindow(index);
    if (!h)
        return;
    if (!outer) {
        // The margins lie left of and above the client area, so they are taken off: x 100 with a
        // left margin of 4 puts the outer corner at 96.
        const RECT m = win_FrameMargins(h, KindOf(h));
        x = static_cast<int16_t>(x - m.left);
        y = static_cast<int16_t>(y - m.top);
    }
    // SWP_NOZORDER is left out on purpose of the order: the null second argument then means the
    // top, which is what raises the window.
    SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE);
}

int16_t win_SizeWindow(int16_t index, int16_t width, int16_t height) {
    // The frame is shown before the table is read and before any of the special sizes is looked
    // at.
    if (index == WIN_FRAME_INDEX)
        ShowWindow(win_FrameWindow(), SW_SHOW);
    HWND h = win_TableWindow(index);
    if (!h)
        return 0;
    if (width == 0 && height == 0) {
        // Posted, not sent, so the maximizing happens when the message loop gets to it, after this
        // call has returned.
        PostMessage(win_MdiClient(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(h), 0);
        return 1;
    }
    if (width == -1 && height == -1) {
        ShowWindow(h, SW_MINIMIZE);
        return 1;
    }
    uint32_t flags = SWP_NOMOVE;
    // Margins are added only for windows with a record that are not drawing windows. The record is
    // tested as well because KindOf answers 0 without one, which would let the frame and the MDI
    // client through. These and the drawing windows get the size as passed and, without
    // SWP_NOACTIVATE, may be activated.
    if (win_GetWindowRecord(h) && KindOf(h) != WIN_KIND_DRAWING) {
        const RECT m = win_FrameMargins(h, KindOf(h));
        width = static_cast<int16_t>(width + m.left + m.right);
        height = static_cast<int16_t>(height + m.top + m.bottom);
        flags |= SWP_NOACTIVATE;
    }
    SetWindowPos(h, nullptr, 0, 0, width, height, flags);
    return 1;
}

int16_t win_SetPortWindow(int16_t index, int16_t mode) {
    // Tested before the index, so while printing even an index that is not valid answers 1.
    if (app_State() && app_State()->Printing)
        return 1;
    HWND h = win_TableWindow(index);
    if (!h)
        return 0;
    // The port changes for every mode, also for mode 4, which then hides the window, and for modes
    // that leave its visibility alone.
    win_Services().SetCurrentPort(GetDC(h));
    if (mode == 4) {
        ShowWindow(h, SW_HIDE);
    } else if (mode == 2 || mode == 3 || mode == 5) {
        if (KindOf(h) == WIN_KIND_DRAWING) {
            ShowWindow(h, SW_SHOW);
            SetFocus(h);
        } else {
            // SW_SHOWNA shows the window without activating it, so a palette or bar does not take
            // the focus from the drawing.
            ShowWindow(h, SW_SHOWNA);
        }
    }
    return 1;
}

void win_CaptureMouse(int16_t index, bool on) {
    // Releasing ignores the index: whichever window holds the capture loses it.
    if (!on) {
        ReleaseCapture();
        return;
    }
    if (HWND h = win_TableWindow(index))
        SetCapture(h);
}

void win_ScreenToClient(int16_t index, int16_t* x, int16_t* y) {
    HWND h = win_TableWindow(index);
    if (!h || !x || !y)
        return;
    // x and y are both input and output. They stay unchanged when the index is not valid or either
    // pointer is null.
    POINT p{*x, *y};
    ScreenToClient(h, &p);
    *x = Clamp16(p.x);
    *y = Clamp16(p.y);
}

void win_ClientToScreen(int16_t index, int16_t* x, int16_t* y) {
    HWND h = win_TableWindow(index);
    if (!h || !x || !y)
        return;
    POINT p{*x, *y};
    ClientToScreen(h, &p);
    *x = Clamp16(p.x);
    *y = Clamp16(p.y);
}

void win_EnableScrollBars(int16_t index, bool on) {
    if (HWND h = win_TableWindow(index))
        EnableScrollBar(h, SB_BOTH, on ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void win_ResetScrollBars(HWND hwnd) {
    for (int bar : {SB_HORZ, SB_VERT}) {
        // The range is set without a redraw and the position with one, so each bar is redrawn
        // once. Position 50 is the middle of 0..100 and leaves equal room to scroll both ways.
        SetScrollRange(hwnd, bar, 0, 100, false);
        SetScrollPos(hwnd, bar, 50, true);
    }
}

void win_SetupScrollBars(int16_t kind, int16_t index, int16_t, int16_t) {
    HWND h = win_TableWindow(index);
    switch (kind) {
        case 2:
            win_ResetScrollBars(h);
            break;
        case 4:
            // win_NoteScrollSetup has an empty body, so kind 4 acts like kind 2 and kind 1 leaves
            // the bars as they are.
            win_NoteScrollSetup(h);
            win_ResetScrollBars(h);
            break;
        case 1:
            win_NoteScrollSetup(h);
            break;
        default:
            break;
    }
}

void win_SetScrollPos(int16_t index, int16_t bar, int16_t position) {
    HWND h = win_TableWindow(index);
    if (!h || (bar != 1 && bar != 2))
        return;
    const int which = bar == 1 ? SB_HORZ : SB_VERT;
    // The range is set again each time, so the position is measured against 0..100 whatever the
    // bar held before.
    SetScrollRange(h, which, 0, 100, false);
    SetScrollPos(h, which, position, true);
}

void win_SetTopmost(HWND hwnd) {
    QWidget* outer = qwin_OuterWidget(hwnd);
    if (!outer)
        return;
    // Qt hides a window when its flags change, so the ShowWindow below is required and not just a
    // precaution.
    outer->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ShowWindow(hwnd, SW_SHOW);
    BringWindowToTop(hwnd);
}

void win_GetDesktopRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom, int16_t* ok,
                        bool whole) {
    RECT r{0, 0, 0, 0};
    if (whole) {
        r = qwin_WorkArea();
        // The result has inclusive edges: a 1920 x 1080 work area at the origin gives 0, 0, 1919,
        // 1079.
        r.right -= 1;
        r.bottom -= 1;
    } else if (HWND client = win_MdiClient()) {
        GetClientRect(client, &r);
        // A client area 800 wide gives left 7 and right 797; top and bottom stay as they are.
        // Without an MDI client all four values are 0, and ok is still set to 1.
        r.left += 7;
        r.right -= 3;
    }
    if (left)
        *left = Clamp16(r.left);
    if (top)
        *top = Clamp16(r.top);
    if (right)
        *right = Clamp16(r.right);
    if (bottom)
        *bottom = Clamp16(r.bottom);
    if (ok)
        *ok = 1;
}

float win_GetScreenDpi() {
    // The application state is tested first because the window's index is read from it; without a
    // state or a widget the answer is 96.
    QWidget* w = app_State() ? qwin_Widget(win_TableWindow(app_State()->CurDrawWindow)) : nullptr;
    return w ? static_cast<float>(w->logicalDpiX()) : 96.0f;
}
