// The keyboard filter of the event getter and the dialog manager's keys (see
// dlgproc.h).
//
// The filter first offers a key to the dialog that holds the window it went
// to, as a key event; a key nobody takes goes to the dialog manager of each
// open dialog, newest first. The dialog manager handles the keys of a
// dialog: Tab and Shift+Tab move the focus
// among the controls with a tab stop, Return presses the focused push button
// or the default button, Escape the Cancel button. Every other message is
// left to the getter, which translates and dispatches it as usual.
#include <vector>

#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/dlgproc_internal.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/keluserobj.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/wincontrols.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

constexpr uint32_t kWantReturn = 0x1000;  // ES_WANTRETURN

uint32_t StyleOf(HWND h) {
    return static_cast<uint32_t>(GetWindowLongPtr(h, GWL_STYLE));
}

// The controls of a dialog that the Tab key visits, in creation order.
std::vector<HWND> TabStops(HWND dialog) {
    struct Arg {
        HWND dialog;
        std::vector<HWND> stops;
    } arg{dialog, {}};
    qwin_ForEachWindow(
        [](HWND h, void* p) {
            auto* a = static_cast<Arg*>(p);
            if (GetParent(h) == a->dialog && (StyleOf(h) & WS_TABSTOP) && IsWindowVisible(h) &&
                IsWindowEnabled(h))
                a->stops.push_back(h);
        },
        &arg);
    return arg.stops;
}

void MoveFocus(HWND dialog, bool backwards) {
    std::vector<HWND> stops = TabStops(dialog);
    if (stops.empty())
        return;
    HWND focus = GetFocus();
    int n = static_cast<int>(stops.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (stops[static_cast<size_t>(i)] == focus || IsChild(stops[static_cast<size_t>(i)], focus))
            at = i;
    int next = at < 0 ? (backwards ? n - 1 : 0) : (at + (backwards ? n - 1 : 1)) % n;
    HWND to = stops[static_cast<size_t>(next)];
    SetFocus(to);
    // A field reached by the keyboard has its whole text selected.
    if (qwin_ClassName(to) == "Edit")
        SendMessage(to, EM_SETSEL, 0, -1);
}

bool IsPushButton(HWND h) {
    if (qwin_ClassName(h) != "Button")
        return false;
    uint32_t type = StyleOf(h) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

void PressButton(HWND dialog, int id) {
    // A label or frame that happens to carry the id is no button: the
    // command then names no window, so that it reaches the dialog's own OK
    // or Cancel button.
    HWND item = GetDlgItem(dialog, id);
    if (item != nullptr && !IsPushButton(item))
        item = nullptr;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
}

// The dialog manager's part: true when it took the key.
bool DialogManagerKey(HWND dialog, const MSG& msg) {
    if (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd))
        return false;
    if (msg.message != WM_KEYDOWN)
        return false;
    switch (static_cast<int>(msg.wParam)) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) & 0x8000)
                return false;
            MoveFocus(dialog, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
            return true;
        case VK_RETURN: {
            HWND focus = GetFocus();
            // A field that takes Return as a line break keeps it.
            if (focus && qwin_ClassName(focus) == "Edit" && (StyleOf(focus) & kWantReturn))
                return false;
            if (focus && GetParent(focus) == dialog && IsPushButton(focus)) {
                PressButton(dialog, GetDlgCtrlID(focus));
                return true;
            }
            LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
            PressButton(dialog, HIWORD(static_cast<uintptr_t>(def)) == DC_HASDEFID
                                    ? LOWORD(static_cast<uintptr_t>(def))
                                    : IDOK);
            return true;
        }
        case VK_ESCAPE: {
            // A dialog without a Cancel button is asked to close, as its
            // close box would.
            auto isButton = [&](int id) {
                HWND item = GetDlgItem(dialog, id);
                return item != nullptr && IsPushButton(item);
            };
            if (isButton(IDCANCEL) || isButton(kel_MapCommandId(IDCANCEL)))
                PressButton(dialog, IDCANCEL);
            else
                SendMessage(dialog, WM_CLOSE, 0, 0);
            return true;
        }
        default:
            return false;
    }
}

// The dialog a key for the window belongs to, with the target id and control.
kelUserObj* KeyTarget(HWND window, int32_t* target, kelUserObj** control) {
    if (win_IsDialogWindow(window)) {
        kelUserObj* dialog = win_DialogUserObj(window);
        if (dialog)
            *target = dialog->GetId();
        return dialog;
    }
    HWND parent = GetParent(window);
    HWND dialogWindow = nullptr;
    if (win_IsDialogWindow(parent))
        dialogWindow = parent;
    else if (win_IsOwnerDrawWindow(parent) && win_IsDialogWindow(GetParent(parent)))
        dialogWindow = GetParent(parent);
    kelUserObj* dialog = win_DialogUserObj(dialogWindow);
    if (dialog) {
        *target = GetDlgCtrlID(window);
        *control = dialog->FindControlByHwnd(window);
    }
    return dialog;
}

}  // namespace

int16_t win_DialogKeyFilter(MSG* msg) {
    if (!msg)
        return 0;
    int16_t handled = 0;
    uint8_t key = 0;
    if (msg->message == WM_KEYDOWN)
        key = kel_KeyCodeOfVirtualKey(static_cast<int>(msg->wParam & 0xFF));
    else if (msg->message == WM_CHAR)
        key = static_cast<uint8_t>(msg->wParam & 0xFF);
    if (key) {
        int32_t target = 0;
        kelUserObj* control = nullptr;
        if (kelUserObj* dialog = KeyTarget(msg->hwnd, &target, &control)) {
            kelEvent ev(KEL_RAW_KEYDOWN, KEL_GROUP_RAW, control);
            ev.key = key;
            if (msg->message == WM_CHAR)
                ev.flags |= KEL_FLAG_CHARACTER;
            ev.source = msg->hwnd;
            dialog->DispatchEvent(target, &ev);
            handled = ev.result ? 1 : 0;
        }
    }
    if (!handled) {
        std::vector<HWND> dialogs = dlg_DialogWindows();
        for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
            if (*it && IsWindow(*it) && DialogManagerKey(*it, *msg)) {
                handled = 1;
                break;
            }
        }
    }
    return handled;
}
