// Shared pieces of the window-layer tests: the application, a class whose
// procedure records every message, and a reset between cases.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/winapp.h"
#include "platform/win/winclock.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/support/qt_app.h"

namespace torvex::test {

struct SeenMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<SeenMessage>& Seen() {
    static std::vector<SeenMessage> seen;
    return seen;
}

// Records the message, then default processing.
inline LRESULT RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Seen().push_back({h, m, w, l});
    return DefWindowProc(h, m, w, l);
}

inline const char* kRecordingClass = "Test Recording";

inline void RegisterRecordingClass() {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = 20;
    wc.hasBackground = true;
    wc.background = RGB(200, 200, 200);
    wc.lpszClassName = kRecordingClass;
    RegisterClass(wc);
}

// The messages of one kind a window got, in order.
inline std::vector<SeenMessage> SeenOf(HWND h, UINT m) {
    std::vector<SeenMessage> out;
    for (const SeenMessage& s : Seen())
        if (s.hwnd == h && s.message == m)
            out.push_back(s);
    return out;
}

class WinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QtApp();
        qwin_Init();
        RegisterRecordingClass();
        qwin_ClearQueue();
        qwin_ResetKeyState();
        qwin_ClockLive();
        Seen().clear();
    }
    void TearDown() override {
        for (HWND h : made_)
            DestroyWindow(h);
        qwin_FlushDeletes();
        qwin_ClearQueue();
        qwin_ResetKeyState();
        Seen().clear();
    }
    // A visible top-level recording window.
    HWND MakeTop(int x, int y, int w, int h, uint32_t style = WS_POPUP | WS_VISIBLE) {
        HWND hwnd = CreateWindowEx(0, kRecordingClass, "top", style, x, y, w, h, nullptr, 0, nullptr);
        made_.push_back(hwnd);
        return hwnd;
    }
    // Takes every pending message without waiting and dispatches it.
    int Drain() {
        int n = 0;
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
            ++n;
        }
        return n;
    }
    std::vector<HWND> made_;
};

}  // namespace torvex::test
