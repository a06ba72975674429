// Cursors, signal words and the small waits (see input_cursor.h).
#include "modeling/input/input_cursor.h"

#include <algorithm>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_wait.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_track.h"
#include "modeling/windows/winevents.h"

namespace {

int16_t gStoredCursor = INPUT_CURSOR_DEFAULT;

constexpr int kSignalWords = 8;

bool IsModeWord(int n) {
    return n == INPUT_SIGNAL_ZOOM || n == INPUT_SIGNAL_ROTATE || n == INPUT_SIGNAL_STROKE;
}

// Answers -1 while there is no application state; input_TrackRectangle takes no event for a
// negative window.
int16_t CurrentWindow() {
    return globals ? globals->CurDrawWindow : -1;
}

}  // namespace

bool win_SetCursorShape(int16_t id) {
    // 21 falls in the gap between the two accepted ranges: asking for it stores and applies 38 and
    // answers false, while 20 and 22 are stored as given.
    const bool accepted = id == 20 || (id >= 22 && id <= 129);
    gStoredCursor = accepted ? id : INPUT_CURSOR_DEFAULT;
    input_ApplyToolCursor();
    return accepted;
}

int16_t input_StoredCursor() {
    return gStoredCursor;
}

void input_ApplyToolCursor() {
    // The stored id is left untouched while custom cursors are off, so applying again after they
    // are turned on brings the tool's own cursor back.
    const int16_t id = input_Services().CustomCursors() ? gStoredCursor : INPUT_CURSOR_PLAIN;
    win_ApplyCursor(id);
    if (globals)
        globals->CursorId = id;
}

void input_SetCursorMode(int16_t kind, int16_t id, int16_t window) {
    if (kind == INPUT_CURSOR_APPLY) {
        win_ApplyCursor(id);
        // With window -1 the cursor is shown but CursorId keeps the tool's id, so the next
        // input_UpdateCursor in the current window puts the tool cursor back.
        if (window != -1 && globals)
            globals->CursorId = id;
        return;
    }
    if (kind == INPUT_CURSOR_TOOL_AGAIN) {
        input_ApplyToolCursor();
        return;
    }
    const bool inCurrent = globals && window == globals->CurDrawWindow;
    win_ApplyCursor(inCurrent ? globals->CursorId : INPUT_CURSOR_OUTSIDE);
}

void input_UpdateCursor(int16_t, int16_t, int16_t window) {
    // Kind 0 is neither of the named kinds, so the call falls through to the window comparison and
    // the id is not used.
    input_SetCursorMode(0, 0, window);
}

int32_t input_Signal(int n) {
    if (!globals || n < 0 || n >= kSignalWords)
        return 0;
    return globals->KeyState(static_cast<AppKeyState>(n));
}

void input_SetSignal(int n, int32_t value) {
    if (globals && n >= 0 && n < kSignalWords)
        globals->KeyState(static_cast<AppKeyState>(n)) = value;
}

bool input_TestSignal(int n) {
    if (!globals)
        return false;
    if (n == -1) {
        for (int i = 0; i < kSignalWords; ++i)
            if (!IsModeWord(i))
                input_SetSignal(i, 0);
        return false;
    }
    if (n < 0 || n >= kSignalWords)
        return false;
    // The word is read before it is cleared, so a signal is answered once: a second test gives
    // false until the word is set again. Mode words keep answering true while they are set.
    const bool set = input_Signal(n) != 0;
    if (!IsModeWord(n))
        input_SetSignal(n, 0);
    return set;
}

bool input_EnterSignalled() {
    // Both words are read without clearing them, so asking here does not use up the signal.
    return input_Signal(INPUT_SIGNAL_FINISH) != 0 || input_Signal(INPUT_SIGNAL_KEY) == INPUT_PENDING_ENTER;
}

int16_t input_StillDown() {
    return win_PollMouseButton();
}

bool input_UserInterrupt(int16_t mode) {
    if (mode == 10)
        return win_GetKeyDown() == INPUT_KEY_ESC;
    const int16_t buttons = win_PollMouseButton();
    if ((mode == 1 || mode == 3) && buttons != 0) {
        // Waiting for the release keeps the interrupting press from being seen as still held by
        // the next poll. In mode 3 this path returns before the key queue is looked at, so a
        // queued Esc stays there.
        while (win_PollMouseButton() != 0) {
        }
        return true;
    }
    if (mode == 2 || mode == 3)
        return win_GetKeyDown() == INPUT_KEY_ESC;
    return false;
}

void input_WaitForClick() {
    const char* prompt = IString_GetString(INPUT_TEXT_IDLE_PROMPT);
    status_Port().ui_ShowStatus(1, 0, prompt ? prompt : "");
    IString_ReleaseString(INPUT_TEXT_IDLE_PROMPT);
    // The events are read into nothing; the loop ends only when something handled during the wait
    // sets gLeaveTool.
    while (!gLeaveTool)
        input_GetEvent(nullptr, nullptr, nullptr, nullptr, INPUT_WAIT_PASS, nullptr);
}

bool input_TrackRectangle(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom, int16_t mode,
                          int16_t* isPoint) {
    InputServices& s = input_Services();
    const int16_t window = CurrentWindow();
    const int16_t savedOption = s.SnapOption();
    // Snapping is off for the whole drag and restored just before the single return; an added
    // early return would have to restore it too.
    s.SetSnapOption(0);
    int16_t l = 0, t = 0, r = 0, b = 0, point = 0;
    // A finish or Enter left over from before would otherwise end the release wait below at once.
    input_TestSignal(-1);
    if (mode == 1) {
        while (input_StillDown() != 0 && !gLeaveTool && !input_EnterSignalled()) {
        }
    }
    bool taken = false;
    int16_t anchorH = 0, anchorV = 0;
    while (!taken && !gLeaveTool) {
        // Signals raised during the previous event wait are dropped here, so Enter does not end
        // this loop; a taken rectangle or gLeaveTool does.
        input_TestSignal(-1);
        if (input_EnterSignalled())
            continue;
        int16_t h = 0, v = 0, button = 0, at = -1;
        uint8_t key = INPUT_KEY_NONE;
        input_GetEvent(&h, &v, &key, &button, mode == 2 ? INPUT_WAIT_PASS : INPUT_WAIT_BUTTON, &at);
        if (at != window || window < 0 || (button == 0 && mode != 2))
            continue;
        s.ActivateWindow(window);
        int16_t h2 = h, v2 = v;
        win2d_TrackRubberBand(h, v, &h2, &v2);
        win2d_SetPenStyle(1, 1, 1);
        // The drag may run in any direction, so the corners are sorted; the press itself is kept
        // in the anchor for the pick box.
        l = std::min(h, h2);
        r = std::max(h, h2);
        t = std::min(v, v2);
        b = std::max(v, v2);
        anchorH = h;
        anchorV = v;
        taken = true;
    }
    // Both extents must be under 4: a drag of 3 by 40 stays a rectangle. With a pick box of 9 and
    // a press at (100, 50), half is 4 after integer division, giving 96 to 105 across and 46 to 55
    // down.
    if (taken && r - l < 4 && b - t < 4) {
        const auto size = static_cast<int16_t>(prefs_Port().PickBoxSize());
        l = static_cast<int16_t>(anchorH - size / 2);
        t = static_cast<int16_t>(anchorV - size / 2);
        r = static_cast<int16_t>(l + size);
        b = static_cast<int16_t>(t + size);
        point = 1;
    }
    // Each result pointer may be null. When no rectangle was taken, the results are written as 0.
    if (left)
        *left = l;
    if (top)
        *top = t;
    if (right)
        *right = r;
    if (bottom)
        *bottom = b;
    if (isPoint)
        *isPoint = point;
    s.SetSnapOption(savedOption);
    return taken;
}

bool input_EditSelection() {
    InputServices& s = input_Services();
    if (selection_Port().PickCount() <= 0)
        return false;
    bool pictureShown = false;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE ||
            entity->Flags().IsSelected() == 0)
            continue;
        if (entity->Type() == ENT_SOUND) {
            s.PlaySound(entity);
        } else if (entity->Type() == ENT_PICT && s.PictureState(entity) == 2) {
            // The state is 1 only while the picture is drawn, then goes back to 2, so the test
            // above accepts the same picture next time.
            s.SetPictureState(entity, 1);
            entity->DrawAs(1);
            s.SetPictureState(entity, 2);
            pictureShown = true;
        }
    }
    // Playing a sound does not set the flag, so the dialog opens for a selection that holds no
    // picture in state 2.
    if (!pictureShown)
        editobject_Port().Show(1);
    return true;
}

int16_t input_StrokeHook(int16_t) {
    if (input_Signal(INPUT_SIGNAL_STROKE) == 0 || !globals || globals->NavAllowed == 0)
        return 0;
    return input_Services().RecordStroke() ? 1 : 0;
}

void input_ResetCursorState() {
    gStoredCursor = INPUT_CURSOR_DEFAULT;
}
