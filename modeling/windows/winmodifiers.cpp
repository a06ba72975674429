// The modifier-key state machine (win_TrackModifierKeys, see winevents.h).
//
// The application state keeps one word each for Shift, Control, Control+Shift
// and Alt: 0 while the key is up and unreported, the press time (ms of the
// monotonic clock) while it is down and reported, and -1 from its reported
// release until the next check turns it back to 0. The running tool hears the
// changes through the Shift, Control and Control+Shift hooks (argument 0).
// When a change needs a waiting getter to return, a WM_USER is posted to the
// frame ("wake"); a journal being played needs no wake, nothing waits then.
//
// The keys count as held as of the messages the getter has taken (or played),
// not as of the input that has merely arrived: a journal advances the key
// state message by message, and the hooks must hear the same changes in the
// same order live and in playback.
#include "modeling/appstate/appstate.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winclock.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"

namespace {

bool IsPressTime(int32_t word) {
    return word != 0 && word != -1;
}

int32_t Now() {
    // A press time is never 0 or -1, which mean up and released.
    return static_cast<int32_t>(qwin_ClockNow() % 0x7FFFFFFE) + 1;
}

void Wake() {
    if (Journal::IsPlaying())
        return;
    if (HWND frame = win_FrameWindow())
        PostMessage(frame, WM_USER, 0, 0);
}

}  // namespace

void win_TrackModifierKeys() {
    if (!app_State() || app_State()->CurDrawWindow == -1)
        return;
    AppState& g = *app_State();
    WinEventState& st = win_EventState();
    int32_t& S = g.KeyState(KEY_SHIFT_STATE);
    int32_t& C = g.KeyState(KEY_CONTROL_STATE);
    int32_t& CS = g.KeyState(KEY_CONTROL_SHIFT_STATE);
    int32_t& A = g.KeyState(KEY_ALT_STATE);
    bool controlDown = GetKeyState(VK_CONTROL) & 0x8000;
    bool shiftDown = GetKeyState(VK_SHIFT) & 0x8000;
    bool altDown = GetKeyState(VK_MENU) & 0x8000;
    // Nothing held and nothing pending: every branch below would leave it so.
    if (!controlDown && !shiftDown && !altDown && S == 0 && C == 0 && CS == 0 && A == 0 &&
        st.ControlTaken == 0)
        return;

    if (controlDown) {
        if (IsPressTime(S)) {
            // Control added to a held Shift.
            CS = Now();
            g.CallControlShiftKeyHook(0);
            S = -1;
            Wake();
            g.CallShiftKeyHook(0);
        } else if (st.ControlTaken == 0 && C == 0) {
            C = Now();
            g.CallControlKeyHook(0);
        } else if (CS != 0) {
            g.CallControlShiftKeyHook(0);
        }
    } else {
        if (IsPressTime(CS)) {
            S = Now();
            g.CallShiftKeyHook(0);
            CS = -1;
            Wake();
            g.CallControlShiftKeyHook(0);
        } else if (st.ControlTaken == 0 && IsPressTime(C)) {
            C = -1;
            Wake();
            g.CallControlKeyHook(0);
        } else {
            st.ControlTaken = 0;
            CS = 0;
            C = 0;
        }
    }

    if (shiftDown) {
        if (IsPressTime(C)) {
            // Shift added to a held Control.
            CS = Now();
            g.CallControlShiftKeyHook(0);
            C = -1;
            Wake();
            st.ControlTaken = g.CallControlKeyHook(1);
        } else if (S == 0) {
            S = Now();
            g.CallShiftKeyHook(0);
        } else if (CS != 0) {
            g.CallControlShiftKeyHook(0);
        }
    } else {
        if (IsPressTime(CS)) {
            C = Now();
            g.CallControlKeyHook(0);
            CS = -1;
            Wake();
            g.CallControlShiftKeyHook(0);
        } else if (IsPressTime(S)) {
            S = -1;
            Wake();
            g.CallShiftKeyHook(0);
        } else {
            CS = 0;
            S = 0;
        }
    }

    if (altDown) {
        if (A == 0) {
            A = Now();
            Wake();
        }
    } else {
        A = 0;
    }
}
