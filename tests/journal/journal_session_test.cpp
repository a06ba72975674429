// A recorded session played into a fresh program state. Live, rows of the
// program's menu bar are picked (Record and Stop of the Movie menu, the
// preferences row, which opens a modal dialog that takes typed text and an
// OK click, and a View row), the user clicks in two drawing windows and
// types, while the journal file records; every window is then rebuilt and
// the journal file played with no live input. The commands run, the dialog's
// text and result, the dialog procedure's messages and the getter's outputs
// must equal the live run's.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "modeling/menus/menu_bars.h"
#include "modeling/menus/menu_services.h"
#include "modeling/ui/dialog/menu.h"
#include "platform/win/wincontrols.h"
#include "tests/journal/journal_fixture.h"

namespace torvex::test {
namespace {

// The rows picked: their texts ("S" and the string id) and their commands.
constexpr char kRecordRow[] = "Record Journal...";
constexpr char kStopRow[] = "Stop Journal";
constexpr char kDialogRow[] = "S1710";  // File item 14, which runs a modal dialog here
constexpr char kPlainRow[] = "S1755";   // View item 1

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

// The modal dialog that File item 14 runs, on its own getter loop.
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

// The commands behind the bar's rows: the journal's Record and Stop, a
// dialog for File item 14; every command is logged.
class SessionCommands : public MenuServices {
  public:
    std::string Text(uint32_t id) override { return "S" + std::to_string(id); }
    void DoMenuCommand(int16_t menu, int16_t item) override {
        Call("command " + std::to_string(menu) + " " + std::to_string(item));
        if (menu == MENUID_MOVIE && item == 11)
            journal_File().Record();
        else if (menu == MENUID_MOVIE && item == 12)
            journal_File().Stop();
        else if (menu == MENUID_FILE && item == 14)
            RunDialog();
    }
};

// The window layer's menu commands go to the active bar.
class SessionBar : public FakeServices {
  public:
    MenuInvokeResult InvokeMenuCommand(uint16_t id) override {
        if (!gMainMenuBar || !gMainMenuBar->GetMenu()->FindItem(id))
            return MenuInvokeResult::NotFound;
        gMainMenuBar->Invoke(id);
        return MenuInvokeResult::InvokedMain;
    }
    bool HasMenuCommand(uint16_t id) override {
        return gMainMenuBar && gMainMenuBar->GetMenu()->FindItem(id);
    }
    void EnableMainMenuItem(int16_t menu, int16_t item, bool enable) override {
        if (gMainMenuBar)
            gMainMenuBar->EnableItem(menu, item, enable);
    }
};

// The action of the frame's menu bar whose text (without its key) is the text.
QAction* RowAction(HWND frame, const QString& text) {
    QMenuBar* bar = qwin_OuterWidget(frame)->findChild<QMenuBar*>();
    std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) -> QAction* {
        for (QAction* a : actions) {
            if (a->text().section('\t', 0, 0) == text)
                return a;
            if (a->menu())
                if (QAction* inner = find(a->menu()->actions()))
                    return inner;
        }
        return nullptr;
    };
    return bar ? find(bar->actions()) : nullptr;
}

class JournalSessionTest : public JournalTest {
  protected:
    void SetUp() override {
        JournalTest::SetUp();
        win_SetServices(&bar_);
        menu_SetServices(&commands_);
        win_SetDialogProcedures(DialogProc, nullptr);
    }
    void TearDown() override {
        win_SetDialogProcedures(nullptr, nullptr);
        gLog = nullptr;
        delete gMainMenuBar;
        delete gEmptyMenuBar;
        gMainMenuBar = gEmptyMenuBar = nullptr;
        menu_SetServices(nullptr);
        win_SetServices(&services_);
        JournalTest::TearDown();
    }

    void Build() {
        delete gMainMenuBar;
        delete gEmptyMenuBar;
        gMainMenuBar = gEmptyMenuBar = nullptr;
        menu_BuildMenuBars();
        gMainMenuBar->SetActive(true);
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

    // A row of the frame's menu bar chosen.
    void Pick(const char* text) {
        QAction* row = RowAction(frame_, QString::fromLatin1(text));
        ASSERT_TRUE(row) << text;
        row->trigger();
    }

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
                Pick(kDialogRow);
            },
            [=] {
                Clock(6000);
                QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(33, 44));
            },
            [=] {
                Clock(6500);
                Pick(kPlainRow);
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

    SessionCommands commands_;
    SessionBar bar_;
    HWND drawing_[2] = {};
};

TEST_F(JournalSessionTest, APlayedJournalFileRepeatsTheRecordedSession) {
    RunLog live;
    Build();
    journal_.path = dir_.file("session.wj");
    Pick(kRecordRow);
    Drain();
    ASSERT_TRUE(journal_File().IsRecording(0));
    Calls().clear();
    gLog = &live;
    RunLive();
    gLog = nullptr;
    const std::vector<std::string> liveCalls = Calls();
    Pick(kStopRow);
    Drain();
    ASSERT_FALSE(journal_File().IsRecording(0));

    // What the live run must have done, so that equality below means something.
    EXPECT_NE(std::find(liveCalls.begin(), liveCalls.end(), "dialog result 1 text 12."), liveCalls.end());
    EXPECT_NE(std::find(liveCalls.begin(), liveCalls.end(), "command 132 1"), liveCalls.end());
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
