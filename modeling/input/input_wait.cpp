// The event wait, keys, navigation and posted requests (see input_wait.h).
#include "modeling/input/input_wait.h"

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_services.h"
#include "modeling/input/input_context_menu.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winconst.h"

namespace {

// The posted request: 0 none, 1 pick, 2 point; negated while it is served.
int32_t gRequestKind = 0;
// Posting and serving change the callback together with the kind, but input_ClearPostedRequest
// zeroes the kind alone. A pointer left here therefore does not mean a request is waiting: test
// the kind too.
InputFeedbackProc gRequestCallback = nullptr;
int32_t gRequestValue = 0;
// Set while input_Navigate runs.
int16_t gNavigationBusy = 0;
// Set by tracking around its wait when the record ends on secondary clicks.
int16_t gTrackingEndsOnSecondary = 0;

// Gives -1, the index of no window, while there is no application state.
int16_t CurrentWindow() {
    return globals ? globals->CurDrawWindow : -1;
}

constexpr int16_t kMenuWorkPlane = 133;
constexpr int16_t kItemPlaneDisplay = 18;

// The work plane's display flag on, with its menu check.
void ShowPlaneAxes() {
    // A plane already displayed is left alone, so the menu check is touched only when the flag
    // really changes.
    if (ActivePlane == nullptr || ActivePlane->GetFlag() != 0)
        return;
    ActivePlane->SetFlag(1);
    shell_Services().MenuCheck(kMenuWorkPlane, kItemPlaneDisplay, ActivePlane->GetFlag() != 0);
}

// The tolerance is absolute and meant for components of a unit normal: 0.9999995 counts as 1,
// 0.99999 does not.
bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-6;
}

// The sign matters: (0, 0, -1) does not match (0, 0, 1). A caller that accepts both directions of
// an axis has to test both.
bool NormalIs(const Pt3D& n, double x, double y, double z) {
    return Near(n.x, x) && Near(n.y, y) && Near(n.z, z);
}

// The view redraw after a navigation gesture changed the view: only when the
// moving display mode differs from the static one.
void RedrawAfterGesture(bool changed, bool activate) {
    if (!changed || gCurView == nullptr || !input_Services().RenderDynamicDiffers())
        return;
    // Only the space-bar pan asks for this. It reads its events through input_GetEvent, which
    // activates the window of each event, so the drawing window has to be activated again before
    // it is redrawn.
    if (activate)
        input_Services().ActivateWindow(CurrentWindow());
    view_Host().Redraw(*gCurView, 1);
}

// Runs its own event loop for as long as the space bar is held. A space bar assigned to a shortcut
// is not a pan key and is left to the caller.
bool SpacePan(uint8_t key) {
    InputServices& s = input_Services();
    if (key != INPUT_KEY_SPACE || s.SpaceIsShortcut())
        return false;
    bool panned = false;
    // The key state is asked for directly on each turn, since the release need not arrive as an
    // event. A tool that is being left also ends the loop, even with the key still down.
    while (win_IsKeyDown(VK_SPACE) && !gLeaveTool) {
        input_SetCursorMode(INPUT_CURSOR_APPLY, INPUT_CURSOR_PAN, -1);
        int16_t h = 0, v = 0, button = 0, window = -1;
        uint8_t k = INPUT_KEY_NONE;
        // This is a nested call of the wait. The navigation-busy word makes its input_Navigate
        // return at once, so the button comes back here instead of starting a second gesture.
        input_GetEvent(&h, &v, &k, &button, INPUT_WAIT_PASS, &window);
        if (button == 1 && s.DynamicViewChange(10, button, h, v, window, k))
            panned = true;
    }
    input_SetCursorMode(INPUT_CURSOR_TOOL_AGAIN, 0, -1);
    RedrawAfterGesture(panned, true);
    // The space counts as handled even if nothing was panned, so input_GetEvent blanks the key and
    // the tool does not see it.
    return true;
}

// The zoom signal decides whether a secondary press is a zoom. Without it the press stays
// available to the other gestures and to the popup.
bool RightZoom(int16_t button) {
    if (button != 3 || input_Signal(INPUT_SIGNAL_ZOOM) == 0)
        return false;
    const bool changed = input_Services().ZoomGesture();
    win_PollMouseButton();
    RedrawAfterGesture(changed, false);
    return true;
}

// The middle button drags the view at any time, the secondary button only while the rotate signal
// is set.
bool DragView(uint8_t key, int16_t button, int16_t h, int16_t v, int16_t window) {
    if (!(button == 2 || (button == 3 && input_Signal(INPUT_SIGNAL_ROTATE) != 0)))
        return false;
    const bool changed = input_Services().DynamicViewChange(5, button, h, v, window, key);
    win_PollMouseButton();
    RedrawAfterGesture(changed, false);
    return true;
}

bool RightViewChange(int16_t button) {
    if (button != 3 || !globals || globals->RightViewChange == 0)
        return false;
    InputServices& s = input_Services();
    // The edit bar is in mode 0 only while the view change runs; a new exit between here and the
    // call with 1 would leave it there.
    s.EditBarSetMode(0);
    const bool changed = s.ViewChangeAboutPoint();
    win_PollMouseButton();
    s.EditBarSetMode(1);
    RedrawAfterGesture(changed, false);
    return true;
}

void ArrowRotate(uint8_t key) {
    InputServices& s = input_Services();
    // A null view means that no view change can begin, and the key then has no effect.
    ViewClass* view = s.BeginViewChange();
    if (view == nullptr)
        return;
    Pt3D centre, min, max;
    // The pivot is the centre of the model's box. The two corners are filled in by the same call
    // but not used here.
    entlist_GetModelBox(MODELBOX_WORLD, &centre, &min, &max);
    switch (key) {
        case INPUT_KEY_LEFT:
            view->RotateAboutViewAxis(2, centre, 5.0);
            break;
        case INPUT_KEY_RIGHT:
            view->RotateAboutViewAxis(2, centre, -5.0);
            break;
        case INPUT_KEY_UP:
            view->RotateAboutViewAxis(1, centre, 5.0);
            break;
        // Only the four arrow keys arrive here from input_HandleKey, so the default case is the
        // down arrow. Opposite keys turn by the same amount with opposite signs.
        default:
            view->RotateAboutViewAxis(1, centre, -5.0);
            break;
    }
    // The rotated view can be another object than the window's own view; it is then made current
    // before the document state is stored, so that state is taken after the change.
    if (view != gWindowView)
        view_SetCurrent(view);
    view_Host().StoreDocumentState();
    view_Host().UpdateTitle(CurrentWindow());
}

void ArrowScroll(uint8_t key) {
    if (gCurView == nullptr)
        return;
    switch (key) {
        case INPUT_KEY_LEFT:
            gCurView->Scroll(0, 202.0);
            break;
        case INPUT_KEY_RIGHT:
            gCurView->Scroll(0, -202.0);
            break;
        case INPUT_KEY_UP:
            gCurView->Scroll(1, 202.0);
            break;
        default:
            gCurView->Scroll(1, -202.0);
            break;
    }
}

// The wait after a primary press in another window: it lasts while the
// button stays down and the pointer is outside the current drawing window.
// It waits in the getter for each message rather than polling it.
//
// Whether the button is still down is read from the event state, not from
// the press: the window's handler may have read the release itself (a
// flyout tracked to its close or torn off, a caption button), and waiting
// then would take the user's next input (a press on a palette, a key) away
// from the tool.
void WaitOutsideWhileHeld(int16_t* h, int16_t* v, uint8_t* key, int16_t* button, int16_t* window) {
    *button = win_EventState().ButtonState;
    // With the button already up the loop does not run at all, and the caller keeps the key of the
    // original event.
    while (*button == 1 && *window != CurrentWindow()) {
        *key = INPUT_KEY_NONE;
        win_GetNextEvent(h, v, key, button, window, WIN_WAIT);
    }
}

}  // namespace

// Each pass reads one event and offers it in a fixed order: posted request, cursor, keys, handles
// and navigation, popup, other windows, sketch, tracking. A step that uses up a press sets button
// to 0, so the steps after it and the final test no longer see it.
void input_GetEvent(int16_t* hOut, int16_t* vOut, uint8_t* keyOut, int16_t* buttonOut, int16_t mode,
                    int16_t* windowOut) {
    InputServices& s = input_Services();
    int16_t h = 0, v = 0, button = 0, window = -1;
    uint8_t key = INPUT_KEY_NONE;
    // In the one-pass modes done starts true, so an event without a window, such as a timeout,
    // still ends the call.
    bool done = mode != INPUT_WAIT_BUTTON;
    for (;;) {
        // Key and button are cleared for each pass so that nothing from the previous event can be
        // acted on twice.
        key = INPUT_KEY_NONE;
        button = 0;
        win_GetNextEvent(&h, &v, &key, &button, &window, mode);
        // A served request has run its own input loop, so the tool that was waiting is told to
        // leave. The event read just before is passed back without further handling.
        if (input_ServePostedRequest()) {
            gLeaveTool = 1;
            break;
        }
        if (window != -1)
            input_UpdateCursor(h, v, window);
        if (button != 0 && window != -1)
            s.EditBarCommitField();
        // A primary press outside the program's windows is dropped, and clearing done keeps even a
        // one-pass call waiting until an event in a program window arrives.
        if (button == 1 && window == -1) {
            button = 0;
            done = false;
        }
        if (!gLeaveTool)
            input_HandleKey(&key, button);
        if (window != -1 && !gLeaveTool) {
            s.ActivateWindow(window);
            if (button == 1 && gRequestKind == 0 &&
                (s.CornerHandleClick(h, v) || s.HotButtonHandleClick(h, v)))
                button = 0;
            // Navigation comes before the popup and the tool. A press or key it used is blanked
            // here; otherwise the secondary press that ended a zoom would also open the menu.
            if (input_Navigate(key, button, h, v, window)) {
                key = INPUT_KEY_NONE;
                button = 0;
            }
            if ((button == 3 || button == 1) && window == CurrentWindow() && gTrackingEndsOnSecondary == 0 &&
                !s.ToolTakesSecondaryClicks())
                input_RightClickPopup(h, v, &button);
            // The kind is negative while a request is served. Clicks on the strip, the palettes
            // and the other windows are then not acted on, so they cannot start something else in
            // the middle of the request.
            if (!gLeaveTool && gRequestKind >= 0) {
                const int16_t strip = globals ? globals->StripWindow : -1;
                if (window == strip) {
                    if (button == 1 && s.StripExists()) {
                        s.StripHandleClick(h, v);
                        button = 0;
                    }
                } else if (button == 1 && window == CurrentWindow()) {
                    if (globals) {
                        globals->PasteScreenX = h;
                        globals->PasteScreenY = v;
                    }
                } else if (button == 1) {
                    // The handlers are asked in turn and the first that accepts the click ends the
                    // search; the palette is asked last and its answer is not used.
                    if (!s.DataEntryHandleClick(window, h, v) && !s.HandleWindowClick(window, h, v))
                        s.PaletteHandleClick(window, h, v);
                    WaitOutsideWhileHeld(&h, &v, &key, &button, &window);
                    done = true;
                }
            }
            if (!gLeaveTool) {
                s.SketchTrackPointer(h, v);
                if (button != 0 && s.SketchHandlePress(h, v, button))
                    done = true;
            }
            // Tested again because any step above may have left the tool, and because the wait
            // outside may have ended with the pointer in the drawing window.
            if (!gLeaveTool && window == CurrentWindow()) {
                s.Track(h, v, button, key);
                input_PlaneKey(key);
                s.ShowCursorPosition(s.SnapOption() != 0 ? 10 : 1, h, v);
            }
            // The button may have been zeroed on the way. In INPUT_WAIT_BUTTON mode a click on a
            // handle or a navigation gesture therefore does not end the wait, while an untouched
            // press does.
            if (button != 0 || mode != INPUT_WAIT_BUTTON)
                done = true;
            if (gLeaveTool)
                s.EditBarSetEntity(nullptr);
        }
        // Enter ends the call in every mode, even after done was cleared.
        if (done || gLeaveTool || key == INPUT_KEY_ENTER)
            break;
    }
    if (hOut)
        *hOut = h;
    if (vOut)
        *vOut = v;
    if (keyOut)
        *keyOut = key;
    if (buttonOut)
        *buttonOut = button;
    if (windowOut)
        *windowOut = window;
}

// The key goes to the first taker: the edit bar, the data-entry bar, then shortcuts and the fixed
// keys. Only a key that is free of shortcuts is offered to the edit bar.
void input_HandleKey(uint8_t* key, int16_t) {
    if (key == nullptr || *key == INPUT_KEY_NONE)
        return;
    InputServices& s = input_Services();
    // The plain test: it never asks the user and never takes a key off a row.
    const bool free = s.KeyIsFree(*key);
    if (!free) {
        // A shortcut's auto-repeats queued behind it would run it again and again.
        while (win_GetKeyDown() == *key) {
        }
    }
    bool taken = free && s.EditBarTakeChar(*key);
    if (!taken)
        taken = s.DataEntryTakeChar(*key);
    if (!taken) {
        // Blanking the key sends the switch below to its default case, so a shortcut placed on Esc
        // or an arrow key replaces that key's built-in action.
        if (s.RunShortcut(*key))
            *key = INPUT_KEY_NONE;
        switch (*key) {
            case INPUT_KEY_ESC:
            case INPUT_KEY_CTRL_E:
                gLeaveTool = 1;
                break;
            case INPUT_KEY_DELETE:
                input_DeleteKey();
                break;
            case INPUT_KEY_LEFT:
            case INPUT_KEY_RIGHT:
            case INPUT_KEY_UP:
            case INPUT_KEY_DOWN:
                input_ArrowKey(*key);
                break;
            case INPUT_KEY_ENTER:
                // Enter in a drawing window goes to the running tool's key
                // hook: a point list being tracked (a polyline, a spline, a
                // slab outline) ends there.
                if (globals != nullptr)
                    globals->CallKeyEventHook(*key);
                break;
            default:
                break;
        }
    }
    // A key handled above may have left a signal to open a flyout or move to the next field. It is
    // carried out once and reset, otherwise the next key would repeat it.
    const int32_t pending = input_Signal(INPUT_SIGNAL_KEY);
    if (pending == INPUT_PENDING_FLYOUT) {
        s.ShowCurrentFlyout();
        input_SetSignal(INPUT_SIGNAL_KEY, 0);
    } else if (pending == INPUT_PENDING_NEXT_FIELD) {
        s.DataEntryNextField();
        input_SetSignal(INPUT_SIGNAL_KEY, 0);
    }
}

void input_DeleteKey() {
    if (selection_Port().PickCount() <= 0)
        return;
    selection_Port().DeleteSelection();
    gLeaveTool = 1;
}

void input_ArrowKey(uint8_t key) {
    InputServices& s = input_Services();
    // The selection tool nudges the selection itself, or with nothing selected the
    // drawing view picked on the sheet.
    if (globals && globals->CurrentTool == 100 && globals->CurrentSubTool == 0 &&
        (selection_Port().CountSelected(false) > 0 || globals->ActiveDrawingView != nullptr) &&
        s.NudgeDistance() != 0.0)
        return;
    // Reached only when the selection tool has no use for the arrows. With a nudge distance of 0,
    // for example, the keys move the view even though entities are selected.
    if (input_Signal(INPUT_SIGNAL_ROTATE) != 0)
        ArrowRotate(key);
    else
        ArrowScroll(key);
}

bool input_SnapAtPlaneOrigin() {
    // Without a plane the answer is true; input_PlaneKey has already returned in that case.
    if (ActivePlane == nullptr)
        return true;
    const Pt3D p = input_Services().CursorPoint();
    const Pt3D o = ActivePlane->GetOrigin();
    const double d =
        std::sqrt((p.x - o.x) * (p.x - o.x) + (p.y - o.y) * (p.y - o.y) + (p.z - o.z) * (p.z - o.z));
    // The limit follows the zoom: in a view 500 units wide a point up to 5 units from the origin
    // counts as being on it, at 50 units only up to 0.5.
    return d <= 0.01 * view_CurrentWidth();
}

void input_PlaneKey(uint8_t key) {
    InputServices& s = input_Services();
    if (key != INPUT_KEY_PLANE || s.SnapKind() == 0)
        return;
    // This snap kind brings a whole frame, so the plane is built from it directly and no active
    // plane is needed. If no frame can be had, the plane stays as it is.
    if (s.SnapKind() == 5) {
        Pt3D frame[3];
        if (!s.SnapPlaneFrame(frame))
            return;
        s.WorkPlaneFromFrame(frame);
        ShowPlaneAxes();
        return;
    }
    if (ActivePlane == nullptr)
        return;
    // The first press on a point moves the plane's origin there. Pressing again at the same point
    // then finds the snap at the origin and goes on to the choice by normal below.
    if (!input_SnapAtPlaneOrigin()) {
        ActivePlane->Origin() = s.CursorPoint();
        ActivePlane->UpdateDisplayAxes();
        ShowPlaneAxes();
        s.WorkPlaneCommand(4);
        return;
    }
    const Pt3D n = ActivePlane->GetNormal();
    int16_t command = 4;
    // The present normal selects the next command, so repeated presses can step through
    // orientations. With preference 0, normal (0, 0, 1) gives 3, (1, 0, 0) gives 2 and either Y
    // direction gives 5; a slanted normal keeps 4.
    if (s.AxisPreference() == 0) {
        if (NormalIs(n, 0, 0, 1))
            command = 3;
        else if (NormalIs(n, 1, 0, 0))
            command = 2;
        else if (NormalIs(n, 0, 1, 0) || NormalIs(n, 0, -1, 0))
            command = 5;
    } else {
        if (NormalIs(n, 0, 0, 1))
            command = 3;
        else if (NormalIs(n, 0, -1, 0))
            command = 2;
        else if (NormalIs(n, 1, 0, 0) || NormalIs(n, -1, 0, 0))
            command = 5;
    }
    s.WorkPlaneCommand(command);
}

bool input_Navigate(uint8_t key, int16_t button, int16_t h, int16_t v, int16_t window) {
    // A gesture's own event loop reads its events through the getter: there
    // the nested call starts nothing and leaves the event to the gesture
    // (dropping it would leave the space-bar pan without its button).
    if (gNavigationBusy)
        return false;
    gNavigationBusy = 1;
    uint8_t allowed = 1;
    // NavAllowed is 0 while the gestures run and then gets its old value back, not a fixed 1, so a
    // caller that had switched it off finds it unchanged.
    if (globals) {
        allowed = globals->NavAllowed;
        globals->NavAllowed = 0;
    }
    // Every way is tried, in this order.
    bool handled = SpacePan(key);
    // The gesture stands to the left of the || on purpose: with handled first, an earlier success
    // would skip the call.
    handled = RightZoom(button) || handled;
    handled = DragView(key, button, h, v, window) || handled;
    handled = RightViewChange(button) || handled;
    if (globals)
        globals->NavAllowed = allowed;
    gNavigationBusy = 0;
    return handled;
}

void input_RightClickPopup(int16_t h, int16_t v, int16_t* button) {
    // A gesture's nested wait never opens the popup, and a button other than the secondary one
    // passes through unchanged.
    if (gNavigationBusy || button == nullptr || *button != 3)
        return;
    input_ContextMenuPort().Open(h, v);
    *button = 0;
}

bool input_PostRequest(int32_t kind, InputFeedbackProc callback, int32_t value) {
    // A new request replaces one still waiting; there is no queue.
    if ((kind != INPUT_REQUEST_PICK && kind != INPUT_REQUEST_POINT) || callback == nullptr)
        return false;
    gRequestKind = kind;
    gRequestCallback = callback;
    gRequestValue = value;
    return true;
}

int32_t input_GetPostedRequest() {
    return gRequestKind;
}

void input_ClearPostedRequest() {
    gRequestKind = 0;
}

bool input_ServePostedRequest() {
    // The kind is 0 with nothing posted and negative during service, so the waits nested in a
    // served request fall through here instead of serving it again.
    if (gRequestCallback == nullptr || gRequestKind <= 0)
        return false;
    InputServices& s = input_Services();
    InputFeedbackProc callback = gRequestCallback;
    if (gRequestKind == INPUT_REQUEST_PICK) {
        // Must be negated before DragPick starts reading events.
        gRequestKind = -INPUT_REQUEST_PICK;
        InputEvent record(1, 1);
        record.Feedback = callback;
        record.ClientData = gRequestValue;
        record.DragPick();
        // The pick's callback is called here once with the finished record, while a point request
        // leaves its calls to the tracking through record.Feedback.
        callback(&record, Pt3D(), INPUT_PHASE_CLICK);
    } else {
        s.SetSnapFilter(-18, true, false);
        s.SetSnapFilter(-5, true, false);
        gRequestKind = -INPUT_REQUEST_POINT;
        InputEvent record(1, 1);
        record.Feedback = callback;
        record.ClientData = gRequestValue;
        record.ShowMarkers = 0;
        record.input_TrackPoints(INPUT_TRACK_MIN);
        s.SaveSnapState();
    }
    gRequestKind = 0;
    gRequestCallback = nullptr;
    gRequestValue = 0;
    return true;
}

void input_SetTrackingEndsOnSecondary(bool on) {
    gTrackingEndsOnSecondary = on ? 1 : 0;
}

void input_ResetWaitState() {
    gRequestKind = 0;
    gRequestCallback = nullptr;
    gRequestValue = 0;
    gNavigationBusy = 0;
    gTrackingEndsOnSecondary = 0;
}
