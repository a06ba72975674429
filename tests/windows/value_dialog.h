// The modal "Value" dialog of the record-and-play tests: a line edit, OK and
// Cancel in a dialog window of the window layer, run on its own loop on the
// event getter. Live, its input comes from timers that fire while the getter
// waits: a click into the edit, "12.5", a backspace and a click on OK. Its
// procedure logs every command, close and input message it gets; the loop
// reports "dialog result <1 OK, 2 Cancel> text <edit text>" as a call.
#pragma once

#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/windows/windows_fixture.h"

namespace torvex::test {

struct ValueDialogState {
    bool done = false;
    int result = 0;
    HWND edit = nullptr;
    // Where the procedure logs its messages (none: not logged).
    std::vector<std::string>* log = nullptr;
};

inline ValueDialogState& ValueDialog() {
    static ValueDialogState state;
    return state;
}

inline std::string Hex(uintptr_t v) {
    char b[32];
    std::snprintf(b, sizeof b, "%lx", static_cast<unsigned long>(v));
    return b;
}

// The dialog's procedure: logs commands and input, ends on OK or Cancel.
inline LRESULT ValueDialogProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    ValueDialogState& s = ValueDialog();
    bool input = (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
    if (s.log && (m == WM_COMMAND || m == WM_CLOSE || input))
        s.log->push_back(Hex(m) + " " + Hex(w) +
                         (m == WM_COMMAND ? "" : " " + Hex(static_cast<uintptr_t>(l))));
    if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        s.done = true;
        s.result = LOWORD(w) == IDOK ? 1 : 2;
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

// Live dialog input, one action per timer so each waits for the queue to empty.
inline void InjectValueDialogInput(HWND d) {
    auto* edit = qwin_Widget(ValueDialog().edit);
    auto* ok = qwin_Widget(GetDlgItem(d, IDOK));
    auto clock = [](int64_t ms) { qwin_ClockFollow(ms); };
    std::vector<std::function<void()>> actions = {
        [=] {
            clock(5000);
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        },
        [=] {
            clock(5100);
            QTest::keyClicks(edit, "12.5");
        },
        [=] {
            clock(5200);
            QTest::keyClick(edit, Qt::Key_Backspace);
        },
        [=] {
            clock(5300);
            QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        },
    };
    auto chain = std::make_shared<std::vector<std::function<void()>>>(actions);
    auto next = std::make_shared<std::function<void(size_t)>>();
    *next = [chain, next](size_t i) {
        if (i >= chain->size())
            return;
        (*chain)[i]();
        QTimer::singleShot(0, [next, i] { (*next)(i + 1); });
    };
    QTimer::singleShot(0, [next] { (*next)(0); });
}

// Runs the dialog: step is one getter call of its loop (idle while a journal
// plays, else waiting).
inline void RunValueDialog(const std::function<void(int16_t mode)>& step) {
    ValueDialogState& s = ValueDialog();
    std::vector<std::string>* log = s.log;
    s = ValueDialogState();
    s.log = log;
    static int object = 0;
    HWND d = win_CreateDialogWindow(nullptr, "Value", RECT{300, 300, 500, 380}, DLG_VISIBLE);
    ASSERT_TRUE(d);
    win_SetDialogObject(d, &object);
    s.edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 150, 22, d, 5, nullptr);
    CreateWindowEx(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 10, 45, 70, 24, d, IDOK, nullptr);
    CreateWindowEx(0, "Button", "Cancel", WS_CHILD | WS_VISIBLE, 90, 45, 70, 24, d, IDCANCEL, nullptr);
    win_BeginModal(d);
    if (!Journal::IsPlaying())
        InjectValueDialogInput(d);
    for (int guard = 0; !s.done && guard < 1000; ++guard)
        step(Journal::IsPlaying() ? WIN_IDLE : WIN_WAIT);
    char text[64] = {};
    GetWindowText(s.edit, text, sizeof text);
    Call(std::string("dialog result ") + std::to_string(s.result) + " text " + text);
    win_EndModal(d);
    win_DestroyDialogWindow(d);
    qwin_FlushDeletes();
}

}  // namespace torvex::test
