// A recorded session played into a fresh program state. Live, Qt input picks
// menu rows (one of them opens a modal dialog that takes typed text and an
// OK click), clicks in two drawing windows and types, while the journal file
// records; every window is then rebuilt and the journal file played with no
// live input. The commands run, the dialog's text and result, the dialog
// procedure's messages and the getter's outputs must equal the live run's.
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "platform/win/wincontrols.h"
#include "tests/journal/journal_fixture.h"

namespace torvex::test {
namespace {

constexpr uint16_t kRecord = 51723;
constexpr uint16_t kStop = 51724;
constexpr uint16_t kDialogCommand = 33038;  // a command that runs a modal dialog
constexpr uint16_t kPlainCommand = 33793;

struct RunLog {
    std::vector<std::string> events;
    std::vector<std::string> dialog;
};
RunLog* gLog = nullptr;

struct DialogState {
    bool done = false;
    int result = 0;
    HWND edit = nullptr;
};
DialogState gDialog;

std::string Hex(uintptr_t v) {
    char b[32];
    std::snprintf(b, sizeof b, "%lx", static_cast<unsigned long>(v));
    return b;
}

LRESULT DialogProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    bool input = (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
    if (gLog && (m == WM_COMMAND || input))
        gLog->dialog.push_back(Hex(m) + " " + Hex(w));
    if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        gDialog.done = true;
        gDialog.result = LOWORD(w) == IDOK ? 1 : 2;
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

void Clock(int64_t ms) {
    qwin_ClockFollow(ms);
}

// One getter call of a tool loop.
void Step(int16_t mode) {
    GotEvent e;
    win_GetNextEvent(&e.x, &e.y, &e.key, &e.buttons, &e.window, mode);
    if (gLog && (e.window >= 0 || e.key != WIN_KEY_NONE))
        gLog->events.push_back(Describe(e));
}

// Live dialog input, one action per timer while the dialog's loop waits.
void InjectDialogInput(HWND d) {
    auto* edit = qwin_Widget(gDialog.edit);
    auto* ok = qwin_Widget(GetDlgItem(d, IDOK));
    auto actions = std::make_shared<std::vector<std::function<void()>>>(std::vector<std::function<void()>>{
        [=] {
            Clock(5000);
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        },
        [=] {
            Clock(5100);
            QTest::keyClicks(edit, "12.5");
        },
        [=] {
            Clock(5200);
            QTest::keyClick(edit, Qt::Key_Backspace);
        },
        [=] {
            Clock(5300);
            QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        },
    });
    auto next = std::make_shared<std::function<void(size_t)>>();
    *next = [actions, next](size_t i) {
        if (i >= actions->size())
            return;
        (*actions)[i]();
        QTimer::singleShot(0, [next, i] { (*next)(i + 1); });
    };
    QTimer::singleShot(0, [next] { (*next)(0); });
}

// The modal dialog that kDialogCommand runs, on its own getter loop.
void RunDialog() {
    gDialog = DialogState();
    static int object = 0;
    HWND d = win_CreateDialogWindow(nullptr, "Value", RECT{300, 300, 500, 380}, DLG_VISIBLE);
    win_SetDialogObject(d, &object);
    gDialog.edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 150, 22, d, 5, nullptr);
    CreateWindowEx(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 10, 45, 70, 24, d, IDOK, nullptr);
    win_BeginModal(d);
    if (!Journal::IsPlaying())
        InjectDialogInput(d);
    for (int guard = 0; !gDialog.done && guard < 1000; ++guard)
        Step(Journal::IsPlaying() ? WIN_IDLE : WIN_WAIT);
    char text[64] = {};
    GetWindowText(gDialog.edit, text, sizeof text);
    Call(std::string("dialog result ") + std::to_string(gDialog.result) + " text " + text);
    win_EndModal(d);
    win_DestroyDialogWindow(d);
    qwin_FlushDeletes();
}

// The menu bar: the journal's Record and Stop, a command with a dialog, a plain one.
class SessionMenus : public FakeServices {
  public:
    MenuInvokeResult InvokeMenuCommand(uint16_t id) override {
        FakeServices::InvokeMenuCommand(id);
        if (id == kRecord)
            journal_File().Record();
        else if (id == kStop)
            journal_File().Stop();
        else if (id == kDialogCommand)
            RunDialog();
        return MenuInvokeResult::InvokedMain;
    }
};

class JournalSessionTest : public JournalTest {
  protected:
    void SetUp() override {
        JournalTest::SetUp();
        win_SetServices(&menus_);
        win_SetDialogProcedures(DialogProc, nullptr);
    }
    void TearDown() override {
        win_SetDialogProcedures(nullptr, nullptr);
        gLog = nullptr;
        win_SetServices(&services_);
        JournalTest::TearDown();
    }

    void Build() {
        drawing_[0] = AddDrawingWindow(0, 0, 0, 220, 160);
        drawing_[1] = AddDrawingWindow(1, 230, 0, 220, 160);
        Drain();
        SetFocus(drawing_[0]);
        Drain();
        Calls().clear();
    }

    void Rebuild() {
        DestroyWorld();
        state_.reset();
        state_ = std::make_unique<AppSettingsScope>();
        frame_ = win_CreateFrame();
        ModelList = &model_;
        Build();
    }

    // A menu row chosen: the command reaches the frame as a posted WM_COMMAND.
    void Pick(uint16_t id) { PostMessage(frame_, WM_COMMAND, id, 0); }

    void RunLive() {
        QWidget* a = qwin_Widget(drawing_[0]);
        QWidget* b = qwin_Widget(drawing_[1]);
        std::vector<std::function<void()>> actions = {
            [=] {
                Clock(1000);
                QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
            },
            [=] {
                Clock(1500);
                Pick(kDialogCommand);
            },
            [=] {
                Clock(6000);
                QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(33, 44));
            },
            [=] {
                Clock(6500);
                Pick(kPlainCommand);
            },
            [=] {
                Clock(7000);
                QTest::keyClicks(a, "ab");
            },
            [=] {
                Clock(7500);
                QTest::mouseClick(a, Qt::RightButton, Qt::NoModifier, QPoint(70, 80));
            },
        };
        for (auto& action : actions) {
            action();
            while (qwin_QueueLength() > 0 || GetQueueStatus(QS_PAINT | QS_POSTMESSAGE))
                Step(WIN_IDLE);
        }
    }

    SessionMenus menus_;
    HWND drawing_[2] = {};
};

TEST_F(JournalSessionTest, APlayedJournalFileRepeatsTheRecordedSession) {
    RunLog live;
    Build();
    journal_.path = dir_.file("session.wj");
    Pick(kRecord);
    Drain();
    ASSERT_TRUE(journal_File().IsRecording(0));
    Calls().clear();
    gLog = &live;
    RunLive();
    gLog = nullptr;
    const std::vector<std::string> liveCalls = Calls();
    Pick(kStop);
    Drain();
    ASSERT_FALSE(journal_File().IsRecording(0));

    // What the live run must have done, so that equality below means something.
    EXPECT_NE(std::find(liveCalls.begin(), liveCalls.end(), "dialog result 1 text 12."), liveCalls.end());
    EXPECT_NE(std::find(liveCalls.begin(), liveCalls.end(), "invoke 33793"), liveCalls.end());
    EXPECT_GE(live.events.size(), 5u);
    EXPECT_GE(live.dialog.size(), 5u);
    const std::string journal = ReadFileBytes(journal_.path);
    const size_t command = journal.find("0 22226 33038 1 0  0 0");
    ASSERT_NE(command, std::string::npos);
    EXPECT_LT(command, journal.find("\n-1 ")) << "the command comes before its dialog's input";
    EXPECT_EQ(journal.find("5172"), std::string::npos) << "neither Record nor Stop is in the journal";

    Rebuild();
    qwin_ClockLive();
    RunLog played;
    gLog = &played;
    journal_File().SetEventDelay(0);
    ASSERT_TRUE(journal_File().Play("session.wj", Folder()));
    Calls().clear();
    for (int guard = 0; journal_File().IsPlaying() && guard < 100000; ++guard)
        Step(WIN_IDLE);
    gLog = nullptr;

    EXPECT_EQ(played.events, live.events);
    EXPECT_EQ(Calls(), liveCalls);
    EXPECT_EQ(played.dialog, live.dialog);
    EXPECT_EQ(win_ModalDepth(), 0u) << "the played OK ended the modal loop";
    EXPECT_EQ(journal_.boxes, (std::vector<std::string>{"1 Journal Playback Complete! / Journal"}));
}

}  // namespace
}  // namespace torvex::test
