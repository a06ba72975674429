// The base dialog handler and the sizing of sizable dialogs (see dialog.h).
#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/windows/winops.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winmessages.h"

namespace {

// Holds one extent of a sizing rectangle between a minimum and a maximum
// (0: no limit; compared as unsigned 16-bit), moving the edge the user drags.
// When both edges' flags are set, the preferred one moves: the right edge of
// a width (flag 2 before flag 1), the top edge of a height (4 before 8).
void Limit(int16_t* start, int16_t* end, uint32_t edges, uint32_t startFlag, uint32_t endFlag, bool preferEnd,
           uint16_t minimum, uint16_t maximum) {
    auto apply = [&](uint16_t limit) {
        bool moveEnd = preferEnd ? (edges & endFlag) != 0 : !(edges & startFlag) && (edges & endFlag);
        bool moveStart = !moveEnd && (edges & startFlag);
        if (moveEnd)
            *end = static_cast<int16_t>(*start + limit - 1);
        else if (moveStart)
            *start = static_cast<int16_t>(*end - limit + 1);
    };
    uint16_t extent = static_cast<uint16_t>(*end - *start + 1);
    if (minimum && extent < minimum)
        apply(minimum);
    else if (maximum && extent > maximum)
        apply(maximum);
}

// Gives the current drawing window the activation back (Control+E typed in a
// dialog).
void ActivateCurrentDrawingWindow() {
    if (!globals || globals->CurDrawWindow == -1)
        return;
    WindowRecord* record = win_GetWindowRecord(win_TableWindow(globals->CurDrawWindow));
    if (!record) {
        LOGGER_Error("Cannot get current window", "ui\\dialogc", 1447);
        return;
    }
    record->Activate(1);
}

}  // namespace

void kelDialog::HandleEvent(int32_t, kelEvent* event) {
    baseHandled_ = true;
    if (!event)
        return;
    DialogServices& services = dlg_Services();
    switch (event->group) {
        case KEL_GROUP_DIALOG: {
            auto* e = static_cast<kelEventDlg*>(event);
            switch (e->code) {
                case KEL_DLG_CLOSE_REQUEST:
                case KEL_DLG_CLICK_OUTSIDE:
                    if (IsModal())
                        EndDialog(0);
                    else
                        Close();
                    e->result = 1;
                    break;
                case KEL_DLG_SIZING:
                    Limit(&e->sizingRect.left, &e->sizingRect.right, e->edges, 1, 2, true, minWidth_,
                          maxWidth_);
                    Limit(&e->sizingRect.top, &e->sizingRect.bottom, e->edges, 4, 8, false, minHeight_,
                          maxHeight_);
                    e->result = 1;
                    break;
                case KEL_DLG_MOVING:
                    if (dlg_SnapToWorkArea(dlg_WorkArea(), &e->windowRect))
                        e->result = 1;
                    break;
                case KEL_DLG_MOVED:
                    e->result = 1;
                    break;
                default:
                    break;
            }
            return;
        }
        case KEL_GROUP_PUSHBTN:
            if (event->code == KEL_BTN_PRESSED && event->control &&
                event->control->GetId() == KEL_ID_CANCEL) {
                EndDialog(0);
                event->result = 1;
            }
            return;
        case KEL_GROUP_RAW:
            break;
        default:
            return;
    }

    kelControl* target = dynamic_cast<kelControl*>(event->control);
    if (!target)
        target = FindControlByHwnd(event->source);
    if (event->code == KEL_RAW_MOUSEMOVE) {
        Expand();
        services.CollapseDrawingWindows();
        if (event->flags & KEL_FLAG_NONCLIENT)
            services.HideToolTip(false);
        return;
    }
    if (target) {
        if (event->code == KEL_RAW_MOUSEBTN && (event->flags & KEL_FLAG_PRIMARY_DOWN)) {
            kelInputSet* set = FindInputSetOfControl(target->GetId());
            if (set && set->enabled) {
                SetActiveInputSet(set);
                set->Click(target->GetId());
                return;
            }
            // A click on a label puts the caret into the field it labels.
            kelControl* next = NextControl(target);
            if (target->GetKind() == KEL_KIND_TEXT && next && next->GetKind() == KEL_KIND_EDIT) {
                next->SetFocus(1);
                SendMessage(next->GetHwnd(), EM_SETSEL, 0, -1);
            }
        } else if (event->code == KEL_RAW_KEYDOWN && event->key == 5 && (event->flags & KEL_FLAG_CHARACTER)) {
            // Control+E typed (the character 5), never the Escape key, whose
            // key code is also 5.
            ActivateCurrentDrawingWindow();
        }
        return;
    }
    if (!event->source || !win_IsDialogWindow(event->source))
        return;
    if (!(event->flags & KEL_FLAG_SECONDARY_DOWN))
        return;
    if (event->flags & KEL_FLAG_NONCLIENT) {
        if (!IsModal() && allowCollapse_) {
            TrackCollapseMenu(event->x, event->y);
            event->result = 1;
        }
    } else if (services.DialogDumpIsOn()) {
        services.ShowDumpMenu(this, event->x, event->y);
        event->result = 1;
    }
}

int16_t kelDialog::SetSize(const kelSize& size) {
    if (!TestFlags(DLG_SIZABLE))
        return kelUserObj::SetSize(size);
    kelRect window;
    if (size.width <= 0 || size.height <= 0 || !ScreenRect(&window))
        return 0;
    window.right = static_cast<int16_t>(window.left + size.width - 1);
    window.bottom = static_cast<int16_t>(window.top + size.height - 1);
    // Handlers see and may change the client rectangle on the screen.
    kelEventDlg sizing(KEL_DLG_SIZING);
    sizing.edges = 2 | 8;
    sizing.source = GetHwnd();
    if (!win_WindowToClientRect(GetHwnd(), window, &sizing.sizingRect))
        sizing.sizingRect = window;
    SendEvent(this, GetId(), &sizing);

    kelEventDlg sized(KEL_DLG_SIZED);
    sized.source = GetHwnd();
    sized.height = static_cast<int16_t>(sizing.sizingRect.Height());
    sized.width = static_cast<int16_t>(sizing.sizingRect.Width());
    kelRect result = sizing.sizingRect;
    win_ClientToWindowRect(GetHwnd(), sizing.sizingRect, &result);
    int16_t ok = kelUserObj::SetSize(
        kelSize{static_cast<int16_t>(result.Width()), static_cast<int16_t>(result.Height())});
    if (ok)
        SendEvent(this, GetId(), &sized);
    return ok;
}
