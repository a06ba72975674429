// The program's window set-up for the event-loop tests: the application
// state, the frame with its MDI client, drawing windows with fake records,
// fake services that log what the window layer asks of the layers above it,
// and a reader of the getter's outputs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winmsgrec.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winclock.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmdi.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/support/qt_app.h"

namespace torvex::test {

// Everything the fakes heard, in order, as readable lines.
inline std::vector<std::string>& Calls() {
    // As a local static of an inline function, this is a single list for the whole test program
    // and outlives each test, so SetUp has to empty it.
    static std::vector<std::string> calls;
    return calls;
}

inline void Call(const std::string& line) {
    Calls().push_back(line);
}

// A window record that logs what the procedures ask of it; activation makes
// it the current drawing window, as the real one does.
class FakeRecord : public WindowRecord {
  public:
    explicit FakeRecord(int16_t idx, int16_t k = WIN_KIND_DRAWING) {
        index = idx;
        kind = k;
    }
    // The index goes into globals->CurDrawWindow only while there are globals; the line is logged
    // either way. Record 3 with refresh 1 sets CurDrawWindow to 3 and logs "activate 3 1".
    void Activate(int16_t refresh) override {
        if (globals)
            globals->CurDrawWindow = index;
        Call("activate " + std::to_string(index) + " " + std::to_string(refresh));
    }
    void Close() override { Call("close " + std::to_string(index)); }
    void Command() override { Call("command " + std::to_string(index)); }
    void DoubleClick(int16_t flag, int16_t x, int16_t y) override {
        Call("double " + std::to_string(index) + " " + std::to_string(flag) + " " + std::to_string(x) + "," +
             std::to_string(y));
    }
    // Counted, not logged, so pointer moves do not fill the list of calls that tests compare; the
    // position is dropped.
    void Hover(int32_t, int32_t) override { ++hovers; }
    void Moved() override { Call("moved " + std::to_string(index)); }
    void Repaint() override { Call("repaint " + std::to_string(index)); }
    void Resized() override { Call("resized " + std::to_string(index)); }
    int hovers = 0;
};

// Requests are logged through Call, while plain queries answer silently from the public fields,
// which a test sets before it runs the getter. The window layer borrows the object, so it has to
// stay alive until win_SetServices(nullptr).
class FakeServices : public WinServices {
  public:
    void DoMenuCommand(int16_t menu, int16_t item) override {
        Call("menu " + std::to_string(menu) + " " + std::to_string(item));
    }
    void LeaveCurrentTool() override { Call("leave tool"); }
    // The id decides nothing: each call is logged and gets the preset invokeResult.
    MenuInvokeResult InvokeMenuCommand(uint16_t id) override {
        Call("invoke " + std::to_string(id));
        return invokeResult;
    }
    // Derived from the same field as InvokeMenuCommand's answer, so the two cannot disagree. It
    // logs nothing, so a mere query leaves no trace in Calls.
    bool HasMenuCommand(uint16_t) override {
        return invokeResult == MenuInvokeResult::InvokedMain ||
               invokeResult == MenuInvokeResult::InvokedEmpty;
    }
    // std::to_string writes a double with six decimals, so a vertical scroll to 0.5 reads "scroll
    // v 0.500000".
    void ScrollCurrentView(bool vertical, double value) override {
        Call(std::string("scroll ") + (vertical ? "v " : "h ") + std::to_string(value));
    }
    // No window is made, only a number handed out: the first call logs and returns 10, the next
    // 11. The table has nothing at that index unless the test adds a window there.
    int16_t CreateDrawingWindow() override {
        Call("new window " + std::to_string(nextWindow));
        return nextWindow++;
    }
    void RememberWindowName(int16_t index) override { Call("remember name " + std::to_string(index)); }
    void RestoreWindowName(int16_t index) override { Call("restore name " + std::to_string(index)); }
    // Folder and name are joined with no separator, so the folder has to bring its own: "a/" and
    // "b" in mode 1 give "open a/b 1".
    void OpenNamedFile(const std::string& folder, const std::string& name, int mode) override {
        Call("open " + folder + name + " " + std::to_string(mode));
    }
    void CloseHelp() override { Call("close help"); }
    bool MainMenuBarExists() override { return true; }
    void EnableMainMenuItem(int16_t menu, int16_t item, bool enable) override {
        Call("enable " + std::to_string(menu) + " " + std::to_string(item) + " " + std::to_string(enable));
    }
    bool ClipboardHasPicture() override { return clipboardPicture; }
    void ConverterProgress(const std::string& text) override { Call("converter progress " + text); }
    void ConverterDone(const std::string& text) override { Call("converter done " + text); }
    // One shared bit is enough: with dialogFlags 6, asking for 4 or 5 gives true and asking for 1
    // gives false. The default 0 answers false to everything.
    bool DialogHasFlags(void*, uint32_t flags) override { return (dialogFlags & flags) != 0; }
    HDC CurrentPort() override { return port; }
    void SetCurrentPort(HDC dc) override { port = dc; }
    // A key of 0 switches accelerators off. Otherwise a key-down of just that key counts as
    // translated, while its key-up does not; the window is ignored and the message left unchanged.
    bool TranslateAccelerator(HWND, MSG* msg) override {
        return acceleratorKey && msg->message == WM_KEYDOWN &&
               static_cast<int>(msg->wParam) == acceleratorKey;
    }

    MenuInvokeResult invokeResult = MenuInvokeResult::InvokedMain;
    int16_t nextWindow = 10;
    uint32_t dialogFlags = 0;
    int acceleratorKey = 0;
    bool clipboardPicture = false;
    HDC port = nullptr;
};

// One getter call's outputs.
struct GotEvent {
    // -999 marks an output the getter did not write. The key starts at 0 instead, so an unwritten
    // key looks the same as a reported key of 0.
    int16_t x = -999;
    int16_t y = -999;
    uint8_t key = 0;
    int16_t buttons = -999;
    int16_t window = -999;

    bool operator==(const GotEvent&) const = default;
};

// std::to_string promotes the 8-bit key to int, so it prints as a number and not as a character:
// "(5,7 key 13 buttons 1 window 3)".
inline std::string Describe(const GotEvent& e) {
    return "(" + std::to_string(e.x) + "," + std::to_string(e.y) + " key " + std::to_string(e.key) +
           " buttons " + std::to_string(e.buttons) + " window " + std::to_string(e.window) + ")";
}

// Most of what the window layer keeps is global, so each test starts by resetting it and ends by
// taking its windows down. Tests add windows with the Add helpers, feed input and read the outcome
// from Get, Drain and Calls.
class WindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Qt allows no widget before its application object exists, so this precedes all window
        // work.
        QtApp();
        qwin_Init();
        ASSERT_TRUE(win_RegisterWindowClasses());
        ASSERT_TRUE(win_RegisterDialogClasses());
        state_ = std::make_unique<AppSettingsScope>();
        // Installed before the frame is created, so that whatever the window layer asks during
        // creation reaches the fake.
        win_SetServices(&services_);
        // Recorder, journal backend, queue and key state are global; leftovers of an earlier test
        // would otherwise play into this one.
        journal_MemoryRecorder().Stop();
        Journal::SetBackend(nullptr);
        qwin_ClearQueue();
        qwin_ResetKeyState();
        win_ResetEventState();
        qwin_SetDoubleClickTime(500);
        Calls().clear();
        frame_ = win_CreateFrame();
        ASSERT_TRUE(frame_);
        ASSERT_TRUE(win_MdiClient());
        // Creating the frame can leave paints and posted messages behind. They are drained here
        // and the lines they logged cleared, so a test sees only what it causes itself.
        Drain();
        Calls().clear();
    }

    void TearDown() override {
        journal_MemoryRecorder().Stop();
        // A test may have put the clock on fixed times, as the value dialog's input does with
        // qwin_ClockFollow; the next test needs it live again.
        qwin_ClockLive();
        // Windows go while services and application state still stand, because their procedures
        // may call on both as they are destroyed.
        DestroyWorld();
        win_SetEditBar(nullptr);
        win_SetServices(nullptr);
        state_.reset();
    }

    // Every window, the table, the queue, the key and event state go.
    void DestroyWorld() {
        // The handle is null if SetUp stopped early, and stale if the test destroyed the frame
        // itself. The palettes below are owned by the frame and may already have gone with it,
        // hence the same check there.
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        for (HWND h : extra_)
            if (IsWindow(h))
                DestroyWindow(h);
        extra_.clear();
        qwin_FlushDeletes();
        for (int16_t i = 0; i < WIN_TABLE_SIZE; ++i)
            win_SetTableWindow(i, nullptr);
        // Windows hold their records as raw pointers, so the records are freed only after the
        // windows, their deferred deletes and the table entries are gone.
        records_.clear();
        qwin_ClearQueue();
        qwin_ResetKeyState();
        win_ResetEventState();
    }

    // A drawing window in the MDI client at table index idx, with a fake record.
    HWND AddDrawingWindow(int16_t idx, int x = 0, int y = 0, int w = 200, int h = 150) {
        MDICREATESTRUCT mc;
        mc.szClass = WIN_CLASS_CHILD;
        mc.szTitle = "drawing";
        mc.x = x;
        mc.y = y;
        mc.cx = w;
        mc.cy = h;
        auto hwnd = reinterpret_cast<HWND>(
            SendMessage(win_MdiClient(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
        // EXPECT and not ASSERT, since a gtest ASSERT returns without a value and so cannot stand
        // in a function that returns a handle.
        EXPECT_TRUE(hwnd);
        // The record is attached after creation, so messages sent while the window is being made
        // do not reach it. Growing the vector moves the unique_ptrs, not the records, so pointers
        // given out earlier stay valid.
        records_.push_back(std::make_unique<FakeRecord>(idx));
        win_SetWindowRecord(hwnd, records_.back().get());
        win_SetTableWindow(idx, hwnd);
        return hwnd;
    }

    // A palette or bar window (frameless tool window) at table index idx.
    HWND AddMenuWindow(int16_t idx, int16_t kind, int x, int y, int w, int h) {
        HWND hwnd = CreateWindowEx(0, WIN_CLASS_MENU, "palette", WS_POPUP | WS_VISIBLE, x, y, w, h, frame_, 0,
                                   nullptr);
        EXPECT_TRUE(hwnd);
        records_.push_back(std::make_unique<FakeRecord>(idx, kind));
        win_SetWindowRecord(hwnd, records_.back().get());
        win_SetTableWindow(idx, hwnd);
        // Kept apart from the frame's own handle so that DestroyWorld can also take down a palette
        // that outlived the frame.
        extra_.push_back(hwnd);
        return hwnd;
    }

    // The cast is unchecked: pass only windows from AddDrawingWindow or AddMenuWindow, whose
    // records are FakeRecords.
    FakeRecord* RecordOf(HWND h) { return static_cast<FakeRecord*>(win_GetWindowRecord(h)); }

    // The default mode waits, so input must be queued or a timer running before the call; Drain
    // passes WIN_IDLE instead.
    GotEvent Get(int16_t mode = WIN_WAIT) {
        GotEvent e;
        win_GetNextEvent(&e.x, &e.y, &e.key, &e.buttons, &e.window, mode);
        return e;
    }

    // Runs the getter without waiting until nothing is left; the events it reported.
    std::vector<GotEvent> Drain() {
        std::vector<GotEvent> out;
        // The limit keeps a window that repaints without end, or a repeating timer, from hanging
        // the test.
        for (int guard = 0; guard < 10000; ++guard) {
            if (globals)
                globals->EventReady = 0;
            GotEvent e = Get(WIN_IDLE);
            // EventReady was zeroed before the call, so a set flag comes from this call. The loop
            // ends only if the queue is empty too and no paint, timer or posted message is due;
            // that last event is not returned.
            if (globals && globals->EventReady && qwin_QueueLength() == 0 &&
                !GetQueueStatus(QS_PAINT | QS_TIMER | QS_POSTMESSAGE))
                break;
            out.push_back(e);
        }
        return out;
    }

    FakeServices services_;
    std::unique_ptr<AppSettingsScope> state_;
    HWND frame_ = nullptr;
    std::vector<HWND> extra_;
    std::vector<std::unique_ptr<FakeRecord>> records_;
};

}  // namespace torvex::test
