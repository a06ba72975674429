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
#include "tests/windows/value_dialog.h"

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
            RunValueDialog(Step);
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
        win_SetDialogProcedures(ValueDialogProc, nullptr);
    }
    void TearDown() override {
        win_SetDialogProcedures(nullptr, nullptr);
        gLog = nullptr;
        ValueDialog().log = nullptr;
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
            [=, this] {
                Clock(1000);
                QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
            },
            [=, this] {
                Clock(1500);
                Pick(kDialogRow);
            },
            [=, this] {
                Clock(6000);
                QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(33, 44));
            },
            [=, this] {
                Clock(6500);
                Pick(kPlainRow);
            },
            [=, this] {
                Clock(7000);
                QTest::keyClicks(a, "ab");
            },
            [=, this] {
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
    ValueDialog().log = &live.dialog;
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
    ValueDialog().log = &played.dialog;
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
