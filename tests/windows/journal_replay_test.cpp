// Record and play back: a frame with two drawing windows, a palette and a
// modal dialog (a line edit, OK and Cancel) is driven by injected Qt input
// while a scripted tool loop reads only the getter and a journal records.
// Every window is then rebuilt and the journal played with no live input: the
// getter's outputs, what the window records, services and key hooks were
// asked, the dialog procedure's messages, the edit's text and the dialog's
// result must equal the live run's, and the played OK must end the dialog.
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "platform/win/wincontrols.h"
#include "tests/windows/value_dialog.h"

namespace torvex::test {
namespace {

// What one run produced.
struct RunLog {
    std::vector<std::string> events;  // getter outputs that carry an event
    std::vector<std::string> calls;   // records, services, hooks
    std::vector<std::string> dialog;  // the dialog procedure's messages
};

RunLog* gLog = nullptr;

int16_t ShiftHook(int16_t a) {
    Call("shift hook " + std::to_string(a));
    return 0;
}
int16_t ControlHook(int16_t a) {
    Call("control hook " + std::to_string(a));
    return 0;
}
int16_t BothHook(int16_t a) {
    Call("both hook " + std::to_string(a));
    return 0;
}

class JournalReplayTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        win_SetDialogProcedures(ValueDialogProc, nullptr);
    }
    void TearDown() override {
        win_SetDialogProcedures(nullptr, nullptr);
        gLog = nullptr;
        ValueDialog().log = nullptr;
        WindowsTest::TearDown();
    }

    // The windows every run starts from.
    void Build() {
        drawing_[0] = AddDrawingWindow(0, 0, 0, 220, 160);
        drawing_[1] = AddDrawingWindow(1, 230, 0, 220, 160);
        palette_ = AddMenuWindow(5, 2, 600, 100, 60, 120);
        globals->SetShiftKeyHook(ShiftHook);
        globals->SetControlKeyHook(ControlHook);
        globals->SetControlShiftKeyHook(BothHook);
        Drain();
        SetFocus(drawing_[0]);
        Drain();
        Calls().clear();
    }

    // Everything goes: windows, queue, key and event state, the state object.
    void TearAllDown() {
        DestroyWorld();
        state_.reset();
        state_ = std::make_unique<AppSettingsScope>();
        frame_ = win_CreateFrame();
    }

    // One getter call of the tool loop; F2 in a drawing window opens the dialog.
    void Step(int16_t mode) {
        GotEvent e = Get(mode);
        if (e.window >= 0 || e.key != WIN_KEY_NONE)
            gLog->events.push_back(Describe(e));
        if (e.window >= 0 && e.key == WIN_KEY_F1 + 1)
            RunDialog();
    }

    // The modal dialog's own loop on the getter.
    void RunDialog() {
        RunValueDialog([this](int16_t mode) { Step(mode); });
    }

    static void Clock(int64_t ms) { qwin_ClockFollow(ms); }

    // The live input of the drawing windows and the palette, one action at a
    // time, each followed by the tool loop until the queue is empty.
    void RunLive() {
        QWidget* a = qwin_Widget(drawing_[0]);
        QWidget* b = qwin_Widget(drawing_[1]);
        QWidget* p = qwin_Widget(palette_);
        std::vector<std::function<void()>> actions = {
            [=] {
                Clock(1000);
                QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
            },
            // A double click: 200 ms apart, 2 px away.
            [=] {
                Clock(1200);
                QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(22, 30));
            },
            // A drag held for 30 ticks in the other window.
            [=] {
                Clock(2000);
                QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            },
            [=] {
                Clock(2200);
                QTest::mouseMove(b, QPoint(40, 25));
            },
            [=] {
                Clock(2500);
                QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
            },
            // Chords.
            [=] {
                Clock(3000);
                QTest::mouseClick(a, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 50));
            },
            [=] {
                Clock(3100);
                QTest::mouseClick(a, Qt::RightButton, Qt::ControlModifier, QPoint(55, 50));
            },
            [=] {
                Clock(3200);
                QTest::mouseMove(a, QPoint(60, 60));
            },
            // The wheel, the palette, typing.
            [=] {
                Clock(3500);
                QWheelEvent w(QPointF(30, 30), a->mapToGlobal(QPointF(30, 30)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(a, &w);
            },
            [=] {
                Clock(3600);
                QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
            },
            [=] {
                Clock(3700);
                QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(70, 70));
            },
            [=] {
                Clock(3800);
                QTest::keyClicks(a, "ab");
            },
            [=] {
                Clock(3900);
                QTest::keyClick(a, Qt::Key_Left);
            },
            // F2 opens the dialog; its input comes while it waits.
            [=] {
                Clock(4000);
                QTest::keyClick(a, Qt::Key_F2);
            },
            [=] {
                Clock(6000);
                QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(33, 44));
            },
        };
        for (auto& action : actions) {
            action();
            while (qwin_QueueLength() > 0 || GetQueueStatus(QS_PAINT | QS_POSTMESSAGE))
                Step(WIN_IDLE);
        }
    }

    void Play() {
        int guard = 0;
        while (Journal::IsPlaying() && ++guard < 100000)
            Step(WIN_IDLE);
    }

    HWND drawing_[2] = {};
    HWND palette_ = nullptr;
};

TEST_F(JournalReplayTest, PlaybackRepeatsTheLiveRunWithoutLiveInput) {
    RunLog live;
    gLog = &live;
    ValueDialog().log = &live.dialog;
    Build();
    journal_MemoryRecorder().StartRecording();
    RunLive();
    journal_MemoryRecorder().Stop();
    live.calls = Calls();
    std::vector<JournalEvent> journal = journal_MemoryRecorder().Events();

    // What the live run must have done, so that equality below means something.
    auto has = [&](const std::string& line) {
        return std::find(live.calls.begin(), live.calls.end(), line) != live.calls.end();
    };
    EXPECT_TRUE(has("double 0 1 22,30")) << "the double click";
    EXPECT_TRUE(has("menu 132 65")) << "the wheel";
    EXPECT_TRUE(has("dialog result 1 text 12.")) << "typed, corrected and confirmed";
    EXPECT_TRUE(has("shift hook 0"));
    EXPECT_TRUE(has("control hook 0"));
    EXPECT_GT(live.dialog.size(), 5u);
    bool dragged = false;
    for (const std::string& e : live.events)
        dragged = dragged || e == "(40,25 key 126 buttons 1 window 1)";
    EXPECT_TRUE(dragged) << "the drag reports its held button";

    TearAllDown();
    RunLog played;
    gLog = &played;
    ValueDialog().log = &played.dialog;
    Build();
    qwin_ClockLive();
    journal_MemoryRecorder().StartPlayback(journal);
    Play();
    played.calls = Calls();

    EXPECT_EQ(played.events, live.events);
    EXPECT_EQ(played.calls, live.calls);
    EXPECT_EQ(played.dialog, live.dialog);
    EXPECT_EQ(win_ModalDepth(), 0u) << "the played OK ended the modal loop";
}

}  // namespace
}  // namespace torvex::test
