// The palette and bar windows' procedure and the tooltip (see winprocs.h).
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <cstring>
#include <string>

#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/winprocs_internal.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winfont.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmdi.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/wintext.h"
#include "platform/win/winwindow.h"

namespace {

// Includes room for an ending zero, so at most 255 bytes of a tip are kept.
constexpr size_t kToolTipTextSize = 256;

// The single tooltip's state, shared by win_ToolTip and the window's paint code. A
// default-constructed value means that no tooltip exists; the font belongs to this state and is
// deleted by operation 3.
struct ToolTip {
    HWND window = nullptr;
    HFONT font = nullptr;
    std::string text;
};

ToolTip& TT() {
    static ToolTip t;
    return t;
}

// Null both without an MDI client and when the client has no active child.
HWND ActiveChild() {
    HWND client = win_MdiClient();
    return client ? reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

// Notes which button is down (1 left, 2 middle, 3 right) and detects double clicks itself from the
// previous press kept in the event state. Time and point come from LastMessage, not from the
// message's own parameters.
void MenuPress(HWND hwnd, WindowRecord* r, UINT message) {
    WinEventState& st = win_EventState();
    st.ButtonState = message == WM_LBUTTONDOWN ? 1 : message == WM_RBUTTONDOWN ? 3 : 2;
    if (r && win_IsDoubleClick(st.MenuPressTime, st.MenuPrevPressPoint)) {
        POINT p = st.LastMessage.pt;
        ScreenToClient(hwnd, &p);
        r->DoubleClick(1, static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
        // After a double click no button counts as held, even though its release is still to come.
        st.ButtonState = 0;
    }
    // Stored only after the test above, which needs the values of the press before this one.
    st.MenuPressTime = st.LastMessage.time;
    st.MenuPrevPressPoint = st.LastMessage.pt;
}

// The colours of a bar's static labels: the highlighted field's label in the
// selection colours, the others as menu text.
LRESULT LabelColours(HWND label) {
    auto* w = qobject_cast<QLabel*>(qwin_Widget(label));
    if (!w)
        return 1;
    WinEditBar* bar = win_EditBar();
    bool highlighted = bar && bar->IsLabelHighlighted(label);
    QPalette pal = w->palette();
    // Only WindowText and Window are overwritten. The roles the colours are read from stay intact,
    // so a label can change between highlighted and plain any number of times.
    pal.setColor(QPalette::WindowText,
                 w->palette().color(highlighted ? QPalette::HighlightedText : QPalette::ButtonText));
    pal.setColor(QPalette::Window, w->palette().color(highlighted ? QPalette::Highlight : QPalette::Button));
    w->setPalette(pal);
    w->setAutoFillBackground(highlighted);
    return 1;
}

void MenuCommand(WindowRecord* r, WPARAM wParam, LPARAM lParam) {
    // The low word is the control's id, the high word its notification: 0x01002904 is id 10500
    // with EN_SETFOCUS. Id 1025 goes to the window's own record; the other ranges go to the edit
    // bar and are dropped when there is none.
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    WinEditBar* bar = win_EditBar();
    if (id == 1025) {
        if (r)
            r->Command();
    } else if (id >= 10000 && id <= 10009 && code == 0) {
        if (bar)
            bar->OnLabelClicked(control);
    } else if (id >= 10500 && id <= 10509 && (code == EN_SETFOCUS || code == EN_UPDATE)) {
        if (bar) {
            if (code == EN_SETFOCUS)
                bar->OnEditFocus(control);
            // Runs for both notifications, so gaining the focus also counts as an edit note, after
            // OnEditFocus has been told.
            bar->NoteEdited(control);
        }
    } else if ((id == 10996 || id == 10997) && code == 0) {
        if (bar)
            bar->Scroll(id == 10996);
    }
}

// Goes by the window class name; a handle whose class cannot be read counts as no palette.
bool IsPalette(HWND hwnd) {
    char name[64];
    return GetClassName(hwnd, name, sizeof name) > 0 && std::strcmp(name, WIN_CLASS_MENU) == 0;
}

// A palette never keeps the activation: it goes back to the window that had
// it. When that is another palette, which would hand it straight back (the
// two would pass it to and fro for ever), or a window that is gone, the
// visible frame takes it instead. An activation that arrives while one is
// being handed back is left alone, so no chain of hand-offs can recurse.
void HandBackActivation(HWND palette, HWND previous) {
    static bool handing = false;
    // A null previous window leaves nothing to hand back to, so the palette stays active.
    if (handing || previous == nullptr)
        return;
    HWND target = previous;
    if (target == palette || !IsWindow(target) || IsPalette(target)) {
        target = win_FrameWindow();
        if (target == nullptr || !IsWindowVisible(target) || IsPalette(target))
            return;
    }
    // SetActiveWindow sends WM_ACTIVATE before it returns, so this function can be entered again
    // from inside the call; the flag makes that inner call return at once.
    handing = true;
    SetActiveWindow(target);
    handing = false;
}

}  // namespace

// Handles the messages of palettes, bars and the status window, telling them apart by the record's
// kind. The record can be null, so each use of it is guarded. Messages not dealt with here go on
// to PaletteWndProc, whose result is returned.
LRESULT win_MenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WinServices& s = win_Services();
    WinEventState& st = win_EventState();
    WindowRecord* r = win_GetWindowRecord(hwnd);
    switch (message) {
        case WM_CREATE:
        case WM_DESTROY:
            return 0;
        case WM_MOVE:
            if (r)
                r->Moved();
            return 0;
        case WM_ACTIVATE:
            // Only activation by other means than a click is handed back; WA_CLICKACTIVE and
            // WA_INACTIVE go on to PaletteWndProc. For WA_ACTIVE, lParam is the window losing the
            // activation.
            if (LOWORD(wParam) == WA_ACTIVE) {
                HandBackActivation(hwnd, reinterpret_cast<HWND>(lParam));
                return 0;
            }
            return s.PaletteWndProc(hwnd, message, wParam, lParam);
        case WM_MOUSEACTIVATE:
            // The click is still delivered to the palette, but does not activate it.
            return MA_NOACTIVATE;
        case WM_PAINT:
            // The skip holds for one WM_PAINT only: the window is painted without its record and
            // the mark is cleared, so the next paint is a normal one.
            if (hwnd == st.SkipPaintWindow) {
                win_PaintRecord(hwnd, nullptr, false);
                st.SkipPaintWindow = nullptr;
            } else if (GetUpdateRect(hwnd, nullptr, false)) {
                win_PaintRecord(hwnd, r, true);
            }
            return 0;
        case WM_CLOSE:
            if (r)
                r->Close();
            return 0;
        case WM_SHOWWINDOW:
            if (!r)
                return 0;
            // These bars hold the mouse capture while shown, so they also get moves outside their
            // area; the WM_MOUSEMOVE case gives the capture up again.
            if (r->kind == WIN_KIND_PALETTE_BAR && r->index > 1) {
                if (wParam) {
                    SetCapture(hwnd);
                    win_SetCursorTracking(true);
                    win_ApplyCursor(0);
                } else {
                    ReleaseCapture();
                }
                return 0;
            }
            return s.PaletteWndProc(hwnd, message, wParam, lParam);
        case WM_SETCURSOR:
            if (static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))) == HTCLIENT) {
                win_ApplyCursor(-3);
                win_SetCursorTracking(true);
                return 1;
            }
            win_SetCursorTracking(false);
            return s.PaletteWndProc(hwnd, message, wParam, lParam);
        case WM_NCMOUSEMOVE:
            if (r)
                s.HoverWindow(r->index);
            s.CloseHoverPopup(1);
            return 0;
        case WM_NCRBUTTONDOWN:
            if (r)
                s.CaptionClick(r->index, st.LastMessage.pt.x, st.LastMessage.pt.y);
            return 0;
        case WM_MOUSEMOVE:
            if (r) {
                s.HoverWindow(r->index);
                RECT c;
                // Under capture x can lie outside the client area. In a bar 24 wide, x = 23 keeps
                // the capture and x = 24 releases it; a negative x, left of the bar, keeps it.
                if (r->kind == WIN_KIND_PALETTE_BAR && GetClientRect(hwnd, &c) &&
                    GET_X_LPARAM(lParam) >= c.right)
                    ReleaseCapture();
            }
            st.ButtonState = win_MoveButtons(wParam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            MenuPress(hwnd, r, message);
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            st.ButtonState = 0;
            return 0;
        case WM_CHAR:
            // The status and edit bar windows take no text themselves: a character goes to the
            // active MDI child, which is made current before the message is posted. With no active
            // child it is dropped.
            if (r && (r->kind == WIN_KIND_STATUS || r->kind == WIN_KIND_EDITBAR)) {
                if (HWND child = ActiveChild()) {
                    win_MakeCurrentWindow(child);
                    PostMessage(child, WM_CHAR, wParam, lParam);
                }
            }
            return 0;
        case WM_CTLCOLORSTATIC:
            return r ? LabelColours(reinterpret_cast<HWND>(lParam)) : 0;
        case WM_COMMAND:
            MenuCommand(r, wParam, lParam);
            return 0;
        default:
            return s.PaletteWndProc(hwnd, message, wParam, lParam);
    }
}

LRESULT win_ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KILLFOCUS:
        case WM_DISPLAYCHANGE:
        case WM_MOUSEMOVE:
            // Moving the mouse over the tip hides it, as do losing the focus and a display change;
            // the window itself is kept for the next showing.
            win_ToolTip(0, 0, 0, nullptr);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            {
                // The inner block makes the port scope and the painter end before EndPaint gives
                // the device context back.
                WinPortScope port(dc);
                auto font = reinterpret_cast<HFONT>(GetWindowLongPtr(hwnd, 0));
                QImage* img = qwin_DCImage(dc);
                if (img && qwin_IsFont(font) && !TT().text.empty()) {
                    QPainter p(img);
                    p.setFont(qwin_FontOf(font));
                    p.setPen(QColor(0, 0, 0));
                    RECT c;
                    GetClientRect(hwnd, &c);
                    QRect box(c.left, c.top - 1, c.right - c.left, c.bottom - c.top);
                    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, qwin_FromCp1252(TT().text));
                }
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Operation 0 hides the tip, 1 shows text near a point, 2 creates the window and 3 destroys it.
// Showing needs an earlier 2. The result is 1 on success and 0 on failure or an unknown operation;
// hiding succeeds even when there is no tip.
int16_t win_ToolTip(int16_t operation, int32_t x, int32_t y, const char* text) {
    ToolTip& t = TT();
    // The tip is owned by the frame and is destroyed along with it, so a stale handle is forgotten
    // here before any operation uses it.
    if (t.window && !IsWindow(t.window))
        t = ToolTip();
    switch (operation) {
        case 0:
            if (t.window && IsWindowVisible(t.window))
                ShowWindow(t.window, SW_HIDE);
            return 1;
        case 1: {
            if (!t.window || !text)
                return 0;
            if (!*text)
                return 0;
            // Reads no further than 255 bytes, so longer text is cut.
            t.text.assign(text, strnlen(text, kToolTipTextSize - 1));
            QFontMetrics fm(qwin_FontOf(t.font));
            QString q = qwin_FromCp1252(t.text);
            // Ten pixels are added to the text's width. The height drops the leading and adds two:
            // a font height of 16 with leading 3 gives 15.
            int width = fm.horizontalAdvance(q) + 10;
            int height = fm.height() - (fm.leading() - 2);
            RECT r = win_Services().PlaceNearPoint(width, height, x, y);
            SetWindowPos(t.window, nullptr, r.left, r.top, width, height,
                         SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
            // A tip already visible at the same place and size would otherwise keep showing its
            // old text.
            InvalidateRect(t.window, nullptr, true);
            return 1;
        }
        case 2: {
            if (t.window)
                return 1;
            win_RegisterWindowClasses();
            t.window = CreateWindowEx(WS_EX_TOPMOST, WIN_CLASS_TOOLTIP, "", WS_POPUP | WS_BORDER, 0, 0, 100,
                                      20, win_FrameWindow(), 0, nullptr);
            if (!t.window)
                return 0;
            LOGFONT lf;
            // Eight points in pixels, the 36 rounding to the nearest: 96 dpi gives -804 / 72 =
            // -11. A negative height asks for the character height rather than the cell height.
            lf.lfHeight = -(8 * qwin_LogPixelsY() + 36) / 72;
            lf.lfPitchAndFamily = 0x20;
            std::strcpy(lf.lfFaceName, "MS Sans Serif");
            t.font = CreateFontIndirect(&lf);
            // With an empty face name the system picks a font by the other fields.
            if (!t.font) {
                lf.lfFaceName[0] = 0;
                t.font = CreateFontIndirect(&lf);
            }
            // Slot 0 of the window is where WM_PAINT looks for the font.
            SetWindowLongPtr(t.window, 0, reinterpret_cast<intptr_t>(t.font));
            return 1;
        }
        case 3:
            // The window goes before the font that its slot 0 refers to; the reset then lets
            // operation 2 create both anew.
            if (t.window)
                DestroyWindow(t.window);
            DeleteFont(t.font);
            t = ToolTip();
            return 1;
        default:
            return 0;
    }
}

HWND win_ToolTipWindow() {
    // Checks the handle afresh, since the window may have been destroyed after the last
    // win_ToolTip call.
    return IsWindow(TT().window) ? TT().window : nullptr;
}
