// The dialog's life, its control and input-set lists, the event dispatch and
// the modal loops (see dialog.h).
#include "modeling/ui/dialog/dialog.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winops.h"
#include "platform/win/wincontrols.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

kelPtrList<kelDialog> gDialogList;

namespace {

// The small caption for modeless dialogs, the system menu for modal ones.
uint32_t WithCaptionFlags(uint32_t flags) {
    if (!(flags & DLG_MODAL))
        return flags | DLG_TOOLWINDOW;
    return flags | DLG_SYSMENU;
}

// Kinds that never take the keyboard focus when a dialog starts: texts,
// group frames, boxes, pictures and the two reserved kinds.
bool TakesFirstFocus(int16_t kind) {
    return kind != KEL_KIND_TEXT && kind != KEL_KIND_GROUP && kind != KEL_KIND_BOX &&
           kind != KEL_KIND_BITMAP && kind != 13 && kind != 14;
}

}  // namespace

// ---- life ----

kelDialog::kelDialog(kelUserObj* parent, int32_t id, const char* title, const kelRect& rect, uint32_t flags,
                     int32_t helpValue, const char* name)
    : kelUserObj(parent, KEL_KIND_DIALOG, id, WithCaptionFlags(flags), nullptr), helpValue_(helpValue) {
    if (name && *name) {
        name_ = name;
        hasName_ = true;
    }
    Create(parent, title, rect);
}

kelDialog::kelDialog(int32_t id, const char* title, const kelRect& rect, uint32_t flags, int32_t helpValue,
                     const char* name)
    : kelDialog(nullptr, id, title, rect, flags, helpValue, name) {}

void kelDialog::Create(kelUserObj* parent, const char* title, const kelRect& rect) {
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    HWND owner = parent ? parent->GetHwnd() : nullptr;
    HWND hwnd = win_CreateDialogWindow(owner, title, r, TestFlags(0xFFFFFFFFu));
    if (!hwnd)
        return;
    if (!win_SetDialogUserObj(hwnd, this)) {
        win_DestroyDialogWindow(hwnd);
        return;
    }
    SetHwnd(hwnd);
    int32_t slot = -1;
    if (gDialogList.Find(nullptr, &slot))
        gDialogList.SetAt(slot, this);
    else
        gDialogList.Add(this);
    finished_ = 0;
}

kelDialog::~kelDialog() {
    for (int32_t i = controls_.GetCount(); i-- > 0;) {
        kelControl* control = controls_.GetAt(i);
        controls_.SetAt(i, nullptr);
        delete control;
    }
    if (HWND hwnd = GetHwnd()) {
        // No event may reach the object while its window goes.
        win_SetDialogUserObj(hwnd, nullptr);
        win_DestroyDialogWindow(hwnd);
        SetHwnd(nullptr);
    }
    int32_t slot = -1;
    if (gDialogList.Find(this, &slot))
        gDialogList.SetAt(slot, nullptr);
    inputSets_.RemoveAll();
    activeSet_ = nullptr;
}

// ---- controls ----

bool kelDialog::AddControl(kelControl* control) {
    return control && controls_.Add(control);
}

kelControl* kelDialog::FindControl(int32_t id) {
    for (int32_t i = controls_.GetCount(); i-- > 0;) {
        kelControl* c = controls_.GetAt(i);
        if (c && c->GetId() == id)
            return c;
    }
    return nullptr;
}

kelControl* kelDialog::FindControlByHwnd(HWND window) {
    if (!window)
        return nullptr;
    for (int32_t i = controls_.GetCount(); i-- > 0;) {
        kelControl* c = controls_.GetAt(i);
        if (c && c->GetHwnd() == window)
            return c;
    }
    return nullptr;
}

kelControl* kelDialog::NextControl(const kelControl* control) {
    const int32_t n = controls_.GetCount();
    if (!control)
        return n > 0 ? controls_.GetAt(0) : nullptr;
    int32_t i = -1;
    if (!controls_.Find(control, &i) || i + 1 >= n)
        return nullptr;
    return controls_.GetAt(i + 1);
}

kelControl* kelDialog::NextControlAfterId(int32_t id) {
    const int32_t n = controls_.GetCount();
    if (id == 0)
        return n > 0 ? controls_.GetAt(0) : nullptr;
    for (int32_t i = 0; i < n; ++i) {
        kelControl* c = controls_.GetAt(i);
        if (c && c->GetId() == id)
            return i + 1 < n ? controls_.GetAt(i + 1) : nullptr;
    }
    return nullptr;
}

int32_t kelDialog::ForEachControl(kelIter& iterator, void* argument) {
    const int32_t n = controls_.GetCount();
    if (iterator.Begin(n, argument)) {
        for (int32_t i = 0; i < n; ++i)
            if (!iterator.Visit(controls_.GetAt(i), argument))
                break;
    }
    return iterator.End(argument);
}

// ---- input sets ----

bool kelDialog::AddInputSet(kelInputSet* inputSet, bool activate) {
    if (!inputSet)
        return false;
    if (activate)
        SetActiveInputSet(inputSet);
    return inputSets_.Add(inputSet);
}

kelInputSet* kelDialog::FindInputSetFor(const void* value) {
    if (!value)
        return nullptr;
    for (int32_t i = inputSets_.GetCount(); i-- > 0;) {
        kelInputSet* s = inputSets_.GetAt(i);
        if (s && s->Contains(value))
            return s;
    }
    return nullptr;
}

kelInputSet* kelDialog::FindInputSetOfControl(int32_t id) {
    return FindInputSetFor(FindControl(id));
}

void kelDialog::SetActiveInputSet(kelInputSet* inputSet) {
    if (activeSet_)
        activeSet_->SetActive(false);
    activeSet_ = inputSet;
    setChanged_ = 1;
    dlg_Services().SetLeaveToolFlag(1);
    if (inputSet)
        inputSet->SetActive(true);
}

kelInputSet* kelDialog::GetActiveInputSet() {
    if (!activeSet_ && inputSets_.GetCount() > 0) {
        activeSet_ = inputSets_.GetAt(0);
        if (activeSet_)
            activeSet_->SetActive(true);
    }
    return activeSet_;
}

void kelDialog::ActivateNextInputSet() {
    const int32_t n = inputSets_.GetCount();
    int32_t start = -1;
    if (!activeSet_ || !inputSets_.Find(activeSet_, &start))
        start = -1;
    kelInputSet* next = nullptr;
    for (int32_t step = 1; step <= n; ++step) {
        kelInputSet* s = inputSets_.GetAt((start + step + n) % n);
        if (s && s->enabled) {
            next = s;
            break;
        }
    }
    SetActiveInputSet(nullptr);
    if (next)
        SetActiveInputSet(next);
}

// ---- dispatch ----

int16_t kelDialog::DispatchEvent(int32_t targetId, kelEvent* event) {
    SendEvent(this, targetId, event);
    return event ? event->result : 0;
}

void kelDialog::SendEvent(kelDialog* handler, int32_t controlId, kelEvent* event) {
    if (!handler || !event)
        return;
    DialogServices& services = dlg_Services();
    win_SetDialogButtonHeld(
        (event->flags & (KEL_FLAG_PRIMARY_DOWN | KEL_FLAG_SECONDARY_DOWN | KEL_FLAG_MIDDLE_DOWN)) != 0);
    kelControl* target = nullptr;
    if (controlId != handler->GetId()) {
        target = dynamic_cast<kelControl*>(event->control);
        if (!target)
            target = handler->FindControl(controlId);
        event->control = target;
    }
    if (target) {
        target->HandleEvent(handler, event);
        if (event->group == KEL_GROUP_RAW && event->code == KEL_RAW_MOUSEMOVE) {
            // The control's tip: its help text when a handler takes the first
            // query, the handler's own text when it takes the second, else the
            // text the control gives for the point.
            kelEventToolTip tip(KEL_TIP_HELPTEXT, target);
            tip.x = event->x;
            tip.y = event->y;
            tip.source = event->source;
            SendEvent(handler, target->GetId(), &tip);
            const char* text = nullptr;
            if (tip.result) {
                text = target->GetHelpText();
            } else {
                tip.code = KEL_TIP_OWNTEXT;
                tip.result = 0;
                SendEvent(handler, target->GetId(), &tip);
                text = tip.result ? tip.GetText() : target->CopyHelpTextAt(event->x, event->y, nullptr, 0);
            }
            services.ShowToolTip(event->source, target->GetHelpValue(), event->x, event->y, text);
        } else if (event->group == KEL_GROUP_RAW &&
                   (event->code == KEL_RAW_MOUSEBTN || event->code == KEL_RAW_KEYDOWN)) {
            services.HideToolTip(true);
        }
    } else if (event->group == KEL_GROUP_DIALOG) {
        services.HideToolTip(false);
        if (event->code == KEL_DLG_INIT) {
            for (int32_t i = 0; i < handler->controls_.GetCount(); ++i) {
                if (kelControl* c = handler->controls_.GetAt(i)) {
                    c->HandleEvent(handler, event);
                    event->result = 0;
                }
            }
        }
    }
    if (event->result)
        return;
    // A subclass that does not take an event gets the base behaviour; the base
    // runs once, also when the subclass handler itself called it. Events the
    // handlers dispatch meanwhile keep their own note of it.
    const bool outer = handler->baseHandled_;
    handler->baseHandled_ = false;
    handler->HandleEvent(controlId, event);
    if (!event->result && !handler->baseHandled_)
        handler->kelDialog::HandleEvent(controlId, event);
    handler->baseHandled_ = outer;
}

// ---- running ----

int16_t kelDialog::DoModal() {
    HWND hwnd = GetHwnd();
    if (!hwnd || open_)
        return 0;
    kelEventDlg init(KEL_DLG_INIT);
    open_ = 1;
    SendEvent(this, GetId(), &init);
    Apply();
    if (!init.focusDone)
        FocusFirstControl();
    Show(finished_ ? 0 : 1);
    // Windows are shown without taking the activation: palettes, and the input
    // dialogs of a running tool, whose values are typed into the drawing window,
    // must not take its keys. A modal dialog of its own is where the next keys
    // go: it takes the activation, so its focused field gets them.
    if (!finished_ && IsModal() && GetActiveInputSet() == nullptr)
        SetActiveWindow(hwnd);

    int16_t result = 1;
    if (finished_) {
        // Ended by an initialise handler: no loop. The dialog is closed, so it
        // is not left open and hidden, where a second DoModal would refuse.
        result = result_;
        Close();
    } else if (IsModal()) {
        if (GetActiveInputSet())
            RunInputSetLoop();
        else
            RunEventLoop();
        result = result_;
        Close();
    } else {
        CheckMenuCommand(true);
    }
    finished_ = 0;
    return result;
}

void kelDialog::RunInputSetLoop() {
    DialogServices& services = dlg_Services();
    HWND hwnd = GetHwnd();
    win_BeginModal(hwnd);
    // The flag raised by making a set active at start is the dialog's own.
    if (services.LeaveToolFlag() && setChanged_)
        services.SetLeaveToolFlag(0);
    kelInputSet* set = GetActiveInputSet();
    while (set && !services.LeaveToolFlag() && !finished_) {
        setChanged_ = 0;
        if (set->RunInput()) {
            if (set->advanceWhenDone)
                ActivateNextInputSet();
            else
                set->SetActive(true);
        }
        // Cleared only when the dialog raised it itself (another set became
        // active, or the dialog ended); a request to leave the tool stays.
        if (services.LeaveToolFlag() && (setChanged_ || finished_))
            services.SetLeaveToolFlag(0);
        set = GetActiveInputSet();
    }
    win_EndModal(hwnd);
}

void kelDialog::RunEventLoop() {
    HWND hwnd = GetHwnd();
    AppSettings::KeyHook control = nullptr;
    AppSettings::KeyHook shift = nullptr;
    AppSettings::KeyHook controlShift = nullptr;
    if (globals) {
        control = globals->GetControlKeyHook();
        shift = globals->GetShiftKeyHook();
        controlShift = globals->GetControlShiftKeyHook();
        globals->SetControlKeyHook(nullptr);
        globals->SetShiftKeyHook(nullptr);
        globals->SetControlShiftKeyHook(nullptr);
    }
    win_BeginModal(hwnd);
    while (!finished_ && IsWindow(hwnd)) {
        int16_t buttons = 0;
        int16_t window = -1;
        win_GetNextEvent(nullptr, nullptr, nullptr, &buttons, &window, WIN_WAIT);
        if (window == -1 || buttons == 0 || !TestFlags(DLG_CLOSE_OUTSIDE))
            continue;
        kelRect r;
        POINT p;
        if (!ScreenRect(&r) || !GetCursorPos(&p))
            continue;
        if (p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom)
            continue;
        kelEventDlg outside(KEL_DLG_CLICK_OUTSIDE);
        outside.source = hwnd;
        SendEvent(this, GetId(), &outside);
        // The click belongs to the dialog: wait until the button is up.
        while (win_PollMouseButton() != 0 &&
               (win_GetMouseButtons() &
                (WIN_MOUSE_PRIMARY_DOWN | WIN_MOUSE_SECONDARY_DOWN | WIN_MOUSE_MIDDLE_DOWN)))
            ;
        dlg_Services().SetLeaveToolFlag(1);
    }
    win_EndModal(hwnd);
    if (globals) {
        globals->SetControlKeyHook(control);
        globals->SetShiftKeyHook(shift);
        globals->SetControlShiftKeyHook(controlShift);
    }
}

void kelDialog::EndDialog(int16_t result) {
    finished_ = 1;
    result_ = result;
    if (inputSets_.GetCount() > 0)
        dlg_Services().SetLeaveToolFlag(1);
    // An end that comes without a message of its own (a close box the window
    // layer reports directly) must still wake a modal loop waiting for input.
    PostMessage(nullptr, WM_NULL, 0, 0);
}

int16_t kelDialog::Close() {
    if (!GetHwnd() || !open_)
        return 0;
    kelEventDlg closing(KEL_DLG_CLOSED);
    open_ = 0;
    Show(0);
    SendEvent(this, GetId(), &closing);
    if (!IsModal())
        CheckMenuCommand(false);
    return 1;
}

void kelDialog::CheckMenuCommand(bool checked) {
    if (menuId_ && menuItem_)
        app_Services().CheckMenuItem(static_cast<int16_t>(menuId_), static_cast<int16_t>(menuItem_), checked);
}

void kelDialog::FocusFirstControl() {
    for (int32_t i = 0; i < controls_.GetCount(); ++i) {
        kelControl* c = controls_.GetAt(i);
        if (!c || !TakesFirstFocus(c->GetKind()))
            continue;
        c->SetFocus(1);
        if (c->GetKind() == KEL_KIND_EDIT)
            SendMessage(c->GetHwnd(), EM_SETSEL, 0, -1);  // the whole text
        return;
    }
}

bool kelDialog::ScreenRect(kelRect* rect) {
    return dlg_WindowScreenRect(GetHwnd(), rect);
}

void kelDialog::Dump() {
    dlg_Services().DumpDialog(this);
}

void kelDialog::Apply() {
    dlg_Services().ApplyMacro(this);
}

// ---- program-wide walks ----

void DLG_ShowAllOpen(bool show) {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (kelDialog* d = gDialogList.GetAt(i); d && d->IsOpen())
            d->Show(show ? 1 : 0);
}
