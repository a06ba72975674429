// The live message log on the real log manager: its settings file (missing,
// damaged, limits), the level filter, lines as the window shows them, the
// item limit and its lifting, AutoShow opening the window without a loop of
// its own, records logged from inside the window's own work, the newest line
// in view, the selection following trimmed lines, Clear, and the program-wide
// pointers once the manager deletes the appender.
#include <QAbstractItemView>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "modeling/base/filemgr.h"
#include "modeling/base/log.h"
#include "modeling/dialogs/logs/dlglog.h"
#include "modeling/ui/controls/listctl.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A layout that writes only the text, so lines can be compared whole.
class TextLayout : public Log::ILayout {
  public:
    void Format(std::ostream& out, const Log::Message& message) override { out << message.text; }
};

// A layout that logs a warning of its own each time it formats: code inside
// the window's work that reports something.
class ChattyLayout : public Log::ILayout {
  public:
    void Format(std::ostream& out, const Log::Message& message) override {
        ++calls;
        Log::Warning("from inside " + message.text);
        out << message.text;
    }
    int calls = 0;
};

class MessageLog : public DialogUserFixture {
  protected:
    void TearDown() override {
        Detach();
        DialogUserFixture::TearDown();
    }
    std::string IniPath() const { return FILE_GetFolderPathEx(FOLDERID_ENVIRON, MSGLOG_INI); }
    void WriteSettings(const std::string& text) { WriteFile(IniPath(), text); }

    // Adds an appender at the level to the manager, with the layout.
    kelMsgLogAppender* Attach(int32_t level, std::unique_ptr<Log::ILayout> layout = nullptr) {
        auto appender = std::make_unique<kelMsgLogAppender>(level);
        kelMsgLogAppender* made = appender.get();
        auto entry = std::make_unique<Log::AppenderEntry>(
            std::move(appender), layout ? std::move(layout) : std::make_unique<TextLayout>());
        entry_ = entry.get();
        Log::Manager::Instance().AddAppender(std::move(entry));
        return made;
    }
    void Detach() {
        if (entry_ != nullptr)
            Log::Manager::Instance().RemoveAppender(entry_);
        entry_ = nullptr;
    }
    static QAbstractItemView* ListView(kelMsgLogDlgC* w) {
        return dynamic_cast<QAbstractItemView*>(qwin_Widget(w->FindControl(MSGLOG_LIST)->GetHwnd()));
    }
    static kelListControl* List(kelMsgLogDlgC* w) {
        return dynamic_cast<kelListControl*>(w->FindControl(MSGLOG_LIST));
    }

    const Log::AppenderEntry* entry_ = nullptr;
};

TEST_F(MessageLog, SettingsFileGivesTheDefaultsWhenMissingOrDamaged) {
    using namespace std::string_view_literals;
    struct Case {
        bool present;
        std::string_view text;
        uint32_t maxItems;
        bool autoShow;
    };
    const Case cases[] = {
        {false, "", 100, false},
        {true, "[Message Log]\nMaxItems=0\n", 0, false},
        {true, "[Message Log]\nMaxItems=1\nAutoShow=TRUE\n", 1, true},
        {true, "[Message Log]\nMaxItems=2*5\nAutoShow=false\n", 10, false},
        {true, "[Message Log]\nMaxItems=-5\nAutoShow=TRUE\n", 100, true},
        {true, "[Message Log]\nMaxItems=1000000000000\n", 100, false},
        {true, "[Message Log]\nMaxItems=lots\nAutoShow=maybe\n", 100, false},
        {true, "\x01\xff\xfe[Message Log\x00\x7f\nMaxItems\x00=\x80\x81\nAutoShow\x00\n"sv, 100, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(IniPath());
        if (c.present)
            WriteSettings(std::string(c.text));
        const MsgLogSettings s = msglog_ReadSettings(IniPath());
        EXPECT_EQ(s.maxItems, c.maxItems) << c.text;
        EXPECT_EQ(s.autoShow, c.autoShow) << c.text;
    }
}

TEST_F(MessageLog, LinesShownFilteredCleanedAndTrimmed) {
    EXPECT_EQ(msglog_LineText("a\tb\r\nc\n"), "a bc");

    struct Case {
        const char* maxItems;
        int records;
        int kept;
    };
    const Case cases[] = {{"0", 150, 150}, {"1", 5, 1}, {"100", 150, 100}};
    for (const Case& c : cases) {
        WriteSettings(std::string("[Message Log]\nMaxItems=") + c.maxItems + "\n");
        kelMsgLogAppender* appender = Attach(Log::kWarning);
        kelMsgLogDlgC* window = appender->Window();
        ASSERT_EQ(dlglog_MessageLogWindow(), window);
        ASSERT_EQ(dlglog_MessageLogAppender(), appender);

        // Closed without AutoShow: the record is lost, not kept for later.
        Log::Warning("lost");
        EXPECT_FALSE(window->IsOpen());
        dlglog_ShowMessageLog();
        ASSERT_TRUE(window->IsOpen());
        EXPECT_EQ(window->LineCount(), 0);

        Log::Info("below the level");
        EXPECT_EQ(window->LineCount(), 0);
        for (int i = 0; i < c.records; ++i)
            Log::Warning("record " + std::to_string(i) + (i == c.records - 1 ? "\tlast\r\n" : ""));
        EXPECT_EQ(window->LineCount(), c.kept) << c.maxItems;
        EXPECT_EQ(window->LineText(window->LineCount() - 1),
                  "record " + std::to_string(c.records - 1) + " last");
        if (c.kept > 1)
            EXPECT_EQ(window->LineText(0), "record " + std::to_string(c.records - c.kept));

        // The newest line is in view once the window has drawn.
        QTest::qWait(20);
        QAbstractItemView* view = ListView(window);
        const QRect last = view->visualRect(view->model()->index(window->LineCount() - 1, 0));
        EXPECT_TRUE(view->viewport()->rect().intersects(last)) << c.maxItems;
        Detach();
    }
}

TEST_F(MessageLog, DoubleClickLiftsTheLimitAndSelectionFollowsTrimmedLines) {
    WriteSettings("[Message Log]\nMaxItems=3\n");
    kelMsgLogDlgC* window = Attach(Log::kTrace)->Window();
    dlglog_ShowMessageLog();
    for (const char* t : {"a", "b", "c"})
        Log::Warning(t);
    QTest::qWait(20);

    // The user selects "b"; each trimmed line moves it up, then it goes itself.
    QAbstractItemView* view = ListView(window);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(1, 0)).center());
    win_FlushInput();
    ASSERT_EQ(window->GetSelectedIndex(), 1);
    Log::Warning("d");
    EXPECT_EQ(window->GetSelectedIndex(), 0);
    EXPECT_EQ(window->LineText(0), "b");
    Log::Warning("e");
    EXPECT_EQ(window->GetSelectedIndex(), -1);

    // A double click on a line, as Qt 6 delivers it (a click, a press, the
    // double click, a release): no more trimming.
    const QPoint first = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    win_FlushInput();
    EXPECT_EQ(window->GetMaxItems(), 0u);
    for (int i = 0; i < 5; ++i)
        Log::Warning("more");
    EXPECT_EQ(window->LineCount(), 8);
}

TEST_F(MessageLog, NoWindowIsMadeUntilOneIsAskedFor) {
    // A session that never shows the log makes no window: journals number
    // the windows made while they play.
    kelMsgLogAppender* appender = Attach(Log::kWarning);
    Log::Warning("unseen");
    EXPECT_FALSE(appender->HasWindow());
    dlglog_ShowMessageLog();
    ASSERT_TRUE(appender->HasWindow());
    ASSERT_EQ(dlglog_MessageLogWindow(), appender->Window());
    EXPECT_EQ(appender->Window()->LineCount(), 0) << "a record while there was no window is dropped";
}

TEST_F(MessageLog, TrimmingPastTheUsersLineLeavesNoLineHighlighted) {
    WriteSettings("[Message Log]\nMaxItems=3\n");
    kelMsgLogDlgC* window = Attach(Log::kTrace)->Window();
    dlglog_ShowMessageLog();
    for (const char* t : {"a", "b", "c"})
        Log::Warning(t);
    QTest::qWait(20);
    QAbstractItemView* view = ListView(window);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(0, 0)).center());
    win_FlushInput();
    ASSERT_EQ(window->GetSelectedIndex(), 0);
    // "a" goes with its selection, then "b", the line that took its place.
    for (const char* t : {"d", "e"}) {
        Log::Warning(t);
        QTest::qWait(10);
        EXPECT_EQ(window->GetSelectedIndex(), -1) << t;
        EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty()) << t;
    }
}

TEST_F(MessageLog, AStormReachesTheListOncePerPassAndOnlyWithinTheLimit) {
    WriteSettings("[Message Log]\nMaxItems=100\n");
    kelMsgLogDlgC* window = Attach(Log::kTrace)->Window();
    dlglog_ShowMessageLog();
    QAbstractItemView* view = ListView(window);
    int inserted = 0;
    int insertions = 0;
    QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int a, int b) {
        inserted += b - a + 1;
        ++insertions;
    });
    for (int i = 0; i < 1000; ++i)
        Log::Warning("storm " + std::to_string(i));
    EXPECT_TRUE(Enabled(*window, MSGLOG_CLEAR));
    QCoreApplication::processEvents();
    // Only the newest hundred were ever added, each once.
    EXPECT_EQ(inserted, 100);
    EXPECT_LE(insertions, 100);
    EXPECT_EQ(window->LineCount(), 100);
    EXPECT_EQ(window->LineText(0), "storm 900");
    EXPECT_EQ(window->LineText(99), "storm 999");

    // Lines waiting for the pass when the window goes are simply dropped.
    Log::Warning("waiting");
    Detach();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlglog_MessageLogWindow(), nullptr);
}

TEST_F(MessageLog, ClearEmptiesTheListAndDisablesItself) {
    kelMsgLogDlgC* window = Attach(Log::kWarning)->Window();
    dlglog_ShowMessageLog();
    EXPECT_FALSE(Enabled(*window, MSGLOG_CLEAR));
    Log::Error("one");
    EXPECT_TRUE(Enabled(*window, MSGLOG_CLEAR));
    Click(*window, MSGLOG_CLEAR);
    EXPECT_EQ(window->LineCount(), 0);
    EXPECT_FALSE(Enabled(*window, MSGLOG_CLEAR));
    EXPECT_EQ(window->GetSelectedIndex(), -1);
    // Lines survive closing and reopening.
    Log::Error("two");
    window->Close();
    dlglog_ShowMessageLog();
    EXPECT_EQ(window->LineCount(), 1);
}

// AutoShow opens the window modelessly: the log call returns without running
// an event loop of its own (a zero timer has not fired), the window open.
TEST_F(MessageLog, AutoShowOpensWithoutALoopAndQueuesItsOwnRecords) {
    WriteSettings("[Message Log]\nAutoShow=TRUE\n");
    auto chatty = std::make_unique<ChattyLayout>();
    ChattyLayout* layout = chatty.get();
    kelMsgLogAppender* appender = Attach(Log::kWarning, std::move(chatty));
    kelMsgLogDlgC* window = appender->Window();
    ASSERT_TRUE(appender->AutoShow());
    ASSERT_FALSE(window->IsOpen());

    bool loopRan = false;
    QTimer::singleShot(0, [&loopRan] { loopRan = true; });
    Log::Warning("opens");
    EXPECT_FALSE(loopRan) << "the log call ran an event loop";
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(IsWindowVisible(window->GetHwnd()));

    // The record's own warning is shown after it, once; the warning that
    // showing it raises in turn is dropped, so nothing recurses.
    ASSERT_EQ(window->LineCount(), 2);
    EXPECT_EQ(window->LineText(0), "opens");
    EXPECT_EQ(window->LineText(1), "from inside opens");
    EXPECT_EQ(layout->calls, 2);
    QTest::qWait(5);
    EXPECT_TRUE(loopRan);
}

TEST_F(MessageLog, LayoutFollowsTheClientSize) {
    kelMsgLogDlgC* window = Attach(Log::kWarning)->Window();
    struct Case {
        int width, height;
        kelRect list, button;
    };
    const Case cases[] = {
        {470, 237, kelRect(5, 5, 460, 200), kelRect(183, 211, 287, 232)},
        {600, 400, kelRect(5, 5, 590, 363), kelRect(232, 374, 368, 395)},
    };
    for (const Case& c : cases) {
        kelEventDlg sized(KEL_DLG_SIZED);
        sized.width = static_cast<int16_t>(c.width);
        sized.height = static_cast<int16_t>(c.height);
        kelDialog::SendEvent(window, window->GetId(), &sized);
        EXPECT_EQ(window->ListRect(), c.list) << c.width;
        EXPECT_EQ(window->ButtonRect(), c.button) << c.width;
        kelRect placed;
        ASSERT_EQ(window->GetItemRect(MSGLOG_CLEAR, &placed), 1);
        EXPECT_EQ(placed, c.button);
    }
}

TEST_F(MessageLog, PointersClearedOnceTheManagerDeletesTheAppender) {
    Attach(Log::kWarning);
    Detach();
    EXPECT_EQ(dlglog_MessageLogWindow(), nullptr);
    EXPECT_EQ(dlglog_MessageLogAppender(), nullptr);
    dlglog_ShowMessageLog();  // nothing to open, and no crash
    Log::Warning("after");
}

}  // namespace
}  // namespace torvex::test
