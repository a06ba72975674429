// Point tracking of an InputEvent, the drag-pick of a posted pick request and
// the hooks tracking installs (see input_event.h and input_track.h).
#include <cstdlib>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/math/lines.h"
#include "modeling/shell/app_state.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winconst.h"

namespace {

// Set when the user ended the running point input.
int16_t gInputEnded = 0;
// Set by the redraw-done hook: the next event draws the feedback again.
int16_t gRedrawFlag = 0;
// The pixel of the last event tracking read.
int16_t gEventH = 0;
int16_t gEventV = 0;
// Whether that event pressed a button.
bool gEventPressed = false;

// More ticks than this between press and release, and a move of at least
// kDragPixels either way, make a press a drag.
constexpr int64_t kDragTicks = 15;
// Both limits must be passed: 16 ticks with a move of 7 pixels in one direction is a drag, 16
// ticks with 6 pixels each way is still a click.
constexpr int kDragPixels = 7;

int16_t CurrentWindow() {
    return globals ? globals->CurDrawWindow : -1;
}

// Double-click messages count as presses, so the second press of a quick pair is not lost. Moves
// with a button held do not count.
bool PressMessage(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

}  // namespace

// Only raises the flag; the drawing is left to NextEvent, which knows the record and its callback.
int16_t input_OnRedrawDone(int16_t) {
    gRedrawFlag = 1;
    return 1;
}

// Any key event ends the input, since the argument is not looked at.
int16_t input_OnTrackKey(int32_t) {
    gInputEnded = 1;
    return 1;
}

int16_t input_InputEnded() {
    return gInputEnded;
}

void input_SetInputEnded(int16_t value) {
    gInputEnded = value;
}

// Without a view the x and y are cut to integers, the counterpart of input_PointerToModel, which
// then returns (h, v, 0).
void input_ModelToPixel(const Pt3D& point, int16_t* h, int16_t* v) {
    if (gCurView != nullptr) {
        gCurView->PointToScreen(point, h, v);
        return;
    }
    *h = static_cast<int16_t>(point.x);
    *v = static_cast<int16_t>(point.y);
}

// Saves the cursor and snap state, runs TrackStep until an end condition holds, then restores what
// it saved. Leaving the loop through gLeaveTool takes the same restoring path.
int16_t InputEvent::input_TrackPoints(int16_t mode) {
    InputServices& s = input_Services();
    // A button still held on entry is waited out so that it is not taken for the first press.
    if (mode == INPUT_TRACK_KEY) {
        while (win_PollMouseButton() != 0) {
        }
    }
    const int16_t savedOption = s.SnapOption();
    const int16_t savedCursor = globals ? globals->CursorId : 0;
    const uint8_t savedFilter = s.SnapSelectionFilter();
    const int16_t savedTracking = s.TrackingWord();
    s.SetTrackingWord(1);
    if (SnapAll)
        s.SetSnapSelectionFilter(0);
    s.ClearHintWords();

    s.ActivateWindow(CurrentWindow());
    input_ApplyToolCursor();
    if (globals) {
        globals->SetRedrawDoneHook(input_OnRedrawDone);
        // Modes other than INPUT_TRACK_KEY clear the hook, so a key event cannot end them through
        // it.
        globals->SetKeyEventHook(mode == INPUT_TRACK_KEY ? input_OnTrackKey : nullptr);
    }
    s.SetSnapOption(1);
    s.SetBasePoint(Pt3D(), 0);

    gInputEnded = 0;
    // Decided once, on entry: if the record already holds points, a drag overwrites the last point
    // instead of adding another.
    ReplaceLast = NumPts > 0 ? 1 : 0;
    bool lastDragged = false;
    while (!gLeaveTool) {
        TrackStep(&lastDragged);
        s.SetTrackedPoints(Pts, NumPts);
        // Tested after a whole step, and a drag can add two points in one step. With MinPts 2,
        // INPUT_TRACK_MIN ends after two clicks or after a single drag.
        if (NumPts >= MaxPts || gInputEnded || (mode == INPUT_TRACK_MIN && NumPts >= MinPts) ||
            mode == INPUT_TRACK_STEP)
            break;
    }
    s.ResetTracking(1);
    if (ShowMarkers && Pts != nullptr) {
        const int32_t marked = lastDragged ? NumPts - 1 : NumPts;
        for (int32_t i = 0; i < marked; ++i)
            draw_Marker3D(Pts[i], 2);
    }
    s.SetBasePoint(Pt3D(), 0);
    // Waits for the release, so that the closing press does not reach whatever reads events next.
    while (win_PollMouseButton() != 0 && !gLeaveTool) {
    }
    if (mode == INPUT_TRACK_KEY && globals)
        globals->SetKeyEventHook(nullptr);
    s.SetSnapOption(savedOption);
    input_SetCursorMode(INPUT_CURSOR_APPLY, savedCursor, CurrentWindow());
    s.SetSnapSelectionFilter(savedFilter);
    s.SetTrackingWord(savedTracking);
    return gInputEnded;
}

int16_t InputEvent::input_TrackPointsCount(int16_t mode) {
    // Fewer than three points cannot define a plane, so it is taken from the first press instead.
    if (MaxPts < 3)
        PlaneMode = -1;
    const int16_t ended = input_TrackPoints(mode);
    if (NumPts > 3 && Pts != nullptr) {
        // The normal is the cross product of the two edges leaving Pts[1]. For (1,0,0), (0,0,0),
        // (0,1,0) it is (0,0,1); a fourth point (4,4,2) then has t = 2 and becomes (4,4,0).
        Pt3D a = Pts[0] - Pts[1];
        Pt3D b = Pts[2] - Pts[1];
        Pt3D n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        // If no unit normal can be formed, the later points stay as they were picked.
        if (n.Normalize()) {
            for (int32_t i = 3; i < NumPts; ++i) {
                Pt3D d = Pts[i] - Pts[0];
                const double t = d.x * n.x + d.y * n.y + d.z * n.z;
                Pts[i] = Pts[i] - n * t;
            }
        }
    }
    return ended;
}

void InputEvent::TrackStep(bool* dragged) {
    InputServices& s = input_Services();
    *dragged = false;
    WaitPress();
    if (gLeaveTool || gInputEnded)
        return;
    // WaitPress has already written the pressed point into element NumPts, so AppendPoint below
    // only has to count it in.
    Pt3D* live = Pts != nullptr ? AccessPts(NumPts) : nullptr;
    if (ShowMarkers && live != nullptr)
        draw_Marker3D(*live, 2);
    s.SetBasePoint(live != nullptr ? *live : Pt3D(), 1);
    const bool accepted = AppendPoint();
    if (Feedback && accepted)
        Feedback(this, Pts[NumPts - 1], INPUT_PHASE_PRESS);
    *dragged = TrackDrag();
    // An input ended or left during the drag gets no closing feedback and is not noted as a click.
    if (!gLeaveTool && !gInputEnded && NumPts > 0) {
        if (Feedback)
            Feedback(this, Pts[NumPts - 1], *dragged ? INPUT_PHASE_DROP : INPUT_PHASE_CLICK);
        if (!*dragged)
            s.NoteClick();
    }
}

// Loops over NextEvent with element NumPts as the live point, and fills LastHit only if a press
// really ended the wait; otherwise the earlier hit stays.
void InputEvent::WaitPress() {
    InputServices& s = input_Services();
    int16_t lastH = -1, lastV = -1;
    Pt3D scratch;
    Pt3D* live = &scratch;
    bool pressed = false;
    while (!pressed && !gLeaveTool && !gInputEnded) {
        // Fetched again on each pass because the block may move when it grows.
        live = NumPts < MaxPts ? AccessPts(NumPts) : nullptr;
        if (live == nullptr)
            live = Pts != nullptr ? &Pts[0] : &scratch;
        const int16_t button = NextEvent(live);
        if (Feedback) {
            int16_t h = 0, v = 0;
            input_ModelToPixel(*live, &h, &v);
            // Feedback runs only when the point's pixel changes. A press on the pixel last hovered
            // is therefore not reported here; TrackStep reports it after accepting the point.
            if (h != lastH || v != lastV) {
                Feedback(this, *live, button != 0 ? INPUT_PHASE_PRESS : INPUT_PHASE_HOVER);
                lastH = h;
                lastV = v;
            }
        }
        pressed = button != 0;
    }
    if (gLeaveTool || gInputEnded)
        return;
    LastHit.Pt = *live;
    input_ModelToPixel(*live, &LastHit.ScreenH, &LastHit.ScreenV);
    LastHit.SnapKind = s.SnapKind();
    LastHit.SnapValue = s.SnapData();
}

// Blocks until an event belongs to the current drawing window, then applies the end test, redraw
// feedback and plane constraint in that order before storing the cursor point in *live.
int16_t InputEvent::NextEvent(Pt3D* live) {
    InputServices& s = input_Services();
    s.SetTrackedPoints(Pts, NumPts);
    gRedrawFlag = 0;
    int16_t h = 0, v = 0, button = 0, window = -1;
    uint8_t key = INPUT_KEY_NONE;
    bool toolEvent = false;
    do {
        if (SecondaryEnds)
            input_SetTrackingEndsOnSecondary(true);
        // Cleared before each read, so the test below sees only what this read set.
        if (globals)
            globals->EventReady = 0;
        input_GetEvent(&h, &v, &key, &button, INPUT_WAIT_PASS, &window);
        // Switched off straight after the read, so that the setting does not affect other callers
        // of input_GetEvent.
        input_SetTrackingEndsOnSecondary(false);
        toolEvent = (!globals || globals->EventReady == 0) && window >= 0 && window == CurrentWindow();
    } while (!toolEvent && !gLeaveTool);
    gEventH = h;
    gEventV = v;
    // The button state is also non-zero while a button is held during a drag, so the message is
    // checked to tell a new press from that.
    gEventPressed = button != 0 && PressMessage(win_EventState().LastMessage.message);

    if (SecondaryEnds && gEventPressed &&
        (button == 3 || (button == 1 && globals && globals->ClickEndsInput != 0))) {
        // The redraw flag makes the feedback run once more below. The button is still returned as
        // non-zero, so callers must test gInputEnded before taking it for a press.
        gInputEnded = 1;
        gRedrawFlag = 1;
    }
    if (gRedrawFlag && Feedback && Pts != nullptr)
        Feedback(this, NumPts > 0 ? Pts[NumPts - 1] : Pt3D(), INPUT_PHASE_REDRAW);

    if (PlaneMode == -1 && gEventPressed) {
        Pt3D frame[3];
        if (s.SnapPlaneFrame(frame))
            PlaneNormal = frame[2];
        else if (ActivePlane != nullptr)
            PlaneNormal = ActivePlane->GetNormal();
        PlaneMode = 1;
    } else if (PlaneMode != 0) {
        if (ActivePlane != nullptr)
            PlaneNormal = ActivePlane->GetNormal();
        // The cursor point is moved along the view direction onto the plane through the first
        // point. This comes before *live is filled, so feedback and the stored point both see the
        // constrained position.
        if (gCurView != nullptr && Pts != nullptr) {
            Pt3D onPlane;
            if (GEOM_LinePlaneIntersect(&onPlane, s.CursorPoint(), gCurView->ViewDirection(), PlaneNormal,
                                        Pts[0]))
                s.SetCursorPoint(onPlane);
        }
    }
    // The event that ends the input leaves *live untouched, so it cannot move a point.
    if (!gLeaveTool && !gInputEnded) {
        *live = s.CursorPoint();
        HighlightSnapTarget(*live);
    }
    // An abort after more than MinPts points ends the input normally.
    if (gLeaveTool && input_Signal(INPUT_SIGNAL_ABORT_ENDS) != 0 && NumPts > MinPts) {
        // With MinPts 2 this needs three accepted points; at two the abort stands. Clearing
        // gLeaveTool lets the callers finish through their normal path.
        gLeaveTool = 0;
        gInputEnded = 1;
    }
    return button;
}

// Follows the pointer until release. The return value tells a drag from a click, even when the
// dragged point could not be stored.
bool InputEvent::TrackDrag() {
    if (NumPts <= 0 || Pts == nullptr)
        return false;
    InputServices& s = input_Services();
    // The move is measured from where the pointer went down (the press was
    // the last event read): the accepted point may be a snap point away from
    // the pointer, and its pixel read back through the view may be off by one.
    const int16_t pressH = gEventH, pressV = gEventV;
    const int64_t pressTicks = win_GetTicks();
    Pt3D drag = Pts[NumPts - 1];
    bool dragging = false;
    int16_t fedH = -32768, fedV = -32768;
    while (!gLeaveTool) {
        Pt3D at = drag;
        // The release event is not copied into drag, so the result is the point of the last event
        // with the button held.
        if (NextEvent(&at) == 0)
            break;
        if (!gInputEnded)
            drag = at;
        // Once set, dragging stays set: moving back to the starting pixel does not turn the drag
        // into a click again.
        if (!dragging && win_GetTicks() - pressTicks > kDragTicks &&
            (std::abs(gEventH - pressH) >= kDragPixels || std::abs(gEventV - pressV) >= kDragPixels)) {
            dragging = true;
            s.SetTrackedPoints(Pts, NumPts > 1 ? NumPts - 1 : NumPts);
        }
        if (dragging && Feedback) {
            int16_t h = 0, v = 0;
            input_ModelToPixel(drag, &h, &v);
            if (h != fedH || v != fedV) {
                Feedback(this, drag, INPUT_PHASE_DRAG);
                fedH = h;
                fedV = v;
            }
        }
    }
    // For a click, small moves while the button was down are dropped and the point accepted at the
    // press stands.
    if (!dragging)
        return false;
    // TrackStep has already appended the pressed point. From an empty record a drag thus gives two
    // points, press and release; with ReplaceLast the pressed point itself is overwritten.
    if (ReplaceLast) {
        Pts[NumPts - 1] = drag;
    } else if (!gInputEnded && NumPts < MaxPts) {
        // A null slot means there is no room, and the dragged point is then not stored.
        if (Pt3D* slot = AccessPts(NumPts)) {
            *slot = drag;
            AppendPoint();
        }
    }
    return true;
}

void InputEvent::HighlightSnapTarget(const Pt3D&) {
    InputServices& s = input_Services();
    if (s.SnapKind() == 5) {
        if (s.SnapData() == HiliteId)
            return;
        // The old face must be restored before the fields are overwritten, as they are the only
        // record of what is highlighted.
        if (HiliteEnt != nullptr)
            s.HighlightSubEntity(HiliteEnt, HiliteId, false);
        HiliteEnt = s.SnapEntity();
        HiliteId = s.SnapData();
        s.HighlightSubEntity(HiliteEnt, HiliteId, true);
        return;
    }
    if (HiliteEnt != nullptr)
        s.HighlightSubEntity(HiliteEnt, HiliteId, false);
    HiliteId = -1;
    HiliteEnt = nullptr;
}

bool InputEvent::DragPick() {
    InputServices& s = input_Services();
    // During a pick this field holds the entity under the pointer, not the owner of a snapped
    // face, so it starts empty.
    HiliteEnt = nullptr;
    selection_Port().DeselectAll(false);
    win_ApplyCursor(INPUT_CURSOR_DRAG_PICK);
    if (globals)
        globals->CursorId = INPUT_CURSOR_DRAG_PICK;
    // Paired with the call with 2 at the end; the loop has no return, so the bracket is closed on
    // every path.
    selection_Port().BeginEndUpdate(1);
    int16_t lastH = -32768, lastV = -32768;
    while (win_EventState().ButtonState != 0 && !gLeaveTool) {
        int16_t h = 0, v = 0, button = 0, window = -1;
        uint8_t key = INPUT_KEY_NONE;
        win_GetNextEvent(&h, &v, &key, &button, &window, WIN_WAIT);
        // Events on the pixel already tested are skipped, since each pick searches the model
        // again.
        if (window < 0 || window != CurrentWindow() || (h == lastH && v == lastV))
            continue;
        lastH = h;
        lastV = v;
        // Pick feedback is switched off around the pick and its former value put back afterwards.
        uint8_t feedback = 1;
        if (globals) {
            feedback = globals->PickFeedback;
            globals->PickFeedback = 0;
        }
        EntData* picked = selection_Port().DragPickAt(h, v, s.PickAperture());
        if (globals) {
            globals->PickFeedback = feedback;
            globals->CursorId = INPUT_CURSOR_DRAG_PICK;
        }
        // Leaving an entity shows it normally again, and moving to another swaps the two. Staying
        // on the same one redraws nothing.
        if (picked == nullptr && HiliteEnt != nullptr) {
            selection_Port().ShowPicked(HiliteEnt, false);
            HiliteEnt = nullptr;
        } else if (picked != nullptr && picked != HiliteEnt) {
            if (HiliteEnt != nullptr)
                selection_Port().ShowPicked(HiliteEnt, false);
            selection_Port().ShowPicked(picked, true);
            HiliteEnt = picked;
        }
        selection_Port().ClearPickBuffer();
    }
    // Only the entity under the pointer at release is selected; when the tool is being left,
    // nothing is.
    if (HiliteEnt != nullptr && !gLeaveTool)
        selection_Port().Select(HiliteEnt, false, 1, false);
    input_ApplyToolCursor();
    selection_Port().BeginEndUpdate(2);
    return true;
}
