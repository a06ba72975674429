// The owner-drawn control window (see ownerdraw.h).
#include "modeling/ui/native/ownerdraw.h"

#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/dlgproc_internal.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/keluserobj.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

// Creates the owner-drawn child window and answers its messages. For each message the window
// procedure finds the parent dialog's object afresh and takes the window's own control id as the
// event's target, so no state is kept here between messages. Paint and character events go
// straight to the object's DispatchEvent, while mouse, wheel and cursor events go through
// win_SendRawEvent, whose result decides the answer to Windows or the choice of cursor. The
// helpers Paint and SetCursorMessage rely on the procedure having ruled out a null dialog.
void Paint(HWND hwnd, kelUserObj* dialog, int32_t target) {
    kelEventOwnerDraw ev(KEL_OWNERDRAW_PAINT);
    ev.source = hwnd;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    ev.erase = ps.fErase ? 1 : 0;
    // The update rectangle ends one past the last pixel, but kelRect includes its right and
    // bottom, hence the - 1: (0, 0, 100, 20) becomes (0, 0, 99, 19). An empty update leaves the
    // area as the event was built.
    if (ps.rcPaint.right > ps.rcPaint.left && ps.rcPaint.bottom > ps.rcPaint.top)
        ev.area =
            kelRect(static_cast<int16_t>(ps.rcPaint.left), static_cast<int16_t>(ps.rcPaint.top),
                    static_cast<int16_t>(ps.rcPaint.right - 1), static_cast<int16_t>(ps.rcPaint.bottom - 1));
    {
        // The inner block ends the port session before EndPaint, after which the device context
        // may no longer be drawn on.
        dlg_PortSession port(dc);
        dialog->DispatchEvent(target, &ev);
        port.Restore();
    }
    EndPaint(hwnd, &ps);
}

// wParam names the window under the pointer, which can be a child of the receiving window, so the
// event carries that window's id and handle. The high word of lParam is the mouse message that
// caused the request; when it is not a move, the cursor stays as it is.
void SetCursorMessage(kelUserObj* dialog, WPARAM wParam, LPARAM lParam) {
    auto under = reinterpret_cast<HWND>(wParam);
    int id = GetDlgCtrlID(under);
    kelUserObj* control = id ? dialog->FindControlByHwnd(under) : nullptr;
    if (!control || HIWORD(static_cast<uintptr_t>(lParam)) != WM_MOUSEMOVE)
        return;
    if (!win_SendRawEvent(dialog, KEL_RAW_MOUSEMOVE, KEL_FLAG_SETCURSOR, id, under, control))
        dlg_SetArrowCursor();
}

}  // namespace

HWND win_CreateOwnerDrawWindow(HWND parent, int32_t id, const kelRect& rect, const char* text,
                               uint32_t flags) {
    // The window's procedure serves nothing without its dialog's object.
    if (!win_IsDialogWindow(parent) || !win_DialogUserObj(parent))
        return nullptr;
    uint32_t style = WS_CHILD | WS_VISIBLE | ((flags & KEL_OBJ_TABSTOP) ? WS_TABSTOP : 0);
    return win_CreateObjectWindow(parent, KEL_KIND_OWNERDRAW, WIN_CLASS_OWNERDRAW, WS_EX_CLIENTEDGE, style,
                                  id, rect, text, flags);
}

int16_t win_GetClientRect16(HWND hwnd, kelRect* rect) {
    RECT r;
    if (!rect || !GetClientRect(hwnd, &r))
        return 0;
    // Right and bottom equal the client width and height here, so Width() answers one too many:
    // 101 for an area 100 pixels wide.
    rect->Set(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
              static_cast<int16_t>(r.bottom));
    return 1;
}

LRESULT win_OwnerDrawWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND dialogWindow = GetParent(hwnd);
    kelUserObj* dialog = win_DialogUserObj(dialogWindow);
    // This comes before the switch, so without an object not even DefWindowProc runs. Win32 gives
    // up creating a window whose WM_NCCREATE is answered 0, so the object must be attached before
    // the window is made.
    if (!dialog)
        return 0;
    int32_t target = GetDlgCtrlID(hwnd);
    switch (message) {
        case WM_CREATE:
        case WM_DESTROY:
            return 0;
        case WM_PAINT:
            Paint(hwnd, dialog, target);
            return 0;
        case WM_SETCURSOR:
            SetCursorMessage(dialog, wParam, lParam);
            // A nonzero answer stops further cursor processing, which would otherwise put the
            // class cursor back.
            return 1;
        case WM_CHAR: {
            kelEvent ev(KEL_RAW_KEYDOWN, KEL_GROUP_RAW);
            // One byte of the character code is kept: 0x0141 arrives as 0x41.
            ev.key = static_cast<uint8_t>(wParam & 0xFF);
            ev.flags |= KEL_FLAG_CHARACTER;
            ev.source = hwnd;
            dialog->DispatchEvent(target, &ev);
            return 0;
        }
        case WM_COMMAND:
            // The translation's result is inverted: 0 becomes 1 and anything else 0, as for the
            // edit focus message below.
            return dlg_Command(dialogWindow, dialog, wParam, lParam) == 0 ? 1 : 0;
        // A true result answers 0 here, the reverse of the button messages below.
        case WM_MOUSEMOVE:
            return win_SendRawEvent(dialog, KEL_RAW_MOUSEMOVE, dlg_KeyStateFlags(wParam), target, hwnd,
                                    nullptr)
                       ? 0
                       : 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK: {
            uint32_t flags = dlg_TransitionOf(message) | dlg_KeyStateFlags(wParam);
            // A press or hold of the primary button takes the keyboard focus first.
            if (flags & KEL_FLAG_PRIMARY_DOWN)
                SetFocus(hwnd);
            return win_SendRawEvent(dialog, KEL_RAW_MOUSEBTN, flags, target, hwnd, nullptr) ? 1 : 0;
        }
        case WM_MOUSEWHEEL:
            // Just the sign of the wheel delta is passed on, so 120 and 240 give the same event.
            // DefWindowProc then runs whatever the event's result, which lets the message travel
            // on to the parent window.
            win_SendRawEvent(dialog, KEL_RAW_WHEEL,
                             GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? KEL_FLAG_WHEEL_AWAY : KEL_FLAG_WHEEL_TOWARD,
                             target, hwnd, nullptr);
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WIN_MSG_EDIT_FOCUS:
            return dlg_EditFocus(dialog, wParam, lParam) == 0 ? 1 : 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

int16_t win2d_BeginControlDraw(HWND) {
    return 1;
}
