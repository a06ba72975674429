// The product demo chooser: demo kinds by name, the lists of fixture folders
// (common demos for every product first), where a chosen demo plays from,
// and the dialog driven by clicks: a product chosen, fast replay checked, a
// journal run from "Common" with the question about the drawing, a movie
// opened with the system's player, Run without a selection playing nothing.
#include "modeling/demo/demo_chooser.h"

#include <QDesktopServices>
#include <QListWidget>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>
#include <fstream>
#include <functional>

#include "modeling/base/filemgr.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/journal/journal_file.h"
#include "modeling/journal/journal_services.h"
#include "modeling/ports/message_port.h"
#include "modeling/ui/native/nativectl.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/dialog/dialog_fixture.h"

namespace torvex::test {
namespace {

// QDesktopServices calls the handler's slot by its name, so the class needs Q_OBJECT and the slot
// must stay "open" with a QUrl argument. The moc include at the end of the file belongs to it.
class CatchUrls : public QObject {
    Q_OBJECT
  public slots:
    void open(const QUrl& url) { Call("player " + url.toLocalFile().toStdString()); }
};

// One object stands in for both the journal services and the message port. It logs each box's kind
// and text, ignores the third argument, and answers 1, which lets the question about the drawing
// pass without a real box.
class AnsweredJournal : public JournalServices, public MessagePort {
  public:
    int MessageBox(int kind, const std::string& text, const std::string&) override {
        Call("box " + std::to_string(kind) + " " + text);
        return 1;
    }
};

class Dot : public EntData {
  public:
    Dot() { SetType(ENT_POINT); }
};

TEST(DemoKinds, TheKindIsInTheName) {
    struct Case {
        const char* name;
        DemoKind kind;
    };
    // The odd names pin the matching rule. "tour.mov.bak" is still a movie, so the extension may
    // stand inside the name; "TOUR.MOV" is nothing, so case counts; "a.wj.mov" holds both
    // extensions and the journal wins.
    const Case cases[] = {{"intro.wj", DemoKind::Journal}, {"part.mj", DemoKind::Journal},
                          {"tour.mov", DemoKind::Movie},   {"tour.mov.bak", DemoKind::Movie},
                          {"notes.txt", DemoKind::None},   {"TOUR.MOV", DemoKind::None},
                          {"a.wj.mov", DemoKind::Journal}};
    for (const Case& c : cases)
        EXPECT_EQ(demo_KindOf(c.name), c.kind) << c.name;
}

class DemoChooserTest : public DialogTest {
  protected:
    static void SetUpTestSuite() {
        // The demo folder is found once and kept: one installation for the suite.
        share_ = new TempDir;
        // The setting has to be in place before the first call of FILE_GetJournalDemosFolder, or
        // the folder kept for the suite would be another one.
        roots_ =
            new FolderRoots(std::vector<FolderRoots::Setting>{{"TORVEX_DATA_DIR", share_->path().string()}});
        const std::string demos = FILE_GetJournalDemosFolder();
        for (const char* sub : {"Common", "Pemrix", "Ostrel", "Torvex"})
            std::filesystem::create_directories(demos + sub);
        // Every file gets the same journal line, the movies and the text file too, because the
        // kind is told from the name and not the content.
        for (const char* file : {"Common/intro.wj", "Common/readme.txt", "Pemrix/part.mj",
                                 "Pemrix/tour.mov.bak", "Ostrel/o.wj", "Torvex/t.mov"})
            std::ofstream(demos + file) << "NODELAY\r\n";
    }
    static void TearDownTestSuite() {
        // Taken down in reverse order: the setting points into the temporary folder, so it goes
        // first.
        delete roots_;
        delete share_;
    }
    void SetUp() override {
        DialogTest::SetUp();
        journal_SetServices(&journal_);
        message_SetPort(&journal_);
        journal_File().Reset();
        // The global model list is exchanged for the test's own, so a demo that clears the drawing
        // touches only model_.
        savedModel_ = ModelList;
        ModelList = &model_;
    }
    void TearDown() override {
        // The globals must let go of model_ and journal_ here, since both are members and end with
        // the fixture.
        ModelList = savedModel_;
        model_.Clear(1);
        journal_File().Reset();
        journal_SetServices(nullptr);
        message_SetPort(nullptr);
        DialogTest::TearDown();
    }

    // Runs the chooser with the actions done one after another while it waits.
    void RunWith(std::vector<std::function<void(kelDemoDlgC*)>> actions, std::function<void()> run) {
        // The steps and the function that walks them are shared, because the timer callbacks use
        // them after this scope's locals have been moved on. With two actions, call 0 runs the
        // first and queues call 1, call 1 runs the second and queues call 2, and call 2 finds i
        // equal to the size and stops.
        auto steps = std::make_shared<std::vector<std::function<void(kelDemoDlgC*)>>>(std::move(actions));
        auto next = std::make_shared<std::function<void(size_t)>>();
        *next = [steps, next](size_t i) {
            if (i >= steps->size())
                return;
            (*steps)[i](chooser_);
            QTimer::singleShot(0, [next, i] { (*next)(i + 1); });
        };
        // Queued before run(), which blocks in DoModal: the timer fires only once the dialog's
        // event loop turns. The actions read chooser_ at that moment, so a test sets it before
        // calling RunWith.
        QTimer::singleShot(0, [next] { (*next)(0); });
        run();
    }

    static QWidget* Widget(kelDemoDlgC* d, int32_t id) { return qwin_Widget(d->FindControl(id)->GetHwnd()); }
    static void Click(kelDemoDlgC* d, int32_t id) {
        QTest::mouseClick(Widget(d, id), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    static void ClickRow(kelDemoDlgC* d, int row) {
        auto* list = qobject_cast<QListWidget*>(Widget(d, 101));
        ASSERT_TRUE(list);
        // An item view takes its mouse events on the viewport, and visualItemRect is given in the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
    }

    static inline TempDir* share_ = nullptr;
    static inline FolderRoots* roots_ = nullptr;
    static inline kelDemoDlgC* chooser_ = nullptr;
    AnsweredJournal journal_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* savedModel_ = nullptr;
};

TEST_F(DemoChooserTest, ListsCommonDemosFirstAndPlaysFromWhereTheDemoLies) {
    const std::string demos = FILE_GetJournalDemosFolder();
    std::vector<std::string> files = demo_ListFiles(demos, 1);
    ASSERT_EQ(files.size(), 4u);
    // Sets are compared because only the order of the folders is promised, not the order of files
    // within one. The text file is listed here; the dialog leaves it out.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.begin() + 2),
              (std::set<std::string>{"intro.wj", "readme.txt"}));
    EXPECT_EQ(std::set<std::string>(files.begin() + 2, files.end()),
              (std::set<std::string>{"part.mj", "tour.mov.bak"}));
    EXPECT_EQ(demo_PlayFolder(demos, 2, "intro.wj"), demos + "Common/");
    EXPECT_EQ(demo_PlayFolder(demos, 1, "part.mj"), demos + "Pemrix/");
    EXPECT_EQ(demo_PlayFolder(demos, 3, "elsewhere.wj"), demos + "Torvex/") << "not looked for";
}

TEST_F(DemoChooserTest, AProductIsChosenAndACommonJournalRunsFastAfterTheQuestion) {
    // One entity makes the drawing non-empty, so playing has something to ask about.
    model_.Append(new Dot);
    kelDemoDlgC chooser;
    chooser_ = &chooser;
    // Starts at -1, which is neither Run's 1 nor Cancel's 0.
    int16_t result = -1;
    std::vector<std::string> productTwo;
    // In turn: product 2, its list read while the dialog is open, fast replay, the first row, Run.
    // Row 0 is "intro.wj" because common demos lead and "readme.txt" is not shown.
    RunWith({[](kelDemoDlgC* d) { Click(d, 105); }, [&](kelDemoDlgC* d) { productTwo = d->ListedNames(); },
             [](kelDemoDlgC* d) { Click(d, 107); }, [](kelDemoDlgC* d) { ClickRow(d, 0); },
             [](kelDemoDlgC* d) { Click(d, 98); }},
            [&] { result = chooser.DoModal(); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(chooser.Product(), 2);
    EXPECT_EQ(productTwo, (std::vector<std::string>{"intro.wj", "o.wj"})) << "no text file";
    EXPECT_TRUE(chooser.FastReplay());
    EXPECT_EQ(chooser.ChosenName(), "intro.wj");

    Calls().clear();
    demo_Play(chooser.DemoFolder(), chooser.Product(), chooser.ChosenName(), chooser.FastReplay());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"box 2 Ok to delete current drawing data?"}));
    EXPECT_TRUE(journal_File().IsPlaying());
    EXPECT_EQ(journal_File().Folder(), FILE_GetJournalDemosFolder() + "Common/");
    EXPECT_EQ(journal_File().EventDelay(), 0) << "fast replay";
    // The answer 1 let the demo empty the drawing.
    EXPECT_EQ(model_.Count(), 0);
}

TEST_F(DemoChooserTest, AMovieOpensWithThePlayerAndRunWithoutSelectionPlaysNothing) {
    CatchUrls catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    {
        kelDemoDlgC chooser;
        chooser_ = &chooser;
        // Product 1 lists "intro.wj" and then its own two files in either order, so row 2 may be
        // either of them. The movie is therefore played by its name below.
        RunWith({[](kelDemoDlgC* d) { Click(d, 104); }, [](kelDemoDlgC* d) { ClickRow(d, 2); },
                 [](kelDemoDlgC* d) { Click(d, 98); }},
                [&] { chooser.DoModal(); });
        ASSERT_EQ(chooser.Product(), 1);
        const std::string name = chooser.ChosenName();
        ASSERT_TRUE(name == "tour.mov.bak" || name == "part.mj");
        Calls().clear();
        demo_Play(chooser.DemoFolder(), 1, "tour.mov.bak", false);
        EXPECT_NE(std::find(Calls().begin(), Calls().end(),
                            "player " + FILE_GetJournalDemosFolder() + "Pemrix/tour.mov.bak"),
                  Calls().end());
        EXPECT_EQ(journal_File().EventDelay(), 1);
    }
    {
        kelDemoDlgC chooser;
        chooser_ = &chooser;
        int16_t result = -1;
        // Clears the selection through the list itself, so Run is clicked with no row chosen.
        RunWith({[](kelDemoDlgC* d) { win_ListSetCurSel(d->FindControl(101)->GetHwnd(), -1); },
                 [](kelDemoDlgC* d) { Click(d, 98); }},
                [&] { result = chooser.DoModal(); });
        EXPECT_EQ(result, 1) << "Run ends the chooser with or without a selection";
        EXPECT_EQ(chooser.ChosenName(), "");
        Calls().clear();
        // An empty name ends quietly: no question, no player and no journal started.
        demo_Play(chooser.DemoFolder(), chooser.Product(), chooser.ChosenName(), chooser.FastReplay());
        EXPECT_FALSE(journal_File().IsPlaying());
        EXPECT_TRUE(Calls().empty());
    }
    {
        kelDemoDlgC chooser;
        chooser_ = &chooser;
        int16_t result = -1;
        RunWith({[](kelDemoDlgC* d) { Click(d, 99); }}, [&] { result = chooser.DoModal(); });
        EXPECT_EQ(result, 0) << "Cancel";
    }
    // The handler is registered for the whole process, so it is removed before later tests open a
    // file URL.
    QDesktopServices::unsetUrlHandler("file");
}

}  // namespace
}  // namespace torvex::test

#include "demo_chooser_test.moc"
