// The central event getter, its polls and the small services around it (see
// winevents.h). The modifier-key machine is in winmodifiers.cpp, the cursor
// table in wincursor.cpp.
#include "modeling/windows/winevents.h"

#include <chrono>
#include <ctime>
#include <deque>
#include <thread>

#include "modeling/appstate/appstate.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winmsgrec.h"
#include "modeling/windows/winops.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winclock.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmdi.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

WinEventState gState;

void (*gTimerCallback)() = nullptr;
uintptr_t gTimerId = 0;

void SetEventTaken() {
    if (app_State())
        app_State()->EventReady = 1;
}

// A message with its point made relative to its window's client area, as
// records and the getter's outputs have it.
MSG ClientRelative(const MSG& msg) {
    MSG m = msg;
    if (m.hwnd)
        ScreenToClient(m.hwnd, &m.pt);
    return m;
}

void Record(const MSG& msg) {
    if (!Journal::IsRecording())
        return;
    JournalEvent ev;
    win_MessageToEvent(&ev, ClientRelative(msg));
    Journal::WriteEvent(ev);
}

void RecordEmpty() {
    if (Journal::IsRecording())
        Journal::WriteEvent(JournalEvent{});
}

// Control was used with a key or a command: the Control hook hears it with
// argument 1, and its answer decides whether plain Control is reported again.
void ControlUsed() {
    if (!app_State())
        return;
    int32_t& c = app_State()->KeyState(KEY_CONTROL_STATE);
    c = -1;
    gState.ControlTaken = app_State()->CallControlKeyHook(1);
    c = 0;
}

// The journal clock: while a journal plays, the layer's clock reads the
// records' times; once it stops, the real clock again.
void FollowJournalTime(int32_t time) {
    qwin_ClockFollow(time);
    gState.ClockFromJournal = true;
}

void LeaveJournalTime() {
    if (gState.ClockFromJournal) {
        qwin_ClockLive();
        gState.ClockFromJournal = false;
    }
}

// Sends a played message to its window, with the key state, the last
// message and the clock brought in step as if it had been retrieved.
void SendPlayed(const MSG& msg) {
    qwin_NoteInputMessage(msg);
    gState.LastMessage = msg;
    // As live input is: the window is asked for its cursor before a move or a press.
    UINT m = msg.message;
    if (m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN ||
        m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK) {
        SendMessage(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd),
                    MAKELPARAM(HTCLIENT, static_cast<int>(m)));
        if (!IsWindow(msg.hwnd))
            return;
    }
    SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// A popup menu's recorded choice that the getter read before the popup was
// opened: a popup opened while a message is dispatched records its choice
// before that message is recorded, so the choice comes first when played. It
// is kept for the popup until the next played message has been handled; the
// idle passes recorded in between do not count.
struct KeptPopupChoice {
    bool kept = false;
    int32_t command = 0;
    bool expires = false;
};
KeptPopupChoice gPopupChoice;

// Menu commands that a poll read while it looked for a pointer or a key
// message. A poll has no place to run a command, so each is held back, in
// order: a popup menu opened next takes the first as its recorded choice,
// else the getter plays them before the journal's next records. Dropping one
// would lose the user's command (an Undo chosen right after a tool's point
// list ended, while the tool waits for the buttons to come up).
// A held command belongs to the playback that read it: a new one (a
// recording or a playback begun) drops what an earlier one left.
struct HeldBack {
    std::deque<JournalEvent> events;
    uint64_t session = 0;

    bool Empty() {
        if (session != Journal::SessionCount())
            events.clear();
        return events.empty();
    }
};
HeldBack gHeldBack;

bool IsMenuCommand(const JournalEvent& ev) {
    return ev.lParam == JOURNAL_MENU_COMMAND && ev.time != 0;
}

bool ReadPlayed(JournalEvent* ev) {
    if (!gHeldBack.Empty()) {
        *ev = gHeldBack.events.front();
        gHeldBack.events.pop_front();
        return true;
    }
    return Journal::ReadEvent(ev);
}

// The next journal record for a poll (records held back are not the poll's):
// false for none and for a menu command, which is held back.
bool ReadForPoll(JournalEvent* ev) {
    if (!Journal::ReadEvent(ev))
        return false;
    if (IsMenuCommand(*ev)) {
        gHeldBack.Empty();
        gHeldBack.session = Journal::SessionCount();
        gHeldBack.events.push_back(*ev);
        return false;
    }
    return true;
}

void Playback(int16_t* x, int16_t* y, uint8_t* key, int16_t* buttons, int16_t* window) {
    JournalEvent ev;
    if (!ReadPlayed(&ev)) {
        LeaveJournalTime();
        return;
    }
    if (ev.time == 0) {
        if (ev.lParam == JOURNAL_MENU_COMMAND) {
            gPopupChoice.kept = true;
            gPopupChoice.command = ev.message;
            gPopupChoice.expires = false;
        } else {
            // An empty record is an idle pass of the getter: it played back
            // as it was recorded, with no tool event. The live getter is idle
            // only once no paint is pending, so the current drawing window's
            // paint is served first (one for all its invalidations).
            if (app_State() != nullptr)
                win_PaintNow(app_State()->CurDrawWindow);
            SetEventTaken();
        }
        return;
    }
    if (gPopupChoice.expires)
        gPopupChoice = KeptPopupChoice();
    else if (gPopupChoice.kept)
        gPopupChoice.expires = true;
    WinServices& s = win_Services();
    // A menu command names no window (and its time is no message time): it
    // plays whether or not a drawing window is open.
    if (ev.lParam == JOURNAL_MENU_COMMAND) {
        s.InvokeMenuCommand(static_cast<uint16_t>(ev.message & 0xFFFF));
        gState.ButtonState = 0;
        return;
    }
    MSG msg;
    if (!win_EventToMessage(&msg, ev))
        return;  // a record that names no live window is skipped
    FollowJournalTime(ev.time);
    if (s.DialogKeyFilter(&msg)) {
        SetEventTaken();
        return;
    }
    if (ev.lParam == JOURNAL_REPAINT) {
        if (WindowRecord* r = win_GetWindowRecord(msg.hwnd))
            r->Repaint();
        return;
    }
    SendPlayed(msg);
    win_TrackModifierKeys();
    // The outputs as the live getter gives them for the same message.
    if (WindowRecord* r = win_GetWindowRecord(msg.hwnd); r && window)
        *window = r->index;
    if (buttons)
        *buttons = gState.ButtonState;
    if (key)
        *key = gState.KeyCode;
    MSG rel = ClientRelative(msg);
    if (x)
        *x = static_cast<int16_t>(rel.pt.x);
    if (y)
        *y = static_cast<int16_t>(rel.pt.y);
}

void ThreadTimerProc(HWND, UINT, uintptr_t, int64_t) {
    if (gTimerCallback)
        gTimerCallback();
}

}  // namespace

WinEventState& win_EventState() {
    return gState;
}

bool win_TakePlayedPopupChoice(int32_t* command) {
    if (!gPopupChoice.kept && !gHeldBack.Empty()) {
        if (command)
            *command = gHeldBack.events.front().message;
        gHeldBack.events.pop_front();
        return true;
    }
    if (!gPopupChoice.kept)
        return false;
    if (command)
        *command = gPopupChoice.command;
    gPopupChoice = KeptPopupChoice();
    return true;
}

void win_ResetEventState() {
    LeaveJournalTime();
    gPopupChoice = KeptPopupChoice();
    gHeldBack = HeldBack();
    gState = WinEventState();
}

void win_GetNextEvent(int16_t* x, int16_t* y, uint8_t* key, int16_t* buttons, int16_t* window, int16_t mode) {
    if (app_State())
        app_State()->EventReady = 0;
    gState.KeyCode = WIN_KEY_NONE;
    gState.TabPending = false;
    if (window)
        *window = -1;
    if (key)
        *key = WIN_KEY_NONE;

    if (Journal::IsPlaying() || !gHeldBack.Empty()) {
        win_TrackModifierKeys();
        Playback(x, y, key, buttons, window);
        return;
    }
    LeaveJournalTime();

    win_TrackModifierKeys();
    WinServices& s = win_Services();
    MSG msg;
    for (;;) {
        if (mode != WIN_IDLE) {
            if (GetMessage(&msg, nullptr, 0, 0) == -1)
                return;
            if (s.SpaceMouseHandleMessage(msg))
                return;
        } else if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            SetEventTaken();
            if (buttons)
                *buttons = gState.ButtonState;
            RecordEmpty();
            s.SpaceMouseHandleMessage(MSG{});
            return;
        } else if (s.SpaceMouseHandleMessage(msg)) {
            // Device events arrive as queued messages: the 3D mouse sees every
            // message first, in either mode.
            return;
        }
        // Timers run at once and are never reported.
        if (msg.message != WM_TIMER)
            break;
        Record(msg);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    HWND frame = win_FrameWindow();
    HWND client = win_MdiClient();
    if (msg.message == WM_DROPFILES && client && msg.hwnd == client && frame)
        SendMessage(frame, WM_DROPFILES, msg.wParam, msg.lParam);

    if (win_BuiltInShortcut(msg.hwnd, &msg)) {
        ControlUsed();
        return;
    }
    if (!win_EditOwnsKey(&msg) &&
        ((client && TranslateMDISysAccel(client, &msg)) || (frame && s.TranslateAccelerator(frame, &msg)))) {
        SetEventTaken();
        gState.ControlTaken = (GetAsyncKeyState(VK_CONTROL) & 0x8000) ? 1 : 0;
        if (gState.ControlTaken)
            ControlUsed();
        return;
    }
    if (s.DialogKeyFilter(&msg)) {
        Record(msg);
        SetEventTaken();
        return;
    }
    if (!win_RouteEditKey(&msg))
        TranslateMessage(&msg);
    gState.LastMessage = msg;
    // A press on a window's margin may start a tracking loop inside its
    // dispatch (a palette caption's drag or button): it is recorded first, so
    // the journal keeps it ahead of the moves that loop takes.
    const bool recordedFirst = msg.message == WM_NCLBUTTONDOWN;
    if (recordedFirst)
        Record(msg);
    DispatchMessage(&msg);
    win_TrackModifierKeys();

    WindowRecord* record = nullptr;
    if (msg.hwnd) {
        record = win_GetWindowRecord(msg.hwnd);
        // Only a window without a record of its own (a control) stands for its
        // parent; a palette, whose owner is the frame, is reported itself.
        HWND parent = nullptr;
        if (record) {
            if (window)
                *window = record->index;
        } else if (app_State() && (parent = GetParent(msg.hwnd)) != nullptr) {
            record = win_GetWindowRecord(parent);
        }
        if (!frame || parent != frame)
            win_NotifyPointer(record, msg.pt.x, msg.pt.y);
    }
    if (buttons)
        *buttons = gState.ButtonState;
    if (gState.TabPending) {
        gState.KeyCode = WIN_KEY_TAB;
        bool toDrawing =
            win_GetWindowRecord(msg.hwnd) ||
            (app_State() && win_IsValidWindow(app_State()->CurDrawWindow) && frame && msg.hwnd == frame);
        if (app_State() && toDrawing && win_EditBar() && !(GetAsyncKeyState(VK_CONTROL) & 0x8000))
            win_EditBar()->NextField();
    }
    if (key)
        *key = gState.KeyCode;
    MSG rel = ClientRelative(msg);
    if (x)
        *x = static_cast<int16_t>(rel.pt.x);
    if (y)
        *y = static_cast<int16_t>(rel.pt.y);
    if (!recordedFirst)
        Record(msg);
}

void win_ServeProgress(HWND dialog) {
    // Bounded, so that a window that keeps asking for paint cannot hold the work.
    constexpr int kMostServed = 64;
    MSG msg;
    for (int served = 0; dialog != nullptr && IsWindow(dialog) && served < kMostServed &&
                         PeekMessage(&msg, dialog, 0, 0, PM_REMOVE);
         ++served) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    for (int served = 0; served < kMostServed && PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
         ++served)
        DispatchMessage(&msg);
}

int16_t win_PollMouseButton() {
    if (gState.ScrollBusy)
        return 0;
    if (Journal::IsPlaying()) {
        JournalEvent ev;
        MSG msg;
        if (ReadForPoll(&ev) && ev.time != 0 && win_EventToMessage(&msg, ev)) {
            FollowJournalTime(ev.time);
            SendPlayed(msg);
        }
        return gState.ButtonState;
    }
    LeaveJournalTime();
    MSG msg;
    if (!PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        RecordEmpty();
        // The release of a button may have gone to a popup menu's or a
        // dialog's own loop and never reach a drawing window: with nothing
        // queued, the device says whether a button is still down. A button
        // left down here would be reported with the next event and read as a
        // fresh click (a context menu that opens again by itself).
        const uint32_t downs = WIN_MOUSE_PRIMARY_DOWN | WIN_MOUSE_SECONDARY_DOWN | WIN_MOUSE_MIDDLE_DOWN;
        if (gState.ButtonState != 0 && (win_GetMouseButtons() & downs) == 0)
            gState.ButtonState = 0;
        return gState.ButtonState;
    }
    HWND frame = win_FrameWindow();
    HWND client = win_MdiClient();
    if (!((client && TranslateMDISysAccel(client, &msg)) ||
          (frame && win_Services().TranslateAccelerator(frame, &msg)))) {
        TranslateMessage(&msg);
        gState.LastMessage = msg;
        DispatchMessage(&msg);
    }
    Record(msg);
    return gState.ButtonState;
}

uint8_t win_GetKeyDown() {
    if (Journal::IsPlaying()) {
        JournalEvent ev;
        if (!ReadForPoll(&ev))
            return WIN_KEY_NONE;
        MSG msg;
        if (ev.time != 0 && win_EventToMessage(&msg, ev)) {
            FollowJournalTime(ev.time);
            SendPlayed(msg);
        }
        return static_cast<uint8_t>(ev.wParam & 0xFF);
    }
    LeaveJournalTime();
    MSG msg;
    if (!PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
        RecordEmpty();
        return WIN_KEY_NONE;
    }
    Record(msg);
    return static_cast<uint8_t>(msg.wParam & 0xFF);
}

int16_t win_CheckEscape() {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
        return 0;
    if ((msg.wParam & 0xFF) != VK_ESCAPE)
        return 0;
    if (app_State())
        app_State()->EscapePressed() = 1;
    return 1;
}

int16_t win_IsKeyDown(int vk) {
    return (GetKeyState(vk) & 0x8000) ? 1 : 0;
}

int64_t win_GetTicks(int64_t* out) {
    int64_t ticks = qwin_ClockNow() * 60 / 1000;
    if (out)
        *out = ticks;
    return ticks;
}

double win_Clock() {
    return static_cast<double>(qwin_ClockNow());
}

void win_Delay(int32_t n) {
    if (n <= 0)
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(int64_t(n) * 10));
}

void win_Beep(int32_t) {
    MessageBeep(MB_OK);
}

void win_GetDate(int16_t* day, int16_t* month, int16_t* year) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (day)
        *day = static_cast<int16_t>(local.tm_mday);
    if (month)
        *month = static_cast<int16_t>(local.tm_mon + 1);
    if (year)
        *year = static_cast<int16_t>(local.tm_year);
}

void win_SetTimerCallback(void (*callback)()) {
    gTimerCallback = callback;
    if (callback && !gTimerId) {
        gTimerId = SetTimer(nullptr, 1, 16, ThreadTimerProc);
    } else if (!callback && gTimerId) {
        KillTimer(nullptr, gTimerId);
        gTimerId = 0;
    }
}

uintptr_t win_ThreadTimerId() {
    return gTimerId;
}

int16_t win_RouteEditKey(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN)
        return 0;
    int vk = static_cast<int>(msg->wParam & 0xFF);
    if (vk != VK_TAB && vk != VK_RETURN)
        return 0;
    if (!app_State() || !win_IsValidWindow(app_State()->CurDrawWindow) || !IsWindow(msg->hwnd))
        return 0;
    if (qwin_ClassName(msg->hwnd) == "Edit") {
        // A multi-line field that takes Return as a line break (the in-place
        // text over a drawing) keeps it: Return there is typing, not the
        // edit bar's commit.
        constexpr uintptr_t kMultiLine = 0x0004;   // ES_MULTILINE
        constexpr uintptr_t kWantReturn = 0x1000;  // ES_WANTRETURN
        const auto style = static_cast<uintptr_t>(GetWindowLongPtr(msg->hwnd, GWL_STYLE));
        if (vk == VK_RETURN && (style & (kMultiLine | kWantReturn)) == (kMultiLine | kWantReturn))
            return 0;
        PostMessage(win_TableWindow(app_State()->CurDrawWindow), WM_COMMAND,
                    vk == VK_RETURN ? WIN_CMD_FIELD_ACCEPT : WIN_CMD_FIELD_NEXT, 0);
        return 1;
    }
    if (vk == VK_TAB && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        gState.TabPending = true;
        return 1;
    }
    return 0;
}

int16_t win_EditOwnsKey(const MSG* msg) {
    if (!msg || !IsWindow(msg->hwnd) || qwin_ClassName(msg->hwnd) != "Edit")
        return 0;
    // Control+A comes as its key press and as the character 1 the press
    // types; an accelerator may name either.
    constexpr WPARAM kControlA = 1;
    if (msg->message == WM_CHAR)
        return msg->wParam == kControlA ? 1 : 0;
    if (msg->message != WM_KEYDOWN)
        return 0;
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    return (msg->wParam & 0xFF) == 'A' && control && !alt ? 1 : 0;
}

// The shortcuts do not depend on the window the key went to (a key without a
// window counts as sent to the focus window).
int16_t win_BuiltInShortcut(HWND, const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return 0;
    int vk = static_cast<int>(msg->wParam & 0xFF);
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU)
        return 0;
    if (!(GetKeyState(VK_CONTROL) & 0x8000))
        return 0;
    int command = 0;
    switch (vk) {
        case VK_F4:
            command = 33028;
            break;
        case VK_OEM_4:
            command = 33815;
            break;
        case VK_OEM_6:
            command = 33814;
            break;
        default:
            return 0;
    }
    PostMessage(win_FrameWindow(), WM_COMMAND, WIN_SHORTCUT_BASE + static_cast<WPARAM>(command), 0);
    return 1;
}

void win_NotifyPointer(WindowRecord* record, int32_t x, int32_t y) {
    if (record)
        record->Hover(x, y);
    else
        win_Services().CloseHoverPopup(0);
}
