// The dialog window procedure and its translations (see dlgproc.h). The
// keyboard filter and the dialog manager's keys are in dlgkeys.cpp.
#include "modeling/ui/native/dlgproc.h"

#include <QCursor>
#include <algorithm>
#include <vector>

#include "modeling/ui/native/dlgproc_internal.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/keluserobj.h"
#include "modeling/ui/native/nativectl.h"
#include "modeling/ui/native/ownerdraw.h"
#include "modeling/ui/native/slidermap.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wincontrols.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

// The extra word of a dialog window that keeps its default button's id.
constexpr int kDefaultIdOffset = 0;

// What the procedure remembers of a dialog window between messages: the
// geometry the program asked for last (its own moves and sizes are not the
// user's) and the window rectangle last reported.
struct DialogEntry {
    HWND hwnd = nullptr;
    bool expectSize = false;
    bool expectMove = false;
    int32_t expectedWidth = 0;
    int32_t expectedHeight = 0;
    POINT expectedPos;
    RECT lastWindow{};
    bool haveLast = false;
};

std::vector<DialogEntry> gDialogs;
bool gScrollGuard = false;
bool gButtonHeld = false;
WinCollapseOthersHook gCollapseOthers = nullptr;

DialogEntry* EntryOf(HWND hwnd) {
    for (DialogEntry& e : gDialogs)
        if (e.hwnd == hwnd)
            return &e;
    return nullptr;
}

int16_t Dispatch(kelUserObj* dialog, int32_t target, kelEvent& ev) {
    dialog->DispatchEvent(target, &ev);
    return ev.result;
}

// A mouse message of the dialog's client area as a raw event at the
// message's own point (its client point, on the screen). Where the pointer
// is by the time the message is handled is no answer: a busy program takes
// a press and the moves after it at once, the pointer long gone from the
// place it was pressed.
int16_t SendMouseEvent(kelUserObj* dialog, int16_t code, uint32_t flags, int32_t target, HWND hwnd,
                       LPARAM lParam) {
    kelEvent ev(code, KEL_GROUP_RAW, nullptr);
    ev.flags |= flags;
    ev.source = hwnd;
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (ClientToScreen(hwnd, &p)) {
        ev.x = static_cast<int16_t>(p.x);
        ev.y = static_cast<int16_t>(p.y);
    }
    return Dispatch(dialog, target, ev);
}

void AutoHidePass(kelUserObj* dialog) {
    if (gCollapseOthers)
        gCollapseOthers(dialog);
}

}  // namespace

uint32_t dlg_KeyStateFlags(WPARAM keys) {
    uint32_t f = 0;
    if (keys & MK_LBUTTON)
        f |= KEL_FLAG_PRIMARY_DOWN;
    if (keys & MK_RBUTTON)
        f |= KEL_FLAG_SECONDARY_DOWN;
    if (keys & MK_MBUTTON)
        f |= KEL_FLAG_MIDDLE_DOWN;
    if (keys & MK_SHIFT)
        f |= KEL_FLAG_SHIFT;
    if (keys & MK_CONTROL)
        f |= KEL_FLAG_CONTROL;
    return f;
}

namespace {

kelRect RectOf(const RECT& r) {
    return kelRect(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
                   static_cast<int16_t>(r.bottom));
}

RECT RectOf(const kelRect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The frame around the client area: what the window rectangle adds on each side.
RECT FrameMargins(HWND hwnd) {
    RECT w;
    RECT c;
    POINT origin{0, 0};
    if (!GetWindowRect(hwnd, &w) || !GetClientRect(hwnd, &c) || !ClientToScreen(hwnd, &origin))
        return RECT{};
    return RECT{origin.x - w.left, origin.y - w.top, w.right - (origin.x + c.right),
                w.bottom - (origin.y + c.bottom)};
}

LRESULT Paint(HWND hwnd, kelUserObj* dialog) {
    kelEventDlg ev(KEL_DLG_PAINT);
    ev.source = hwnd;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    {
        dlg_PortSession port(dc);
        Dispatch(dialog, dialog->GetId(), ev);
        port.Restore();
    }
    EndPaint(hwnd, &ps);
    return ev.result;
}

uint32_t ItemStateOf(UINT state) {
    uint32_t s = 0;
    if (state & ODS_SELECTED)
        s |= KEL_ITEM_SELECTED;
    if (state & ODS_GRAYED)
        s |= KEL_ITEM_GRAYED;
    if (!(state & ODS_DISABLED))
        s |= KEL_ITEM_ENABLED;
    if (state & ODS_FOCUS)
        s |= KEL_ITEM_FOCUSED;
    return s;
}

LRESULT DrawItem(kelUserObj* dialog, WPARAM wParam, LPARAM lParam) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (!dis || (dis->CtlType != ODT_BUTTON && dis->CtlType != ODT_LISTBOX))
        return 0;
    auto target = static_cast<int32_t>(wParam);
    int16_t result = 0;
    {
        dlg_PortSession port(dis->hDC);
        if (dis->CtlType == ODT_BUTTON) {
            kelEventPushBtn ev(KEL_BTN_DRAW);
            ev.source = dis->hwndItem;
            ev.itemRect = RectOf(dis->rcItem);
            ev.itemState = ItemStateOf(dis->itemState);
            result = Dispatch(dialog, target, ev);
        } else {
            kelEventList ev(KEL_LIST_DRAW);
            ev.source = dis->hwndItem;
            ev.itemRect = RectOf(dis->rcItem);
            ev.itemState = ItemStateOf(dis->itemState);
            ev.itemIndex = static_cast<int32_t>(dis->itemID);
            ev.itemData = static_cast<int32_t>(dis->itemData);
            result = Dispatch(dialog, target, ev);
        }
        port.Restore();
    }
    // The item's context was made for this drawing only.
    win2d_ForgetDC(dis->hDC);
    return result;
}

LRESULT MeasureItem(kelUserObj* dialog, WPARAM wParam, LPARAM lParam) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (!mis)
        return 0;
    auto target = static_cast<int32_t>(wParam);
    if (mis->CtlType == ODT_BUTTON) {
        kelEventPushBtn ev(KEL_BTN_MEASURE);
        return Dispatch(dialog, target, ev);
    }
    if (mis->CtlType != ODT_LISTBOX)
        return 0;
    kelEventList ev(KEL_LIST_MEASURE);
    ev.itemData = static_cast<int32_t>(mis->itemData);
    ev.itemHeight = static_cast<int32_t>(mis->itemHeight);
    if (Dispatch(dialog, target, ev))
        mis->itemHeight = static_cast<UINT>(ev.itemHeight);
    return ev.result;
}

LRESULT DeleteItem(kelUserObj* dialog, WPARAM wParam, LPARAM lParam) {
    auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
    if (!dis || dis->CtlType != ODT_LISTBOX)
        return 0;
    kelEventList ev(KEL_LIST_DELETE);
    ev.source = dis->hwndItem;
    ev.itemIndex = static_cast<int32_t>(dis->itemID);
    ev.itemData = static_cast<int32_t>(dis->itemData);
    return Dispatch(dialog, static_cast<int32_t>(wParam), ev);
}

LRESULT ListKey(kelUserObj* dialog, WPARAM wParam, LPARAM lParam) {
    auto list = reinterpret_cast<HWND>(lParam);
    kelUserObj* control = dialog->FindControlByHwnd(list);
    if (control) {
        kelEventList ev(KEL_LIST_KEY, control);
        ev.key = static_cast<uint8_t>(wParam & 0xFF);
        ev.itemIndex = static_cast<int16_t>(HIWORD(wParam));
        uint32_t data = 0;
        if (win_ListGetData(list, ev.itemIndex, &data))
            ev.itemData = static_cast<int32_t>(data);
        ev.source = list;
        Dispatch(dialog, control->GetId(), ev);
    }
    return -1;
}

LRESULT Notify(kelUserObj* dialog, WPARAM wParam, LPARAM lParam) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    kelUserObj* control = dialog->FindControl(static_cast<int32_t>(wParam));
    if (!hdr || !control || control->GetKind() != KEL_KIND_TABSET)
        return 0;
    int32_t target = control->GetId();
    switch (hdr->code) {
        case TCN_SELCHANGING: {
            kelEventTabSet ev(KEL_TAB_CHANGING);
            ev.source = hdr->hwndFrom;
            ev.control = control;
            Dispatch(dialog, target, ev);
            return ev.veto;
        }
        case TCN_SELCHANGE: {
            kelEventTabSet ev(KEL_TAB_CHANGED);
            ev.source = hdr->hwndFrom;
            ev.control = control;
            return Dispatch(dialog, target, ev);
        }
        case TCN_KEYDOWN: {
            kelEvent ev(KEL_RAW_KEYDOWN, KEL_GROUP_RAW, control);
            ev.key = static_cast<uint8_t>(reinterpret_cast<NMTCKEYDOWN*>(hdr)->wVKey & 0xFF);
            ev.source = hdr->hwndFrom;
            return Dispatch(dialog, target, ev);
        }
        default:
            return 0;
    }
}

}  // namespace

uint32_t dlg_TransitionOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
            return KEL_FLAG_PRIMARY_DOWN;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONDOWN + 1:
            return KEL_FLAG_PRIMARY_UP;
        case WM_LBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN + 2:
            return KEL_FLAG_PRIMARY_DBL;
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            return KEL_FLAG_SECONDARY_DOWN;
        case WM_RBUTTONUP:
        case WM_NCRBUTTONDOWN + 1:
            return KEL_FLAG_SECONDARY_UP;
        case WM_RBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN + 2:
            return KEL_FLAG_SECONDARY_DBL;
        case WM_MBUTTONDOWN:
        case WM_NCRBUTTONDOWN + 3:
            return KEL_FLAG_MIDDLE_DOWN;
        case WM_MBUTTONUP:
        case WM_NCRBUTTONDOWN + 4:
            return KEL_FLAG_MIDDLE_UP;
        case WM_MBUTTONDBLCLK:
        case WM_NCMBUTTONDBLCLK:
            return KEL_FLAG_MIDDLE_DBL;
        default:
            return 0;
    }
}

namespace {

LRESULT SetCursorMessage(HWND hwnd, kelUserObj* dialog, WPARAM wParam, LPARAM lParam) {
    auto under = reinterpret_cast<HWND>(wParam);
    int id = GetDlgCtrlID(under);
    if (id == 0) {
        if (under != hwnd)
            return 0;
        AutoHidePass(dialog);
        int16_t hit = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
        uint32_t flags = KEL_FLAG_SETCURSOR | (hit != HTCLIENT ? KEL_FLAG_NONCLIENT : 0);
        int16_t r = win_SendRawEvent(dialog, KEL_RAW_MOUSEMOVE, flags, dialog->GetId(), hwnd, nullptr);
        if (!r)
            dlg_SetArrowCursor();
        return r;
    }
    kelUserObj* control = dialog->FindControlByHwnd(under);
    if (!control)
        return 0;
    UINT mouse = HIWORD(static_cast<uintptr_t>(lParam));
    if (mouse == WM_MOUSEMOVE) {
        AutoHidePass(dialog);
        if (!win_SendRawEvent(dialog, KEL_RAW_MOUSEMOVE, KEL_FLAG_SETCURSOR, control->GetId(), under,
                              control))
            dlg_SetArrowCursor();
        return 1;
    }
    if (uint32_t t = dlg_TransitionOf(mouse); t && mouse >= WM_LBUTTONDOWN && mouse <= WM_MBUTTONDBLCLK)
        return win_SendRawEvent(dialog, KEL_RAW_MOUSEBTN, t, control->GetId(), under, control);
    return 0;
}

}  // namespace

LRESULT dlg_Command(HWND hwnd, kelUserObj* dialog, WPARAM wParam, LPARAM lParam) {
    auto source = reinterpret_cast<HWND>(lParam);
    kelUserObj* control = lParam == 0 ? dialog->FindControl(kel_MapCommandId(LOWORD(wParam)))
                                      : dialog->FindControlByHwnd(source);
    if (!control)
        return 0;
    int code = HIWORD(wParam);
    int32_t target = control->GetId();
    auto send = [&](kelEvent& ev) {
        ev.source = source;
        ev.control = control;
        return Dispatch(dialog, target, ev);
    };
    switch (control->GetKind()) {
        case KEL_KIND_TEXT:
        case KEL_KIND_GROUP:
        case KEL_KIND_BOX:
        case KEL_KIND_BITMAP:
            return win_SendRawEvent(dialog, KEL_RAW_MOUSEBTN, 0, target, source, control);
        case KEL_KIND_EDIT:
            if (code == EN_CHANGE) {
                kelEventEdit ev(KEL_EDIT_TEXTCHANGE);
                return send(ev);
            }
            // Delivered once the focus change has completed. The message names the
            // field by its control id, which a journal can play back; while one
            // plays, the recorded message is delivered in its place.
            if ((code == EN_SETFOCUS || code == EN_KILLFOCUS) && !Journal::IsPlaying())
                PostMessage(hwnd, WIN_MSG_EDIT_FOCUS,
                            code == EN_SETFOCUS ? KEL_EDIT_SETFOCUS : KEL_EDIT_KILLFOCUS,
                            static_cast<LPARAM>(target));
            return 0;
        case KEL_KIND_RADIO: {
            kelEventRadioBtn ev(KEL_RADIO_CLICKED);
            return send(ev);
        }
        case KEL_KIND_CHECKBOX: {
            kelEventCheckBtn ev(KEL_CHECK_CLICKED);
            return send(ev);
        }
        case KEL_KIND_PUSHBUTTON: {
            kelEventPushBtn ev(KEL_BTN_PRESSED);
            return send(ev);
        }
        case KEL_KIND_LIST:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                kelEventList ev(code == LBN_SELCHANGE ? KEL_LIST_SELCHANGE : KEL_LIST_DBLCLK, control);
                return send(ev);
            }
            return 0;
        case KEL_KIND_DROPDOWN:
            if (code == CBN_SELCHANGE) {
                kelEventDropDown ev(KEL_LIST_SELCHANGE, control);
                return send(ev);
            }
            return 0;
        default:
            return 0;
    }
}

LRESULT dlg_EditFocus(kelUserObj* dialog, WPARAM wParam, LPARAM lParam) {
    kelUserObj* control = dialog->FindControl(static_cast<int32_t>(lParam));
    if (!control)
        return 0;
    kelEventEdit ev(static_cast<int16_t>(wParam));
    ev.source = control->GetHwnd();
    ev.control = control;
    return Dispatch(dialog, control->GetId(), ev);
}

namespace {

// A scroll request's new position and event code; false for requests that send nothing.
bool ScrollBarStep(HWND bar, kelSliderRange* range, int request, uint16_t thumb, uint16_t* position,
                   int16_t* code) {
    uint16_t line = 0;
    uint16_t page = 0;
    uint16_t current = 0;
    win_SliderGetSteps(bar, &line, &page);
    win_SliderGetPos(bar, &current);
    int32_t next = current;
    switch (request) {
        case SB_LINEUP:
            next = current - line;
            *code = KEL_SLIDER_STEP_LEFTUP;
            break;
        case SB_LINEDOWN:
            next = current + line;
            *code = KEL_SLIDER_STEP_RIGHTDN;
            break;
        case SB_PAGEUP:
            next = current - page;
            *code = KEL_SLIDER_PAGE_LEFTUP;
            break;
        case SB_PAGEDOWN:
            next = current + page;
            *code = KEL_SLIDER_PAGE_RIGHTDN;
            break;
        case SB_THUMBPOSITION:
            *code = KEL_SLIDER_VALCHANGE;
            break;
        case SB_THUMBTRACK:
            *code = KEL_SLIDER_VALDRAG;
            break;
        // These requests carry no position: the current one is reported.
        case SB_TOP:
            *code = KEL_SLIDER_VAL_MAX;
            break;
        case SB_BOTTOM:
            *code = KEL_SLIDER_VAL_MIN;
            break;
        case SB_ENDSCROLL:
            *code = KEL_SLIDER_PAGE_VALDROP;
            break;
        default:
            return false;
    }
    if (request <= SB_PAGEDOWN) {
        // Steps stay inside the 16-bit positions (never below 0, never wrapping).
        auto p = static_cast<uint16_t>(std::clamp(next, 0, 0xFFFF));
        if (range)
            range->ClampPos(&p, nullptr);
        win_SliderSetPos(bar, p);
        *position = p;
    } else if (request == SB_THUMBPOSITION || request == SB_THUMBTRACK) {
        win_SliderSetPos(bar, thumb);
        *position = thumb;
    } else {
        *position = current;
    }
    return true;
}

bool TrackbarStep(HWND bar, int request, uint16_t thumb, uint16_t* position, int16_t* code) {
    static const int16_t kCodes[] = {
        KEL_SLIDER_STEP_LEFTUP,  KEL_SLIDER_STEP_RIGHTDN, KEL_SLIDER_PAGE_LEFTUP,
        KEL_SLIDER_PAGE_RIGHTDN, KEL_SLIDER_VALCHANGE,    KEL_SLIDER_VALDRAG,
        KEL_SLIDER_VAL_MAX,      KEL_SLIDER_VAL_MIN,      KEL_SLIDER_PAGE_VALDROP};
    if (request < 0 || request > 8)
        return false;
    uint16_t current = 0;
    win_SliderGetPos(bar, &current);
    *code = kCodes[request];
    *position = request == SB_THUMBPOSITION || request == SB_THUMBTRACK ? thumb : current;
    return true;
}

LRESULT Scroll(kelUserObj* dialog, WPARAM wParam, LPARAM lParam) {
    auto bar = reinterpret_cast<HWND>(lParam);
    kelUserObj* control = dialog->FindControlByHwnd(bar);
    if (!control || gScrollGuard)
        return 0;
    gScrollGuard = true;
    kelSliderRange* range = control->SliderRange();
    int request = LOWORD(wParam);
    uint16_t thumb = HIWORD(wParam);
    uint16_t position = 0;
    int16_t code = 0;
    bool send = control->TestFlags(KEL_OBJ_MULTIPLE)
                    ? ScrollBarStep(bar, range, request, thumb, &position, &code)
                    : TrackbarStep(bar, request, thumb, &position, &code);
    int16_t result = 0;
    if (send) {
        kelEventSlider ev(code);
        ev.source = bar;
        ev.control = control;
        ev.position = position;
        ev.value = range ? range->PosToValue(position) : static_cast<double>(position);
        result = Dispatch(dialog, control->GetId(), ev);
    }
    gScrollGuard = false;
    return result;
}

LRESULT ParentNotify(HWND hwnd, kelUserObj* dialog, WPARAM wParam, LPARAM lParam) {
    UINT event = LOWORD(wParam);
    uint32_t button = event == WM_LBUTTONDOWN   ? KEL_FLAG_PRIMARY_DOWN
                      : event == WM_RBUTTONDOWN ? KEL_FLAG_SECONDARY_DOWN
                      : event == WM_MBUTTONDOWN ? KEL_FLAG_MIDDLE_DOWN
                                                : 0;
    if (!button)
        return 0;
    kelUserObj* control = dialog->FindControl(HIWORD(wParam));
    if (!control || control->GetKind() != KEL_KIND_LIST)
        return 0;
    HWND list = control->GetHwnd();
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    MapWindowPoints(hwnd, list, &p, 1);
    LRESULT hit = SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
    if (HIWORD(static_cast<uintptr_t>(hit)) != 0)
        return 0;
    RECT r;
    if (!win_GetListItemRect(list, LOWORD(static_cast<uintptr_t>(hit)), &r))
        return 0;
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom)
        return 0;
    return win_SendRawEvent(dialog, KEL_RAW_MOUSEBTN, button, control->GetId(), list, nullptr);
}

}  // namespace

// ---- shared with the owner-drawn window ----

void dlg_SetArrowCursor() {
    qwin_SetCursor(QCursor(Qt::ArrowCursor));
}

dlg_PortSession::dlg_PortSession(HDC dc) : context_(win2d_ContextOf(dc)), kept_(win2d_GetCurrentDC()) {
    if (!context_)
        return;
    win2d_SetCurrentDC(context_);
    pen_ = context_->pen;
    font_ = win2d_DCFont(*context_);
    hasFont_ = context_->hasFont;
    bkColor_ = context_->bkColor;
    context_->pen = Win2dPen{};
    context_->hasFont = false;
}

void dlg_PortSession::Restore() {
    if (!context_)
        return;
    if (win2d_GetCurrentDC() != context_)
        win2d_SetCurrentDC(context_);
    context_->pen = pen_;
    win2d_DCFont(*context_) = font_;
    context_->hasFont = hasFont_;
    context_->bkColor = bkColor_;
}

dlg_PortSession::~dlg_PortSession() {
    win2d_SetCurrentDC(kept_);
}

// ---- sizing and moving ----

LRESULT dlg_Sizing(HWND hwnd, kelUserObj* dialog, WPARAM edge, RECT* proposed) {
    if (!proposed)
        return 0;
    kelEventDlg ev(KEL_DLG_SIZING);
    ev.source = hwnd;
    switch (edge) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
        case 8:
        case 9:
        case 10:
            ev.edges = static_cast<uint32_t>(edge);
            break;
        default:
            ev.edges = 0;
            break;
    }
    RECT m = FrameMargins(hwnd);
    RECT client{proposed->left + m.left, proposed->top + m.top, proposed->right - m.right,
                proposed->bottom - m.bottom};
    ev.sizingRect = RectOf(client);
    if (Dispatch(dialog, dialog->GetId(), ev)) {
        RECT c = RectOf(ev.sizingRect);
        *proposed = RECT{c.left - m.left, c.top - m.top, c.right + m.right, c.bottom + m.bottom};
    }
    return ev.result;
}

LRESULT dlg_Moving(HWND hwnd, kelUserObj* dialog, RECT* proposed) {
    if (!proposed)
        return 0;
    kelEventDlg ev(KEL_DLG_MOVING);
    ev.source = hwnd;
    ev.windowRect = RectOf(*proposed);
    if (Dispatch(dialog, dialog->GetId(), ev))
        *proposed = RectOf(ev.windowRect);
    return ev.result;
}

namespace {

void NoteWindowPos(HWND hwnd, const WINDOWPOS* wp) {
    DialogEntry* e = EntryOf(hwnd);
    if (!e || !wp)
        return;
    RECT m = FrameMargins(hwnd);
    if (!(wp->flags & SWP_NOSIZE)) {
        e->expectSize = true;
        e->expectedWidth = wp->cx - m.left - m.right;
        e->expectedHeight = wp->cy - m.top - m.bottom;
    }
    if (!(wp->flags & SWP_NOMOVE)) {
        e->expectMove = true;
        e->expectedPos = POINT{wp->x, wp->y};
    }
}

// Puts the window where a sizing or moving handler wants it.
void Place(HWND hwnd, const RECT& r) {
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Size(HWND hwnd, kelUserObj* dialog, WPARAM kind, LPARAM lParam) {
    DialogEntry* e = EntryOf(hwnd);
    RECT now;
    bool haveNow = GetWindowRect(hwnd, &now);
    int width = LOWORD(static_cast<uintptr_t>(lParam));
    int height = HIWORD(static_cast<uintptr_t>(lParam));
    bool byProgram = e && e->expectSize && e->expectedWidth == width && e->expectedHeight == height;
    if (e && byProgram)
        e->expectSize = false;
    if (kind != SIZE_RESTORED)
        return 0;
    if (e && !byProgram && haveNow && e->haveLast) {
        // The user sized the window: the sizing event comes first, with the edges that moved.
        const RECT& was = e->lastWindow;
        WPARAM edge = 0;
        if (now.right - now.left != was.right - was.left)
            edge |= now.left != was.left ? 1 : 2;
        if (now.bottom - now.top != was.bottom - was.top)
            edge |= now.top != was.top ? 4 : 8;
        RECT proposed = now;
        e->lastWindow = now;
        if (dlg_Sizing(hwnd, dialog, edge, &proposed) && !SameRect(proposed, now)) {
            Place(hwnd, proposed);  // its own size report follows from there
            return 1;
        }
    }
    if (e && haveNow) {
        e->lastWindow = now;
        e->haveLast = true;
    }
    kelEventDlg ev(KEL_DLG_SIZED);
    ev.source = hwnd;
    ev.width = static_cast<int16_t>(width);
    ev.height = static_cast<int16_t>(height);
    return Dispatch(dialog, dialog->GetId(), ev);
}

LRESULT Moved(HWND hwnd, kelUserObj* dialog) {
    DialogEntry* e = EntryOf(hwnd);
    RECT now;
    if (!GetWindowRect(hwnd, &now))
        return 0;
    bool byProgram = e && e->expectMove && e->expectedPos.x == now.left && e->expectedPos.y == now.top;
    if (e && byProgram)
        e->expectMove = false;
    if (e && !byProgram && e->haveLast) {
        RECT proposed = now;
        e->lastWindow = now;
        if (dlg_Moving(hwnd, dialog, &proposed) && !SameRect(proposed, now)) {
            Place(hwnd, proposed);
            return 1;
        }
    }
    if (e) {
        e->lastWindow = now;
        e->haveLast = true;
    }
    kelEventDlg ev(KEL_DLG_MOVED);
    ev.source = hwnd;
    ev.windowRect = RectOf(now);
    return Dispatch(dialog, dialog->GetId(), ev);
}

LRESULT Translate(HWND hwnd, kelUserObj* dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    int32_t self = dialog->GetId();
    switch (message) {
        case WM_MOVE:
            return Moved(hwnd, dialog);
        case WM_SIZE:
            return Size(hwnd, dialog, wParam, lParam);
        case WM_PAINT:
            return Paint(hwnd, dialog);
        case WM_CLOSE: {
            kelEventDlg ev(KEL_DLG_CLOSE_REQUEST);
            ev.source = hwnd;
            Dispatch(dialog, self, ev);
            return 1;  // the window is never destroyed by the default processing
        }
        case WM_SETCURSOR:
            return SetCursorMessage(hwnd, dialog, wParam, lParam);
        case WM_DRAWITEM:
            return DrawItem(dialog, wParam, lParam);
        case WM_MEASUREITEM:
            return MeasureItem(dialog, wParam, lParam);
        case WM_DELETEITEM:
            return DeleteItem(dialog, wParam, lParam);
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
            return ListKey(dialog, wParam, lParam);
        case WM_NOTIFY:
            return Notify(dialog, wParam, lParam);
        case WM_KEYUP:
            if (wParam == VK_ESCAPE) {
                kelEventDlg ev(KEL_DLG_CLOSE_REQUEST);
                ev.source = hwnd;
                Dispatch(dialog, self, ev);
                return 1;
            }
            return 0;
        case WM_COMMAND:
            return dlg_Command(hwnd, dialog, wParam, lParam);
        case WM_HSCROLL:
        case WM_VSCROLL:
            return Scroll(dialog, wParam, lParam);
        case WM_MOUSEMOVE:
            AutoHidePass(dialog);
            return SendMouseEvent(dialog, KEL_RAW_MOUSEMOVE, dlg_KeyStateFlags(wParam), self, hwnd, lParam)
                       ? 1
                       : 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            return SendMouseEvent(dialog, KEL_RAW_MOUSEBTN,
                                  dlg_TransitionOf(message) | dlg_KeyStateFlags(wParam), self, hwnd, lParam)
                       ? 1
                       : 0;
        case WM_MOUSEWHEEL: {
            HWND client = win_MdiClient();
            if (client && reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) == hwnd)
                win_Services().DoMenuCommand(132, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? 65 : 66);
            return 0;
        }
        case WM_PARENTNOTIFY:
            return ParentNotify(hwnd, dialog, wParam, lParam);
        case WM_SIZING:
            return dlg_Sizing(hwnd, dialog, wParam, reinterpret_cast<RECT*>(lParam));
        case WM_MOVING:
            return dlg_Moving(hwnd, dialog, reinterpret_cast<RECT*>(lParam));
        case WIN_MSG_EDIT_FOCUS:
            return dlg_EditFocus(dialog, wParam, lParam);
        default:
            if (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK)
                return win_SendRawEvent(dialog, KEL_RAW_MOUSEBTN,
                                        dlg_TransitionOf(message) | KEL_FLAG_NONCLIENT, self, hwnd, nullptr)
                           ? 1
                           : 0;
            return 0;
    }
}

// Gives the dialog's default push button BS_DEFPUSHBUTTON and takes it from
// the others; the id itself is kept in the dialog's extra word.
void ShowDefaultButton(HWND dialog, int id) {
    struct Arg {
        HWND dialog;
        int id;
    } arg{dialog, id};
    qwin_ForEachWindow(
        [](HWND h, void* p) {
            auto* a = static_cast<Arg*>(p);
            if (GetParent(h) != a->dialog || qwin_ClassName(h) != "Button")
                return;
            uint32_t type = static_cast<uint32_t>(GetWindowLongPtr(h, GWL_STYLE)) & BS_TYPEMASK;
            if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)
                return;
            SendMessage(h, BM_SETSTYLE, GetDlgCtrlID(h) == a->id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
        },
        &arg);
}

}  // namespace

LRESULT win_DefDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case DM_GETDEFID: {
            auto id = static_cast<int>(GetWindowLongPtr(hwnd, kDefaultIdOffset));
            return id ? MAKELPARAM(id, DC_HASDEFID) : 0;
        }
        case DM_SETDEFID:
            SetWindowLongPtr(hwnd, kDefaultIdOffset, static_cast<intptr_t>(wParam & 0xFFFF));
            ShowDefaultButton(hwnd, static_cast<int>(wParam & 0xFFFF));
            return 1;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT win_DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGING)
        NoteWindowPos(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
    kelUserObj* dialog = win_IsDialogWindow(hwnd) ? win_DialogUserObj(hwnd) : nullptr;
    if (!dialog)
        return win_DefDialogProc(hwnd, message, wParam, lParam);
    LRESULT r = Translate(hwnd, dialog, message, wParam, lParam);
    if (r == 0 && IsWindow(hwnd))
        return win_DefDialogProc(hwnd, message, wParam, lParam);
    return r;
}

void win_RegisterDialogWindow(HWND hwnd) {
    if (!hwnd || EntryOf(hwnd))
        return;
    DialogEntry entry;
    entry.hwnd = hwnd;
    // Where the window is now: the user's first sizing is told from it.
    entry.haveLast = GetWindowRect(hwnd, &entry.lastWindow);
    for (DialogEntry& e : gDialogs) {
        if (!e.hwnd) {
            e = entry;
            return;
        }
    }
    gDialogs.push_back(entry);
}

void win_UnregisterDialogWindow(HWND hwnd) {
    if (DialogEntry* e = EntryOf(hwnd))
        *e = DialogEntry();
}

std::vector<HWND> dlg_DialogWindows() {
    std::vector<HWND> out;
    for (const DialogEntry& e : gDialogs)
        out.push_back(e.hwnd);
    return out;
}

int16_t win_SendRawEvent(kelUserObj* dialog, int16_t code, uint32_t extraFlags, int32_t targetId, HWND source,
                         kelUserObj* control) {
    if (!dialog)
        return 0;
    kelEvent ev(code, KEL_GROUP_RAW, control);
    ev.flags |= extraFlags;
    ev.source = source;
    return Dispatch(dialog, targetId, ev);
}

int16_t win_GetListItemRect(HWND list, int32_t index, RECT* rect) {
    RECT r;
    if (!rect || !IsWindow(list) ||
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(static_cast<uint32_t>(index)),
                    reinterpret_cast<LPARAM>(&r)) == LB_ERR)
        return 0;
    *rect = r;
    return 1;
}

HWND win_CreateObjectWindow(HWND parent, int16_t kind, const char* className, uint32_t exStyle,
                            uint32_t style, int32_t id, const kelRect& rect, const char* text,
                            uint32_t flags) {
    if ((parent && !IsWindow(parent)) || !className)
        return nullptr;
    // A dialog's rectangle is its client area; the window layer adds the frame.
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    if (kind == KEL_KIND_DIALOG)
        AdjustWindowRectEx(&r, style, false, exStyle);
    HWND h = CreateWindowEx(exStyle, className, text ? text : "", style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, parent, id, nullptr);
    if (!h || kind == KEL_KIND_DIALOG)
        return h;
    HFONT font = (flags & KEL_OBJ_FIXED_FONT) ? win_FixedFont() : win_DialogFont();
    SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    if (kind == KEL_KIND_PUSHBUTTON && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && parent)
        SendMessage(parent, DM_SETDEFID, static_cast<WPARAM>(id), 0);
    return h;
}

void win_SetDialogButtonHeld(bool held) {
    gButtonHeld = held;
}

bool win_DialogButtonHeld() {
    return gButtonHeld;
}

void win_SetCollapseOthersHook(WinCollapseOthersHook hook) {
    gCollapseOthers = hook;
}

void win_InstallDialogProcedures() {
    win_RegisterDialogClasses();
    win_SetDialogProcedures(win_DialogWndProc, win_OwnerDrawWndProc);
}
