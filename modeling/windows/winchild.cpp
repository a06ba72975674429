// The drawing-window procedure, the key-down mapping and the double-click test
// shared with the palette windows (see winprocs.h).
#include <cstdlib>

#include "modeling/appstate/appstate.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/winprocs_internal.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmdi.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

// These numbers match the ones win_MoveButtons makes from the key flags, so ButtonState reads the
// same whether a press or a move set it. 0 means no button.
int16_t ButtonOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
            return 1;
        case WM_RBUTTONDOWN:
            return 3;
        case WM_MBUTTONDOWN:
            return 2;
        default:
            return 0;
    }
}

// Compares this press with the stored previous one, then stores this one in its place, so the test
// has to run before PrevPressButton, PressTime and PrevPressPoint are overwritten.
void ButtonPress(HWND hwnd, WindowRecord* record, UINT message) {
    WinEventState& st = win_EventState();
    SetFocus(hwnd);
    st.ButtonState = ButtonOf(message);
    const MSG& last = st.LastMessage;
    if (record) {
        // A different button clears the stored time, which win_IsDoubleClick takes as no previous
        // press: a left press followed quickly by a right one never pairs.
        if (st.ButtonState != st.PrevPressButton)
            st.PressTime = 0;
        if (win_IsDoubleClick(st.PressTime, st.PrevPressPoint)) {
            // Converts a copy, because PrevPressPoint below needs the point in screen coordinates.
            POINT p = last.pt;
            ScreenToClient(hwnd, &p);
            record->DoubleClick(1, static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
            st.ButtonState = 0;
        }
    }
    // A double click leaves 0 here, so a third quick press starts a new pair.
    st.PrevPressButton = st.ButtonState;
    st.PressTime = last.time;
    st.PrevPressPoint = last.pt;
    // Only a left press captures the mouse, and not one that completed a double click, since the
    // state is 0 by then. The button-up case in win_ChildProc releases the capture.
    if (st.ButtonState == 1)
        SetCapture(hwnd);
}

// Packs the scroll action into one number for ScrollCurrentView: 202 and -202 for lines, 200 and
// -200 for pages, hundredths for a dropped thumb and an offset of 1000 for a dragged one. A thumb
// at 50 gives 0.5 when dropped and 1050 while dragged.
void Scroll(UINT message, WPARAM wParam) {
    WinEventState& st = win_EventState();
    if (st.ScrollBusy)
        return;
    int code = LOWORD(wParam);
    double value = 0.0;
    switch (code) {
        case SB_LINEUP:
            value = 202.0;
            break;
        case SB_LINEDOWN:
            value = -202.0;
            break;
        case SB_PAGEUP:
            value = 200.0;
            break;
        case SB_PAGEDOWN:
            value = -200.0;
            break;
        case SB_THUMBPOSITION:
            value = HIWORD(wParam) / 100.0;
            break;
        case SB_THUMBTRACK:
            value = HIWORD(wParam) + 1000.0;
            break;
        case SB_TOP:
            value = 0.0;
            break;
        case SB_BOTTOM:
            value = 1.0;
            break;
        default:
            return;  // SB_ENDSCROLL and unknown codes
    }
    // A scroll message that arrives while the view is still scrolling is dropped by the test at
    // the top, not queued. Every message except WM_HSCROLL counts as vertical, WM_USER + 75
    // included.
    st.ScrollBusy = true;
    win_Services().ScrollCurrentView(message != WM_HSCROLL, value);
    st.ScrollBusy = false;
}

// Keeps only the low byte of the character. KeyState holds it signed, so 233 is stored there as
// -23 while KeyCode keeps 233.
void Char(WPARAM wParam) {
    WinEventState& st = win_EventState();
    uint8_t c = static_cast<uint8_t>(wParam & 0xFF);
    st.KeyCode = c;
    if (app_State())
        app_State()->KeyState(KEY_LAST_CHAR) = static_cast<int8_t>(c);
    WinEditBar* bar = win_EditBar();
    switch (c) {
        case 9:
            // The high bit of GetKeyState means the key is down, so a tab character typed with
            // Ctrl held does not move to the next field.
            if (bar && !(GetKeyState(VK_CONTROL) & 0x8000))
                bar->NextField();
            break;
        case 13:
            if (app_State())
                app_State()->KeyState(KEY_ENTER_PRESSED) = 1;
            if (bar)
                bar->Commit(0);
            break;
        case 27:
            if (app_State())
                app_State()->EscapePressed() = 1;
            break;
        default:
            break;
    }
}

// Keeps a window where the screen can show it: the client origin's x lies
// between -1000 and the full-screen width.
bool OnScreen(HWND hwnd) {
    // Both bounds are exclusive and y is not tested: an x of -1000 fails, -999 passes.
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    return o.x > -1000 && o.x < GetSystemMetrics(SM_CXFULLSCREEN);
}

// The record must not be null. Without an application state the answer is false, so callers go on
// to activate the window.
bool IsCurrent(const WindowRecord* r) {
    return app_State() && r->index == app_State()->CurDrawWindow;
}

}  // namespace

bool win_IsDoubleClick(int64_t pressTime, POINT previous) {
    const MSG& last = win_EventState().LastMessage;
    // No previous press (0) can never pair, however early in the run.
    if (pressTime == 0 || last.time < pressTime)
        return false;
    // Both limits are strict. With a double-click time of 500 ms, a gap of 499 pairs and 500 does
    // not; the pointer may shift at most 4 pixels along each axis.
    return last.time - pressTime < static_cast<int64_t>(GetDoubleClickTime()) &&
           std::abs(last.pt.x - previous.x) < 5 && std::abs(last.pt.y - previous.y) < 5;
}

// With several buttons held the order of the tests decides: left wins over right, and right over
// middle.
int16_t win_MoveButtons(WPARAM keyFlags) {
    if (keyFlags & MK_LBUTTON)
        return 1;
    if (keyFlags & MK_RBUTTON)
        return 3;
    if (keyFlags & MK_MBUTTON)
        return 2;
    return 0;
}

// BeginPaint and EndPaint run even when nothing is drawn, because they validate the update region;
// otherwise Windows would keep sending WM_PAINT. The inner block ends the port scope before
// EndPaint gives the context back.
void win_PaintRecord(HWND hwnd, WindowRecord* record, bool repaint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    {
        WinPortScope port(dc);
        if (repaint && record)
            record->Repaint();
    }
    EndPaint(hwnd, &ps);
}

// The answer tells whether KeyCode holds a code, not whether this key was mapped: an unmapped key
// leaves KeyCode alone, so an earlier code still there gives 1.
int16_t win_MapKeyDown(WPARAM vk, LPARAM lParam) {
    WinEventState& st = win_EventState();
    int key = static_cast<int>(vk & 0xFF);
    uint8_t code = WIN_KEY_NONE;
    switch (key) {
        case VK_LEFT:
            code = WIN_KEY_LEFT;
            break;
        case VK_UP:
            code = WIN_KEY_UP;
            break;
        case VK_RIGHT:
            code = WIN_KEY_RIGHT;
            break;
        case VK_DOWN:
            code = WIN_KEY_DOWN;
            break;
        case VK_DELETE:
            code = WIN_KEY_DELETE;
            break;
        default:
            // Function keys ignore auto-repeat, while the arrows and Delete act on each repeat.
            // VK_F3 becomes WIN_KEY_F1 + 2.
            if (key >= VK_F1 && key <= VK_F15 && !(lParam & KF_REPEAT_BIT))
                code = static_cast<uint8_t>(WIN_KEY_F1 + (key - VK_F1));
            break;
    }
    if (code != WIN_KEY_NONE) {
        st.KeyCode = code;
        if (app_State())
            app_State()->KeyState(KEY_LAST_CHAR) = static_cast<int8_t>(code);
    }
    return st.KeyCode != WIN_KEY_NONE ? 1 : 0;
}

void win_MakeCurrentWindow(HWND hwnd) {
    WindowRecord* r = win_GetWindowRecord(hwnd);
    if (r && app_State() && r->index != app_State()->CurDrawWindow)
        r->Activate(1);
}

LRESULT win_ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WinServices& s = win_Services();
    // Until startup has finished only the 3D setup runs here, and no window record is looked up.
    // WM_CREATE still goes on to the default procedure in this phase.
    if (!s.StartupFinished()) {
        if (message == WM_CREATE)
            s.Init3D(hwnd);
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
    WinEventState& st = win_EventState();
    WindowRecord* r = win_GetWindowRecord(hwnd);
    switch (message) {
        case WM_CREATE:
            s.Init3D(hwnd);
            return 0;
        case WM_DESTROY:
            s.Release3D(hwnd);
            return 0;
        case WM_MOVE:
            // Minimized windows and windows already marked closing are left alone. The window is
            // made current before its record hears of the move.
            if (!IsIconic(hwnd) && r && !r->closing) {
                if (!IsCurrent(r))
                    r->Activate(1);
                if (OnScreen(hwnd))
                    r->Moved();
            }
            return 0;
        case WM_SIZE:
            if (!IsIconic(hwnd) && r && !r->closing) {
                r->Activate(1);
                if (OnScreen(hwnd))
                    r->Resized();
            }
            return DefMDIChildProc(hwnd, message, wParam, lParam);
        case WM_PAINT:
            // The mark works once: this paint is validated without drawing, and the next one draws
            // again.
            if (hwnd == st.SkipPaintWindow) {
                win_PaintRecord(hwnd, nullptr, false);
                st.SkipPaintWindow = nullptr;
                return 0;
            }
            if (GetUpdateRect(hwnd, nullptr, false)) {
                s.SetGLWindow(hwnd);
                int mode = s.RenderMode();
                // Has to come before win_PaintRecord, whose BeginPaint takes up the pending update
                // region.
                if (mode != 1 && mode != 12 && r)
                    win_InvalidateRect(r->index, 0, 0, -1, -1);
                bool rendering = app_State() && app_State()->RenderKitBusy;
                // A minimized window, or a paint arriving while RenderKitBusy is set, is validated
                // but not redrawn.
                win_PaintRecord(hwnd, r, !IsIconic(hwnd) && !rendering);
                s.SetGLWindow(nullptr);
            }
            return 0;
        case WM_CLOSE:
            if (!r)
                return DefMDIChildProc(hwnd, message, wParam, lParam);
            // The window is not destroyed here; a request is left in WindowRequest. That request
            // names no window, so this one must be current first. Setting closing makes a second
            // WM_CLOSE do nothing and stops move and size handling.
            if (!r->closing) {
                s.SpaceMouseClose();
                if (!IsCurrent(r))
                    r->Activate(1);
                if (app_State())
                    app_State()->WindowRequest = APP_REQUEST_CLOSE_WINDOW;
                s.LeaveCurrentTool();
                r->closing = 1;
            }
            return 0;
        case WM_MDIACTIVATE:
            // While a close request is pending the current window must not change, or the request
            // would apply to another window. lParam is the window being activated.
            if (!app_State() || app_State()->WindowRequest != APP_REQUEST_CLOSE_WINDOW) {
                win_MakeCurrentWindow(reinterpret_cast<HWND>(lParam));
                s.SetGLWindow(reinterpret_cast<HWND>(lParam));
            }
            return 0;
        case WM_SETCURSOR:
            s.SpaceMouseSetFocusWindow(hwnd);
            s.SpaceMouseFollowWindow(hwnd);
            // The low word of lParam is the hit-test code. Over the client area the last table
            // cursor is put back and 1 ends the processing; elsewhere tracking goes off, so
            // win_ApplyCursor cannot replace the border cursors.
            if (static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))) == HTCLIENT) {
                win_ApplyCursor(-3);
                win_SetCursorTracking(true);
                return 1;
            }
            win_SetCursorTracking(false);
            return DefMDIChildProc(hwnd, message, wParam, lParam);
        case WM_KEYDOWN:
            win_MapKeyDown(wParam, lParam);
            return 0;
        case WM_CHAR:
            Char(wParam);
            return 0;
        case WM_COMMAND:
            if (WinEditBar* bar = win_EditBar()) {
                if ((wParam & 0xFFFF) == WIN_CMD_FIELD_NEXT) {
                    bar->NextField();
                } else if ((wParam & 0xFFFF) == WIN_CMD_FIELD_ACCEPT) {
                    SetFocus(hwnd);
                    bar->Commit(0);
                }
            }
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_USER + 75:
            Scroll(message, wParam);
            return 0;
        case WM_MOUSEMOVE:
            // Taken afresh from the flags on each move, so a state of 0 left by a double click
            // returns to 1 if the button is still held.
            st.ButtonState = win_MoveButtons(wParam);
            if (st.ButtonState == 0 && r)
                s.HoverWindow(r->index);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            ButtonPress(hwnd, r, message);
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            ReleaseCapture();
            st.ButtonState = 0;
            return 0;
        case WM_MOUSEWHEEL:
            // Only the sign of the wheel delta counts: 120 and 240 both send 65, -120 sends 66.
            s.DoMenuCommand(132, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? 65 : 66);
            return 0;
        case WM_DROPFILES:
            win_MakeCurrentWindow(hwnd);
            win_DropFiles(reinterpret_cast<HDROP>(wParam), 3);
            return 0;
        default:
            return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
}
