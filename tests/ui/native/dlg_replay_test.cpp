// A dialog built from the native control wrappers and a test dialog object is
// driven by injected input while a journal records; it is then built again
// and the journal played with no live input. The events the dialog object
// sees must be the same, and must be the ones the dialog procedure promises:
// programmatic text flagged, typed text not; the focus events after the focus
// moved; Return and Escape as the OK and Cancel buttons; the Escape release as
// an ignored close request; a tab change refused only through the veto; a
// scroll bar at 0 stepping up to 0.
#include <QScrollBar>
#include <QTabBar>
#include <QtTest/QTest>
#include <functional>

#include "tests/ui/native/native_fixture.h"

namespace torvex::test {
namespace {

constexpr int32_t kFirst = 10;
constexpr int32_t kSecond = 11;
constexpr int32_t kFill = 12;
constexpr int32_t kFocus = 13;
constexpr int32_t kBar = 20;
constexpr int32_t kTabs = 30;

class DialogReplayTest : public NativeTest {
  protected:
    struct Windows {
        HWND first, second, fill, focus, bar, tabs;
    };

    // The dialog of both runs. Its handler puts text into the first field
    // when Fill is pressed, gives the dialog the focus when Focus is pressed,
    // and refuses every tab change after the first through the veto field
    // (answering nonzero without the veto the first time).
    Windows Build() {
        OpenDialog(RECT{300, 200, 700, 500});
        Windows w{};
        w.first = win_CreateEdit(hwnd_, kFirst, kelRect(10, 10, 150, 32), "", 0x10000000);
        w.second = win_CreateEdit(hwnd_, kSecond, kelRect(10, 40, 150, 62), "", 0x10000000);
        w.fill = win_CreatePushButton(hwnd_, kFill, kelRect(160, 10, 230, 34), "Fill", 0);
        w.focus = win_CreatePushButton(hwnd_, kFocus, kelRect(160, 40, 230, 64), "Focus", 0);
        HWND ok = win_CreatePushButton(hwnd_, KEL_ID_OK, kelRect(240, 10, 310, 34), "OK", 0);
        HWND cancel = win_CreatePushButton(hwnd_, KEL_ID_CANCEL, kelRect(240, 40, 310, 64), "Cancel", 0);
        w.bar = win_CreateSlider(hwnd_, kBar, kelRect(10, 80, 210, 98), 0x1);
        w.tabs = win_CreateTabSet(hwnd_, kTabs, kelRect(10, 110, 300, 260), 0);
        D().Add(KEL_KIND_EDIT, kFirst, 0x10000000, w.first);
        TestControl* first = D().controls.back().get();
        D().Add(KEL_KIND_EDIT, kSecond, 0x10000000, w.second);
        D().Add(KEL_KIND_PUSHBUTTON, kFill, 0, w.fill);
        D().Add(KEL_KIND_PUSHBUTTON, kFocus, 0, w.focus);
        D().Add(KEL_KIND_PUSHBUTTON, KEL_ID_OK, 0, ok);
        D().Add(KEL_KIND_PUSHBUTTON, KEL_ID_CANCEL, 0, cancel);
        D().Add(KEL_KIND_SLIDER, kBar, 0x1, w.bar);
        D().Add(KEL_KIND_TABSET, kTabs, 0, w.tabs);
        win_SliderSetRange(w.bar, 0, 10000);
        win_SliderSetSteps(w.bar, 5, 1000);
        win_TabInsert(w.tabs, -1, "One");
        win_TabInsert(w.tabs, -1, "Two");
        HWND dialogWindow = hwnd_;
        int changes = 0;
        D().handler = [first, dialogWindow, changes](int32_t target, kelEvent* ev) mutable {
            if (ev->code == KEL_BTN_PRESSED && target == kFill)
                first->PutText("7");
            if (ev->code == KEL_BTN_PRESSED && target == kFocus)
                SetFocus(dialogWindow);
            if (ev->code == KEL_TAB_CHANGING) {
                ev->result = 1;
                if (changes++ > 0)
                    static_cast<kelEventTabSet*>(ev)->veto = 1;
            }
        };
        Drain();
        D().seen.clear();
        return w;
    }

    void Live(const Windows& w) {
        QWidget* tabs = qwin_Widget(w.tabs);
        auto* bar = qobject_cast<QTabBar*>(tabs);
        QWidget* scroll = qwin_Widget(w.bar);
        std::vector<std::function<void()>> actions = {
            [&] { QTest::mouseClick(qwin_Widget(w.first), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); },
            [&] { QTest::keyClicks(qwin_Widget(w.first), "12"); },
            [&] { QTest::mouseClick(qwin_Widget(w.fill), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8)); },
            [&] { QTest::mouseClick(qwin_Widget(w.first), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); },
            [&] { QTest::keyClick(qwin_Widget(w.first), Qt::Key_Tab); },
            [&] { QTest::keyClicks(qwin_Widget(w.second), "4"); },
            [&] {
                QTest::mouseClick(scroll, Qt::LeftButton, Qt::NoModifier, QPoint(3, scroll->height() / 2));
            },
            [&] { QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center()); },
            [&] { QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center()); },
            [&] { QTest::mouseClick(qwin_Widget(w.focus), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8)); },
            [&] { QTest::keyClick(qwin_Widget(hwnd_), Qt::Key_Return); },
            [&] { QTest::keyClick(qwin_Widget(hwnd_), Qt::Key_Escape); },
        };
        for (auto& action : actions) {
            action();
            Drain();
        }
    }

    void Play() {
        for (int guard = 0; Journal::IsPlaying() && guard < 100000; ++guard)
            Get(WIN_IDLE);
        Drain();
    }

    std::vector<std::string> Events() const {
        std::vector<std::string> out = dialog_->Log();
        return out;
    }

    static bool Has(const std::vector<std::string>& log, const std::vector<std::string>& sequence) {
        size_t at = 0;
        for (const std::string& s : log)
            if (at < sequence.size() && s == sequence[at])
                ++at;
        return at == sequence.size();
    }
};

TEST_F(DialogReplayTest, PlaybackGivesTheDialogTheSameEvents) {
    Windows w = Build();
    journal_MemoryRecorder().StartRecording();
    Live(w);
    journal_MemoryRecorder().Stop();
    std::vector<std::string> live = Events();
    std::vector<JournalEvent> journal = journal_MemoryRecorder().Events();
    char text[16] = {};
    GetWindowText(w.first, text, sizeof text);
    std::string liveFirst = text;
    GetWindowText(w.second, text, sizeof text);
    std::string liveSecond = text;
    int32_t liveTab = -1;
    win_TabGetCurSel(w.tabs, &liveTab, nullptr, 0);

    // What the live run must show, in this order.
    EXPECT_TRUE(Has(live, {"10:8/2048", "10:8/2048", "12:5/1280", "10:8/2048 setting"}))
        << "typed text unflagged, the handler's text flagged";
    EXPECT_TRUE(Has(live, {"10:0/3 key 9", "10:8/2050", "11:8/2049", "11:8/2048"})) << "Tab: kill, then set";
    EXPECT_TRUE(Has(live, {"20:9/2306 pos 0"})) << "the scroll bar at 0 steps up to 0";
    EXPECT_TRUE(Has(live, {"30:3/768", "30:3/769", "30:3/768"})) << "allowed once, then vetoed";
    EXPECT_TRUE(
        Has(live, {"13:5/1280", "100:0/3 key 7", "98:5/1280", "100:0/3 key 5", "99:5/1280", "100:1/259"}))
        << "Return and Escape, then the Escape release";
    EXPECT_EQ(liveFirst, "7");
    EXPECT_EQ(liveSecond, "4");
    EXPECT_EQ(liveTab, 1) << "the vetoed change kept the second tab";
    EXPECT_TRUE(IsWindow(hwnd_) && IsWindowVisible(hwnd_)) << "the ignored close request kept the dialog";

    CloseDialog();
    qwin_ClearQueue();
    qwin_ResetKeyState();
    win_ResetEventState();
    w = Build();
    qwin_ClockLive();
    journal_MemoryRecorder().StartPlayback(journal);
    Play();

    EXPECT_EQ(Events(), live);
    GetWindowText(w.first, text, sizeof text);
    EXPECT_EQ(text, liveFirst);
    GetWindowText(w.second, text, sizeof text);
    EXPECT_EQ(text, liveSecond);
    int32_t tab = -1;
    win_TabGetCurSel(w.tabs, &tab, nullptr, 0);
    EXPECT_EQ(tab, liveTab);
}

}  // namespace
}  // namespace torvex::test
