// Conversions between messages and journal records, the press probe, the
// input flush and the dialogs' journal numbers (see winmsgrec.h).
#include "modeling/windows/winmsgrec.h"

#include <cstdint>
#include <map>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

struct DialogNumbers {
    uint64_t session = ~uint64_t(0);
    std::map<HWND, int32_t> byWindow;
    std::map<int32_t, HWND> byNumber;
    int32_t next = 1;
    // The control that took a played press keeps the pointer until the release.
    HWND playedCapture = nullptr;
};

DialogNumbers& N() {
    static DialogNumbers n;
    return n;
}

void StartSessionIfNew() {
    DialogNumbers& n = N();
    if (n.session == Journal::SessionCount())
        return;
    n = DialogNumbers();
    n.session = Journal::SessionCount();
}

// Numbers every live dialog window not numbered yet, oldest first.
void NumberNewDialogs() {
    StartSessionIfNew();
    std::vector<HWND> dialogs;
    qwin_ForEachWindow(
        [](HWND h, void* arg) {
            if (win_IsDialogWindow(h))
                static_cast<std::vector<HWND>*>(arg)->push_back(h);
        },
        &dialogs);
    DialogNumbers& n = N();
    for (HWND h : dialogs) {
        if (n.byWindow.count(h))
            continue;
        n.byWindow[h] = n.next;
        n.byNumber[n.next] = h;
        ++n.next;
    }
}

bool IsMouseMessage(UINT m) {
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}

bool IsKeyMessage(UINT m) {
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

bool IsButtonDownMessage(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
           m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}

bool IsButtonUpMessage(UINT m) {
    return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP;
}

// The nearest ancestor of a child window that has a window record: the table
// window a control sits in. Null for a window that is no child of one.
HWND RecordedAncestor(HWND hwnd) {
    HWND h = hwnd;
    while (h && (GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD)) {
        h = GetParent(h);
        if (h && win_GetWindowRecord(h))
            return h;
    }
    return nullptr;
}

// The record of a message for a window inside a container (a dialog, or the
// table window of a control): the message's fields, with its point, and a
// pointer message's client point, in the container's client coordinates.
void FillRelative(JournalEvent* out, const MSG& msg, HWND container) {
    out->message = static_cast<int32_t>(msg.message);
    out->time = static_cast<int32_t>(msg.time);
    out->wParam = static_cast<int32_t>(msg.wParam);
    out->lParam = static_cast<int32_t>(msg.lParam);
    out->x = msg.pt.x;
    out->y = msg.pt.y;
    if (container == msg.hwnd)
        return;
    POINT p = msg.pt;
    MapWindowPoints(msg.hwnd, container, &p, 1);
    out->x = p.x;
    out->y = p.y;
    if (IsMouseMessage(msg.message) && msg.message != WM_MOUSEWHEEL) {
        POINT lp{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        MapWindowPoints(msg.hwnd, container, &lp, 1);
        out->lParam = static_cast<int32_t>(MAKELPARAM(lp.x, lp.y));
    }
}

// Keyboard and pointer input for a control inside a table window (an edit
// bar's box, label or button): recorded for the table window and the
// control's id, so that what the user typed or clicked there plays back into
// the same control. Other messages of controls stay unrecorded.
void ControlToEvent(JournalEvent* out, const MSG& msg) {
    if (!IsMouseMessage(msg.message) && !IsKeyMessage(msg.message))
        return;
    HWND host = RecordedAncestor(msg.hwnd);
    WindowRecord* record = host ? win_GetWindowRecord(host) : nullptr;
    if (!record || record->index < 0 || win_TableWindow(record->index) != host)
        return;
    const int32_t window = journal_ControlWindow(record->index, GetDlgCtrlID(msg.hwnd));
    if (window == 0)
        return;
    out->window = window;
    FillRelative(out, msg, host);
    if (msg.message == WM_CHAR)
        out->key = static_cast<uint8_t>(msg.wParam & 0xFF);
}

struct ControlSearch {
    HWND host = nullptr;
    int32_t id = 0;
    std::vector<HWND> found;
};

void CollectControls(HWND h, void* arg) {
    auto* search = static_cast<ControlSearch*>(arg);
    if (GetDlgCtrlID(h) == search->id && IsChild(search->host, h) && RecordedAncestor(h) == search->host)
        search->found.push_back(h);
}

// The control of a table window that played input is for: the one with the
// recorded id (of several with that id, the one under the point, else the
// first visible one). A control recorded without a usable id is the one under
// the point, keys going to the focus when that is inside the window. Null
// when the window holds no such control: the record is skipped.
HWND FindControl(HWND host, int32_t slot, UINT message, POINT hostPoint) {
    HWND under = qwin_ChildFromPoint(host, hostPoint);
    if (slot == JOURNAL_CONTROL_BY_POINT) {
        if (IsKeyMessage(message)) {
            HWND f = GetFocus();
            if (f && IsChild(host, f) && RecordedAncestor(f) == host)
                return f;
        }
        return under && under != host && RecordedAncestor(under) == host ? under : nullptr;
    }
    ControlSearch search;
    search.host = host;
    search.id = slot;
    qwin_ForEachWindow(CollectControls, &search);
    if (search.found.size() <= 1)
        return search.found.empty() ? nullptr : search.found.front();
    for (HWND c : search.found)
        if (under && (c == under || IsChild(c, under)))
            return c;
    for (HWND c : search.found)
        if (IsWindowVisible(c))
            return c;
    return search.found.front();
}

// The window inside a dialog that played input is for: pointer input goes to
// the control under the point (or the one that took the press, until the
// release), keys to the focus when it is in the dialog.
HWND RouteInDialog(HWND dialog, UINT message, POINT dialogPoint) {
    DialogNumbers& n = N();
    if (IsMouseMessage(message) && message != WM_MOUSEWHEEL) {
        HWND target = nullptr;
        if (n.playedCapture && (n.playedCapture == dialog || IsChild(dialog, n.playedCapture)))
            target = n.playedCapture;
        if (HWND cap = GetCapture(); !target && cap && (cap == dialog || IsChild(dialog, cap)))
            target = cap;
        if (!target)
            target = qwin_ChildFromPoint(dialog, dialogPoint);
        if (!target)
            target = dialog;
        if (IsButtonDownMessage(message))
            n.playedCapture = target;
        else if (IsButtonUpMessage(message))
            n.playedCapture = nullptr;
        return target;
    }
    if (IsKeyMessage(message)) {
        HWND f = GetFocus();
        if (f && (f == dialog || IsChild(dialog, f)))
            return f;
    }
    return dialog;
}

}  // namespace

HWND win_EnclosingDialog(HWND hwnd) {
    for (HWND h = hwnd; h; h = GetParent(h)) {
        if (win_IsDialogWindow(h))
            return h;
        if (!(GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

int32_t win_DialogJournalNumber(HWND dialog) {
    if (!win_IsDialogWindow(dialog))
        return 0;
    NumberNewDialogs();
    auto it = N().byWindow.find(dialog);
    return it == N().byWindow.end() ? 0 : it->second;
}

HWND win_DialogByJournalNumber(int32_t number) {
    NumberNewDialogs();
    auto it = N().byNumber.find(number);
    if (it == N().byNumber.end() || !IsWindow(it->second))
        return nullptr;
    return it->second;
}

void win_MessageToEvent(JournalEvent* out, const MSG& msg) {
    if (!out)
        return;
    *out = JournalEvent{};
    if (!msg.hwnd)
        return;
    if (WindowRecord* record = win_GetWindowRecord(msg.hwnd)) {
        out->window = record->index;
        out->message = static_cast<int32_t>(msg.message);
        out->time = static_cast<int32_t>(msg.time);
        out->wParam = static_cast<int32_t>(msg.wParam);
        out->lParam = static_cast<int32_t>(msg.lParam);
        out->x = msg.pt.x;
        out->y = msg.pt.y;
        if (msg.message == WM_PAINT) {
            out->lParam = JOURNAL_REPAINT;
            out->message = 0;
            out->wParam = 0;
            out->x = 0;
            out->y = 0;
        } else if (msg.message == WM_CHAR) {
            out->key = static_cast<uint8_t>(msg.wParam & 0xFF);
        }
        return;
    }
    HWND dialog = win_EnclosingDialog(msg.hwnd);
    if (!dialog) {
        ControlToEvent(out, msg);
        return;
    }
    out->window = -win_DialogJournalNumber(dialog);
    FillRelative(out, msg, dialog);
}

bool win_EventToMessage(MSG* out, const JournalEvent& event) {
    if (!out)
        return false;
    *out = MSG{};
    HWND h = nullptr;
    int16_t hostIndex = -1;
    int32_t controlSlot = 0;
    const bool forControl = journal_SplitControlWindow(event.window, &hostIndex, &controlSlot);
    if (event.window < 0) {
        // The lowest window field has no positive counterpart: no dialog has it.
        if (event.window != INT32_MIN)
            h = win_DialogByJournalNumber(-event.window);
    } else if (event.window < WIN_TABLE_SIZE) {
        h = win_TableWindow(static_cast<int16_t>(event.window));
    } else if (forControl && hostIndex < WIN_TABLE_SIZE) {
        h = win_TableWindow(hostIndex);
    }
    if (!h)
        return false;
    out->hwnd = h;
    out->message = static_cast<UINT>(event.message);
    out->wParam = static_cast<WPARAM>(static_cast<uint32_t>(event.wParam));
    out->lParam = static_cast<LPARAM>(event.lParam);
    out->time = event.time;
    POINT client{event.x, event.y};
    HWND target = h;
    if (event.window < 0)
        target = RouteInDialog(h, out->message, client);
    else if (forControl)
        target = FindControl(h, controlSlot, out->message, client);
    if (!target)
        return false;
    if (target != h) {
        MapWindowPoints(h, target, &client, 1);
        if (IsMouseMessage(out->message) && out->message != WM_MOUSEWHEEL) {
            POINT lp{GET_X_LPARAM(out->lParam), GET_Y_LPARAM(out->lParam)};
            MapWindowPoints(h, target, &lp, 1);
            out->lParam = MAKELPARAM(lp.x, lp.y);
        }
        out->hwnd = target;
    }
    POINT screen = client;
    ClientToScreen(out->hwnd, &screen);
    out->pt = screen;
    if (event.time != 0)
        SetCursorPos(screen.x, screen.y);
    return true;
}

int16_t win_LastMessageWasPress() {
    UINT m = win_EventState().LastMessage.message;
    return (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN) ? 1 : 0;
}

int16_t win_LastMessageWasMove() {
    return win_EventState().LastMessage.message == WM_MOUSEMOVE ? 1 : 0;
}

void win_FlushInput() {
    const UINT kinds =
        QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
    while (GetQueueStatus(kinds) != 0)
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
}
