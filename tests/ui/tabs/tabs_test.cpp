// The tab page manager in a real dialog: pages placed under the tabs,
// selection by id and by title, a click on a tab whose title occurs twice,
// emptying the strip, and the restore, save and revert walks.
#include <QTabBar>
#include <QtTest/QTest>
#include <memory>

#include "modeling/ui/controls/statics.h"
#include "modeling/ui/tabs/tabs.h"
#include "modeling/windows/journal.h"
#include "platform/win/winclock.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// A page with one label that logs what the strip asks of it.
class LogPage : public kelCtlPage {
  public:
    // The page only borrows the log, so the vector must outlive every call that reaches the page.
    // The label's id is offset by 100 to keep it apart from the page ids and the strip's id 9.
    LogPage(kelDialog* d, int32_t id, const char* title, std::vector<std::string>* log)
        : kelCtlPage(d, id, title, 0), log_(log) {
        label = new kelTextControl(d, 100 + id, 0, title, kelRect(0, 0, 60, 20));
        AddControl(label, true);
    }
    void Restore() override { log_->push_back(std::string("restore ") + GetTitle()); }
    void Save() override { log_->push_back(std::string("save ") + GetTitle()); }
    void Revert() override { log_->push_back(std::string("revert ") + GetTitle()); }
    void Notify(int32_t id, kelEvent*) override { log_->push_back("notify " + std::to_string(id)); }
    kelTextControl* label;

  private:
    std::vector<std::string>* log_;
};

class TabsTest : public ControlsFixture {
  protected:
    kelTabPgMgrControl* MakeStrip() { return Add<kelTabPgMgrControl>(9, 0u, kelRect(10, 10, 310, 210)); }
    // AddPage passes the page to the strip, which deletes it with itself. The returned pointer is
    // for looking at the page only and must not be deleted by a test.
    LogPage* Page(kelTabPgMgrControl* strip, int32_t id, const char* title) {
        auto* page = new LogPage(dialog_.get(), id, title, &log_);
        EXPECT_TRUE(strip->AddPage(page));
        return page;
    }
    // Gives the id of the current page as text, so that having no page at all is distinct from
    // every id and a failed comparison prints both.
    std::string Current(kelTabPgMgrControl* strip) {
        kelCtlPage* page = strip->GetPageMgr().GetCurrentPage();
        return page ? std::to_string(page->GetPageId()) : "none";
    }
    std::vector<std::string> log_;
};

TEST_F(TabsTest, PagesSitUnderTheTabsAndAreChosenByIdOrTitle) {
    kelTabPgMgrControl* strip = MakeStrip();
    LogPage* general = Page(strip, 1, "General");
    LogPage* view = Page(strip, 2, "View");
    EXPECT_FALSE(strip->AddPage(nullptr));
    EXPECT_EQ(strip->GetTabCount(), 2);
    EXPECT_EQ(Current(strip), "none") << "nothing is active until chosen";
    kelRect area;
    ASSERT_TRUE(strip->GetDisplayRect(&area));
    // The label was created at 0,0 of its page, so its position in the dialog is exactly the
    // page's origin.
    RECT r = ClientRectOf(view->label->GetHwnd());
    EXPECT_EQ(r.left, area.left);
    EXPECT_EQ(r.top, area.top) << "the pages' origin is the area under the tabs";

    EXPECT_TRUE(strip->SelectPage(0)) << "0 is the first page added";
    EXPECT_EQ(Current(strip), "1");
    // GetCurSel counts tabs from 0 while Current gives page ids, so page 1 is tab 0 here and page
    // 2 is tab 1.
    EXPECT_EQ(strip->GetCurSel(), 0);
    EXPECT_TRUE(IsWindowVisible(general->label->GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(view->label->GetHwnd()));
    EXPECT_TRUE(strip->SelectPageByTitle("View"));
    EXPECT_EQ(strip->GetCurSel(), 1);
    EXPECT_EQ(Current(strip), "2");
    EXPECT_FALSE(strip->SelectPage(7));
    EXPECT_FALSE(strip->SelectPageByTitle("view")) << "titles compare exactly";
    EXPECT_EQ(Current(strip), "2") << "a miss keeps the current page";

    // Only the current page is notified, giving one entry for two pages. As the log is compared
    // whole, this also shows that adding and selecting pages called no Restore, Save or Revert.
    // The null event is fine here because LogPage::Notify ignores it.
    strip->HandlePageEvent(55, nullptr);
    EXPECT_EQ(log_, std::vector<std::string>{"notify 55"});
}

TEST_F(TabsTest, AClickOnATabWhoseTitleOccursTwiceChoosesTheLastPage) {
    kelTabPgMgrControl* strip = MakeStrip();
    Page(strip, 1, "Same");
    Page(strip, 2, "Other");
    Page(strip, 3, "Same");
    Drain();
    auto* bar = qobject_cast<QTabBar*>(qwin_Widget(strip->GetHwnd()));
    ASSERT_TRUE(bar);
    // The unique title goes first: it moves the selection to tab 1, so the following click on tab
    // 0 is a real change of tab. That click finds its page by the title "Same", which pages 1 and
    // 3 share, and ends on page 3 while the strip still marks tab 0.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    Drain();
    EXPECT_EQ(Current(strip), "2");
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    Drain();
    EXPECT_EQ(Current(strip), "3") << "the page added last with that title";
    EXPECT_EQ(strip->GetCurSel(), 0);
}

// Tab clicks recorded into a journal choose the same pages when it plays.
TEST_F(TabsTest, RecordedTabClicksPlayBackTheSame) {
    kelTabPgMgrControl* strip = MakeStrip();
    Page(strip, 1, "Same");
    Page(strip, 2, "Other");
    Page(strip, 3, "Same");
    // Recording starts from page 2, so that the click on tab 0 changes the selection.
    strip->SelectPage(2);
    Drain();
    auto* bar = qobject_cast<QTabBar*>(qwin_Widget(strip->GetHwnd()));
    ASSERT_TRUE(bar);
    journal_MemoryRecorder().StartRecording();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    Drain();
    journal_MemoryRecorder().Stop();
    ASSERT_EQ(Current(strip), "3");
    const std::vector<JournalEvent> journal = journal_MemoryRecorder().Events();

    // Playback needs the same starting point as the recording. Without going back to page 2, the
    // final check for page 3 would pass on the state left by the real click, even if the journal
    // did nothing.
    strip->SelectPage(2);
    Drain();
    ASSERT_EQ(Current(strip), "2");
    // Queued events and key and event state left from the recording are dropped first, so that
    // playback is driven by the journal alone.
    qwin_ClearQueue();
    qwin_ResetKeyState();
    win_ResetEventState();
    journal_MemoryRecorder().StartPlayback(journal);
    // The guard bounds the loop, so a playback that does not finish ends in the checks below
    // instead of hanging the run.
    for (int guard = 0; Journal::IsPlaying() && guard < 100000; ++guard)
        Get(WIN_IDLE);
    qwin_ClockLive();
    Drain();
    EXPECT_EQ(Current(strip), "3");
    EXPECT_EQ(strip->GetCurSel(), 0);
}

TEST_F(TabsTest, EmptiedStripsAndPageWalks) {
    kelTabPgMgrControl* strip = MakeStrip();
    strip->RevertPages(false);
    EXPECT_TRUE(log_.empty()) << "no current page, nothing to revert";
    LogPage* one = Page(strip, 1, "One");
    Page(strip, 2, "Two");
    // The walks over all pages need no current page and go in the order the pages were added.
    // RevertPages(true) is such a walk too, while false reverts the current page only, as the
    // check for page 2 shows below.
    EXPECT_EQ(strip->RestorePages(), 1);
    EXPECT_EQ(strip->SavePages(), 1);
    EXPECT_EQ(strip->RevertPages(true), 1);
    EXPECT_EQ(log_, (std::vector<std::string>{"restore One", "restore Two", "save One", "save Two",
                                              "revert One", "revert Two"}));
    log_.clear();
    strip->SelectPage(2);
    strip->RevertPages(false);
    EXPECT_EQ(log_, std::vector<std::string>{"revert Two"});

    kelCtlPageMgr& pages = strip->GetPageMgr();
    // The addresses are noted before the removal, to prove that the very same pages come back. The
    // vector of owners then keeps them alive to the end of the test, which the later look at the
    // label of page One relies on.
    std::vector<kelCtlPage*> held{pages.PageAt(0), pages.PageAt(1)};
    const std::vector<std::unique_ptr<kelCtlPage>> owned = strip->RemoveAllPages();
    ASSERT_EQ(owned.size(), 2u) << "handed back owned, in order";
    EXPECT_EQ(owned[0].get(), held[0]);
    EXPECT_EQ(owned[1].get(), held[1]);
    EXPECT_EQ(strip->GetTabCount(), 0);
    EXPECT_EQ(pages.GetPageCount(), 0);
    EXPECT_EQ(Current(strip), "none");
    // Id 0 fails as well, since an empty strip has no first page to stand for it.
    for (int32_t id : {0, 1, 2})
        EXPECT_FALSE(strip->SelectPage(id));
    RECT r = ClientRectOf(one->label->GetHwnd());
    EXPECT_EQ(r.left, 0) << "moved back to the origin";
    EXPECT_FALSE(IsWindowVisible(one->label->GetHwnd()));
}

TEST_F(TabsTest, NewPagesTakeTheIdAfterTheTabs) {
    kelTabPgMgrControl* strip = MakeStrip();
    ASSERT_TRUE(strip->AddNewPage(1, "One", 0));
    ASSERT_TRUE(strip->AddNewPage(5, "Five", 0));
    // The new id comes from the number of tabs, not from the highest id in use: with pages 1 and 5
    // present it is 2 + 1 = 3, not 6.
    ASSERT_TRUE(strip->AppendNewPage("Three", 0)) << "two tabs: the next page is 3";
    kelCtlPageMgr& pages = strip->GetPageMgr();
    ASSERT_EQ(pages.GetPageCount(), 3);
    EXPECT_EQ(pages.PageAt(2)->GetPageId(), 3);
    EXPECT_STREQ(pages.PageAt(2)->GetTitle(), "Three");
    EXPECT_EQ(strip->GetTabCount(), 3);
    EXPECT_TRUE(strip->SelectPage(3));
    EXPECT_EQ(strip->GetCurSel(), 2);

    kelTabPgMgrControl unplaced(nullptr, 4, 0, kelRect(0, 0, 10, 10));
    EXPECT_FALSE(unplaced.AppendNewPage("None", 0)) << "no strip, no count";
}

// A page that counts its deletions; with its label it lies on the dialog.
class CountedPage : public kelCtlPage {
  public:
    CountedPage(kelDialog* d, int32_t id, int* freed) : kelCtlPage(d, id, "Counted", 0), freed_(freed) {
        AddControl(new kelTextControl(d, 200 + id, 0, "Counted", kelRect(0, 0, 60, 20)), true);
    }
    ~CountedPage() override { ++*freed_; }

  private:
    int* freed_;
};

// Who deletes a page: the strip, its dialog through the strip, or whoever
// took the pages back. Each page goes exactly once (the address sanitizer
// reports a second deletion or a use after it).
TEST_F(TabsTest, EveryPageIsFreedOnceByItsOwner) {
    enum class End { DeleteDialog, HandBackThenDeleteDialog, DeleteStripAlone };
    struct Case {
        const char* name;
        End end;
    } cases[] = {
        {"the dialog deletes the strip with its pages", End::DeleteDialog},
        {"pages handed back outlive the strip", End::HandBackThenDeleteDialog},
        {"a strip deleted alone takes its pages", End::DeleteStripAlone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is declared before the dialog and so is destroyed after it. Page destructors
        // write to it through a pointer, so it must still exist when the last page goes.
        int freed = 0;
        auto dialog = std::make_unique<LogDialog>(DLG_NO_OWNER | DLG_VISIBLE, kelRect(100, 100, 500, 400));
        auto* strip = new kelTabPgMgrControl(dialog.get(), 9, 0, kelRect(10, 10, 310, 210));
        // Adding the strip to the dialog hands it over for deletion. The strip that the test
        // deletes itself is therefore left out, or it would be deleted twice.
        if (c.end != End::DeleteStripAlone)
            dialog->AddControl(strip);
        for (int32_t id = 1; id <= 3; ++id)
            ASSERT_TRUE(strip->AddPage(new CountedPage(dialog.get(), id, &freed)));
        EXPECT_FALSE(strip->AddPage(nullptr)) << "a null page inserts no tab";
        EXPECT_EQ(strip->GetTabCount(), 3);
        EXPECT_TRUE(strip->SelectPage(0));
        EXPECT_EQ(strip->GetPageMgr().GetCurrentPage()->GetPageId(), 1) << "0 shows the first page";
        EXPECT_FALSE(strip->SelectPage(42));
        Drain();
        switch (c.end) {
            case End::DeleteDialog:
                dialog.reset();
                EXPECT_EQ(freed, 3);
                break;
            case End::HandBackThenDeleteDialog: {
                std::vector<std::unique_ptr<kelCtlPage>> pages = strip->RemoveAllPages();
                // The pages go after the dialog their labels were made for, so deleting a page has
                // to work once its dialog is gone.
                dialog.reset();
                EXPECT_EQ(freed, 0) << "handed-back pages belong to the caller";
                pages.clear();
                EXPECT_EQ(freed, 3);
                break;
            }
            case End::DeleteStripAlone:
                delete strip;
                EXPECT_EQ(freed, 3);
                // The count staying at 3 shows that the dialog does not delete the pages again
                // after their strip is gone.
                dialog.reset();
                EXPECT_EQ(freed, 3);
                break;
        }
        // Events still queued for the deleted windows get their chance to run here, within the
        // case that caused them.
        Drain();
    }
}

}  // namespace
}  // namespace torvex::test
