// The window operation family (see winops.h).
#include "modeling/windows/winops.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "modeling/appstate/appstate.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winfont.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

// Wraps the window system's calls behind 16-bit points, rectangles and result flags. No state is
// kept here: the button state comes from the event layer and font faces from the application
// services. The functions are largely independent, but win_SetWindowRect relies on
// win_ClientToWindowRect for dialogs, and both pointer position readers pass through
// win_GetMousePos, which also writes a journal record while recording.
RECT ToRect(const WinRect& r) {
    return RECT{r.left, r.top, r.right + 1, r.bottom + 1};
}

WinRect FromRect(const RECT& r) {
    WinRect out;
    out.left = static_cast<int16_t>(r.left);
    out.top = static_cast<int16_t>(r.top);
    out.right = static_cast<int16_t>(r.right);
    out.bottom = static_cast<int16_t>(r.bottom);
    return out;
}

bool HasDialogObject(HWND hwnd) {
    void* object = nullptr;
    return win_GetDialogObject(hwnd, &object) && object;
}

}  // namespace

int16_t win_SetRedraw(HWND hwnd, bool on) {
    if (!IsWindow(hwnd))
        return 0;
    SendMessage(hwnd, WM_SETREDRAW, on ? 1 : 0, 0);
    // Drawing done while redraw was off never reached the screen, so the whole window is marked
    // for painting, without erasing its background.
    if (on)
        InvalidateRect(hwnd, nullptr, false);
    return 1;
}

HFONT win_SetControlFont(HWND hwnd, const char* face, int16_t size, int16_t style) {
    if (!IsWindow(hwnd) || win_IsDialogWindow(hwnd) || !face || !size)
        return nullptr;
    LOGFONT lf;
    // A negative height asks for the character height; a positive one would be matched against the
    // cell height, which includes internal leading.
    lf.lfHeight = -size;
    lf.lfWeight = (style & 1) ? FW_BOLD : FW_DONTCARE;
    lf.lfItalic = (style & 2) ? 1 : 0;
    lf.lfUnderline = (style & 4) ? 1 : 0;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    HFONT font = CreateFontIndirect(&lf);
    // The control only borrows the font, so the caller must keep it alive while the control uses
    // it. If creation failed, the control keeps its old font.
    if (font)
        SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    return font;
}

HFONT win_SetControlFontByIndex(HWND hwnd, int16_t index, int16_t size, int16_t style) {
    std::string face = app_Services().font_GetName(index);
    if (index < 0 || face.empty() || face == "UNDEFINED")
        return nullptr;
    return win_SetControlFont(hwnd, face.c_str(), size, style);
}

void win_DeleteFont(HFONT font) {
    if (qwin_IsFont(font))
        DeleteFont(font);
}

int16_t win_GetTextLength(HWND hwnd) {
    // The cast keeps 16 bits, so a text over 32767 characters needs win_GetWholeText, which works
    // with int lengths.
    return IsWindow(hwnd) ? static_cast<int16_t>(GetWindowTextLength(hwnd)) : 0;
}

int16_t win_SetText(HWND hwnd, const char* text) {
    if (!IsWindow(hwnd) || !text)
        return 0;
    return SetWindowText(hwnd, text) ? 1 : 0;
}

int16_t win_SetTextRaw(HWND hwnd, const char* text) {
    return SetWindowText(hwnd, text) ? 1 : 0;
}

int16_t win_GetText(HWND hwnd, char* buffer, int16_t size) {
    if (!IsWindow(hwnd) || !buffer || size <= 0)
        return 0;
    return static_cast<int16_t>(GetWindowText(hwnd, buffer, size));
}

std::string win_GetWholeText(HWND hwnd) {
    if (!IsWindow(hwnd))
        return std::string();
    const int length = GetWindowTextLength(hwnd);
    if (length <= 0)
        return std::string();
    // The extra character is room for the null that GetWindowText writes. The reported length can
    // exceed what is copied, so the final size comes from the read count.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int read = GetWindowText(hwnd, text.data(), length + 1);
    text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return text;
}

int16_t win_SetFocus(HWND hwnd, bool on) {
    if (!IsWindow(hwnd))
        return 0;
    SetFocus(on ? hwnd : nullptr);
    return 1;
}

int16_t win_HasFocus(HWND hwnd) {
    // GetFocus can answer null when no window has the focus, so without the first test a null hwnd
    // would count as focused.
    return hwnd && GetFocus() == hwnd ? 1 : 0;
}

int16_t win_Show(HWND hwnd, bool show) {
    if (!IsWindow(hwnd))
        return 0;
    bool was = ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
    if (!show && win_IsDialogWindow(hwnd))
        if (HWND parent = GetParent(hwnd))
            SetFocus(parent);
    return was ? 1 : 0;
}

int16_t win_IsVisible(HWND hwnd) {
    return IsWindowVisible(hwnd) ? 1 : 0;
}

int16_t win_Enable(HWND hwnd, bool enable) {
    if (!IsWindow(hwnd))
        return 0;
    return EnableWindow(hwnd, enable) ? 1 : 0;
}

int16_t win_MoveTo(HWND hwnd, WinPoint point) {
    return SetWindowPos(hwnd, nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER) ? 1 : 0;
}

int16_t win_Resize(HWND hwnd, int16_t width, int16_t height) {
    return SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER) ? 1 : 0;
}

int16_t win_SetWindowRect(HWND hwnd, const WinRect& rect, bool client) {
    if (!IsWindow(hwnd) || rect.left > rect.right || rect.top > rect.bottom)
        return 0;
    WinRect r = rect;
    // r starts as a copy because the conversion leaves its output untouched when it fails, so a
    // dialog window without a dialog object is placed by the rectangle as given.
    if (client && win_IsDialogWindow(hwnd))
        win_ClientToWindowRect(hwnd, rect, &r);
    // Both edges belong to the rectangle, hence the + 1: left 10 and right 109 make a window 100
    // wide.
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, true);
    return 1;
}

int16_t win_GetWindowRectIn(HWND hwnd, WinRect* rect, bool map) {
    RECT r;
    if (!rect || !GetWindowRect(hwnd, &r))
        return 0;
    if (map) {
        // GetWindowRect gives screen coordinates. Without a parent dialog they stay that way and
        // the result is still 1.
        if (HWND dialog = win_GetParentDialog(hwnd)) {
            POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
            MapWindowPoints(nullptr, dialog, corners, 2);
            r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        }
    }
    *rect = FromRect(r);
    return 1;
}

int16_t win_RedrawRect(HWND hwnd, const WinRect& rect, bool erase) {
    if (!IsWindow(hwnd))
        return 0;
    // The system excludes the right and bottom edges, so ToRect moves them one pixel out: 0 to 9
    // becomes 0 to 10, and pixel 9 is repainted too.
    RECT r = ToRect(rect);
    bool ok = InvalidateRect(hwnd, rect.IsEmpty() ? nullptr : &r, erase);
    UpdateWindow(hwnd);
    return ok ? 1 : 0;
}

int16_t win_Redraw(HWND hwnd, bool erase) {
    if (!IsWindow(hwnd))
        return 0;
    bool ok = InvalidateRect(hwnd, nullptr, erase);
    return ok && UpdateWindow(hwnd) ? 1 : 0;
}

int16_t win_BringToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE) ? 1 : 0;
}

int16_t win_SendToBottom(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE) ? 1 : 0;
}

void win_SetCursorPos(int16_t x, int16_t y) {
    SetCursorPos(x, y);
}

uint32_t win_GetMouseButtons() {
    // GetAsyncKeyState reports the physical buttons, so with swapped buttons the primary one is
    // read from the right button's key.
    bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    int primary = swapped ? VK_RBUTTON : VK_LBUTTON;
    int secondary = swapped ? VK_LBUTTON : VK_RBUTTON;
    uint32_t flags = 0;
    // The 0x8000 bit means down at this moment. Each button sets exactly one of its two flags:
    // with only the left button and Shift held, unswapped, the result is 0x1 | 0x100 | 0x200 |
    // 0x60 = 0x361.
    flags |= (GetAsyncKeyState(primary) & 0x8000) ? WIN_MOUSE_PRIMARY_DOWN : WIN_MOUSE_PRIMARY_UP;
    flags |= (GetAsyncKeyState(secondary) & 0x8000) ? WIN_MOUSE_SECONDARY_DOWN : WIN_MOUSE_SECONDARY_UP;
    flags |= (GetAsyncKeyState(VK_MBUTTON) & 0x8000) ? WIN_MOUSE_MIDDLE_DOWN : WIN_MOUSE_MIDDLE_UP;
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000)
        flags |= WIN_MOUSE_SHIFT;
    if (GetAsyncKeyState(VK_CONTROL) & 0x8000)
        flags |= WIN_MOUSE_CONTROL;
    return flags;
}

int16_t win_GetMousePos(int16_t* x, int16_t* y, int16_t* buttons, int16_t* window) {
    POINT p;
    if (!GetCursorPos(&p))
        return 0;
    if (x)
        *x = static_cast<int16_t>(p.x);
    if (y)
        *y = static_cast<int16_t>(p.y);
    int16_t state = win_EventState().ButtonState;
    if (buttons)
        *buttons = state;
    if (window)
        *window = win_TableIndexOf(WindowFromPoint(p));
    // The record is written whichever outputs the caller asked for, and its point is in screen
    // coordinates.
    if (Journal::IsRecording()) {
        JournalEvent ev;
        ev.x = p.x;
        ev.y = p.y;
        if (state)
            ev.lParam = JOURNAL_MOUSE_HELD;
        Journal::WriteEvent(ev);
    }
    return 1;
}

int16_t win_GetMousePoint(WinPoint* point, int16_t* buttons, int16_t* window) {
    int16_t x = 0, y = 0;
    int16_t ok = win_GetMousePos(&x, &y, buttons, window);
    if (ok && point)
        *point = WinPoint{x, y};
    return ok;
}

int16_t win_MapPoint(WinPoint* point, HWND from, HWND to) {
    if (!point)
        return 0;
    POINT p{point->x, point->y};
    // A null window means the screen and is allowed; a dead one is refused here because
    // MapWindowPoints answers 0 both for failure and for a zero offset.
    if ((from && !IsWindow(from)) || (to && !IsWindow(to)))
        return 0;
    MapWindowPoints(from, to, &p, 1);
    *point = WinPoint{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
    return 1;
}

int16_t win_MapRect(WinRect* rect, HWND from, HWND to) {
    if (!rect || (from && !IsWindow(from)) || (to && !IsWindow(to)))
        return 0;
    POINT c[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    MapWindowPoints(from, to, c, 2);
    *rect = WinRect{static_cast<int16_t>(c[0].x), static_cast<int16_t>(c[0].y), static_cast<int16_t>(c[1].x),
                    static_cast<int16_t>(c[1].y)};
    return 1;
}

void win_WindowNoOp(HWND) {}

int16_t win_CenterWindow(HWND over, HWND hwnd) {
    HWND reference = over ? over : win_FrameWindow();
    RECT ref, own;
    if (!GetWindowRect(reference, &ref) || !GetWindowRect(hwnd, &own))
        return 0;
    int w = own.right - own.left;
    int h = own.bottom - own.top;
    int x = ref.left + ((ref.right - ref.left) - w) / 2;
    int y = ref.top + ((ref.bottom - ref.top) - h) / 2;
    // The lower bound is applied last, so a window larger than the screen starts at 0. For
    // example, a 400 wide window over a reference from 1700 to 1900 gets x = 1600, which a 1920
    // wide screen limits to 1520.
    x = std::max(0, std::min(GetSystemMetrics(SM_CXSCREEN) - w, x));
    y = std::max(0, std::min(GetSystemMetrics(SM_CYSCREEN) - h, y));
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
}

int16_t win_ClientToWindowRect(HWND dialog, const WinRect& client, WinRect* window) {
    if (!HasDialogObject(dialog) || !window)
        return 0;
    // AdjustWindowRectEx only moves each edge outwards by the frame and caption size, so inclusive
    // edges come out inclusive. The false means no menu bar.
    RECT r{client.left, client.top, client.right, client.bottom};
    AdjustWindowRectEx(&r, static_cast<uint32_t>(GetWindowLongPtr(dialog, GWL_STYLE)), false,
                       static_cast<uint32_t>(GetWindowLongPtr(dialog, GWL_EXSTYLE)));
    *window = FromRect(r);
    return 1;
}

int16_t win_WindowToClientRect(HWND dialog, const WinRect& window, WinRect* client) {
    if (!HasDialogObject(dialog) || !client)
        return 0;
    // Adjusting an empty rectangle yields the frame's margins alone, left and top negative.
    // Subtracting them undoes win_ClientToWindowRect: with a left margin of -8, a window left of
    // 100 gives a client left of 108.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<uint32_t>(GetWindowLongPtr(dialog, GWL_STYLE)), false,
                       static_cast<uint32_t>(GetWindowLongPtr(dialog, GWL_EXSTYLE)));
    client->left = static_cast<int16_t>(window.left - frame.left);
    client->top = static_cast<int16_t>(window.top - frame.top);
    client->right = static_cast<int16_t>(window.right - frame.right);
    client->bottom = static_cast<int16_t>(window.bottom - frame.bottom);
    return 1;
}
