// List boxes, drop-down lists, the files drop-down, control pages and the
// list page manager in a real dialog, driven through the event getter.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <set>

#include "modeling/base/filemgr_lists.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/filesdropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "platform/win/wincontrols.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// Drives list, drop-down and page controls in a dialog and compares return values, rows and bound
// variables with worked-out expectations. Most tests put controls into the fixture's dialog with
// Add; those that need a dialog start build their own and run it with DoModal. User actions go to
// the Qt widget behind a control's window handle, are followed by Drain, and are then read back
// through the control's own interface. LogPage and AddFileServices record the calls that reach
// them, so order and repetition can be checked as well as the end state.
class ListsTest : public ControlsFixture {
  protected:
    static std::vector<std::string> Items(kelDropDownControl* d) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < d->GetCount(); ++i) {
            // Cleared for each row, so a read that leaves the buffer alone gives an empty string
            // instead of the previous row's text.
            char text[128] = {};
            d->GetItemText(i, text, sizeof text);
            out.emplace_back(text);
        }
        return out;
    }
    // A refused call and a missing selection both come back as -1. The text is not wanted here,
    // hence the null buffer of size 0.
    static int32_t Selected(kelBaseListControl* c) {
        int32_t index = -1;
        return c->GetCurSel(&index, nullptr, 0) ? index : -1;
    }
    // The user picks an item of a drop-down.
    void Choose(kelDropDownControl* d, int32_t index) {
        auto* combo = qobject_cast<QComboBox*>(qwin_Widget(d->GetHwnd()));
        // An ASSERT returns from this helper alone, so the calling test goes on after a failure
        // here.
        ASSERT_TRUE(combo);
        // Qt emits no change signal when the index is already current, so callers have to pick a
        // different row to cause a notification.
        combo->setCurrentIndex(index);
        Drain();
    }
};

TEST_F(ListsTest, ItemDataStayParallelToTheItems) {
    auto* list = Add<kelListControl>(10, KEL_OBJ_ITEM_DATA, kelRect(10, 10, 160, 150), int16_t{0});
    // The address of this local serves as an item value that normally needs all 64 bits on a
    // 64-bit build; a value cut to 32 bits would fail the comparisons below.
    int anchor = 0;
    // Pointer-sized values survive whole.
    const auto pointer = reinterpret_cast<intptr_t>(&anchor);
    ASSERT_TRUE(list->AddItem("a", 1));
    ASSERT_TRUE(list->AddItem("b", 2));
    ASSERT_TRUE(list->AddItem("c", pointer));
    // Inserting at the front must move the data along with the texts: 1, 2, pointer becomes 9, 1,
    // 2, pointer.
    ASSERT_TRUE(list->InsertItem(0, "z", 9));
    // The loop has no count of its own: it ends when GetItemData refuses the first index past the
    // data.
    auto data = [&] {
        std::vector<intptr_t> out;
        intptr_t v = 0;
        for (int32_t i = 0; list->GetItemData(i, &v); ++i)
            out.push_back(v);
        return out;
    };
    EXPECT_EQ(data(), (std::vector<intptr_t>{9, 1, 2, pointer}));
    char text[8] = {};
    ASSERT_TRUE(list->GetText(1, text, sizeof text));
    EXPECT_STREQ(text, "a");
    // The rows are z, a, b, c, so index 2 is "b" and its value 2 has to go with it.
    ASSERT_TRUE(list->DeleteItem(2));
    EXPECT_EQ(data(), (std::vector<intptr_t>{9, 1, pointer}));
    int32_t found = 0;
    // The last argument is the row after which the search begins. With -1 the whole list is
    // searched and the pointer is found at 2; beginning after 2 finds nothing, does not wrap
    // round, and sets found to -1.
    EXPECT_TRUE(list->FindItemByData(pointer, &found, -1));
    EXPECT_EQ(found, 2);
    EXPECT_FALSE(list->FindItemByData(pointer, &found, 2));
    EXPECT_EQ(found, -1);
    EXPECT_TRUE(list->SetItemData(1, 7));
    EXPECT_FALSE(list->SetItemData(3, 7)) << "past the items";
    EXPECT_TRUE(list->ResetContent());
    EXPECT_EQ(list->GetDataCount(), 0) << "emptied with the items";

    // Without flag 0x4 the items come without data.
    auto* plain = Add<kelListControl>(11, 0u, kelRect(170, 10, 300, 150), int16_t{0});
    EXPECT_TRUE(plain->AddItem("x", 5));
    intptr_t v = 0;
    // The row itself exists, as the count of 1 below shows; only its data is refused.
    EXPECT_FALSE(plain->GetItemData(0, &v));
    int32_t count = 0;
    EXPECT_TRUE(plain->GetCount(&count));
    EXPECT_EQ(count, 1);
}

// Many items appended in one step: texts and data in order (data past the
// given ones 0), the selection as it was, and the list's other operations
// still working on the rows so added.
TEST_F(ListsTest, DropDownAppendsManyItemsInOneStep) {
    auto* d = Add<kelDropDownControl>(12, KEL_OBJ_ITEM_DATA, kelRect(10, 10, 150, 120));
    // The byte \xe9 is an accented e in the Western Windows code page. The control has to give
    // back that same byte, while the Qt widget must hold the matching Unicode letter.
    std::vector<std::string> texts = {"alpha", "beta", "caf\xe9"};
    // Three texts but two values: the third row gets 0. The vector goes in by pointer because the
    // call empties it.
    ASSERT_TRUE(d->AppendItems(&texts, {7, 8}));
    EXPECT_TRUE(texts.empty()) << "the texts are taken";
    EXPECT_EQ(Items(d), (std::vector<std::string>{"alpha", "beta", "caf\xe9"}));
    EXPECT_EQ(Selected(d), -1) << "appending chose a row";
    auto* combo = qobject_cast<QComboBox*>(qwin_Widget(d->GetHwnd()));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->itemText(2), QString::fromUtf8("caf\u00e9")) << "the shown text";
    // The value is also readable from the Qt item under the default user role, so rows appended in
    // bulk must fill the widget's data too.
    EXPECT_EQ(combo->itemData(1).toULongLong(), 8u) << "the native value";
    const auto data = [&] {
        std::vector<intptr_t> out;
        intptr_t v = 0;
        for (int32_t i = 0; d->GetItemData(i, &v); ++i)
            out.push_back(v);
        return out;
    };
    EXPECT_EQ(data(), (std::vector<intptr_t>{7, 8, 0}));

    // Onto a list with a selection: it stays; the new rows behave as any.
    ASSERT_TRUE(d->SetCurSel(1));
    texts = {"gamma"};
    ASSERT_TRUE(d->AppendItems(&texts, {9}));
    EXPECT_EQ(Selected(d), 1);
    // The rows are alpha, beta, caf\xe9, gamma with 7, 8, 0, 9. After the insertion at 0, index 2
    // is "beta", so deleting it leaves 1, 7, 0, 9.
    ASSERT_TRUE(d->InsertItem(0, "zero", 1));
    ASSERT_TRUE(d->DeleteItem(2));
    EXPECT_EQ(Items(d), (std::vector<std::string>{"zero", "alpha", "caf\xe9", "gamma"}));
    EXPECT_EQ(data(), (std::vector<intptr_t>{1, 7, 0, 9}));
    EXPECT_TRUE(d->SelectString("GAMMA"));
    EXPECT_EQ(Selected(d), 3);
    // Starts at a value that is not the answer, so the 3 has to come from SelectByData.
    int32_t found = -1;
    EXPECT_TRUE(d->SelectByData(9, &found));
    EXPECT_EQ(found, 3);
    EXPECT_TRUE(d->ResetContent());
    EXPECT_EQ(d->GetCount(), 0);
    EXPECT_EQ(d->GetDataCount(), 0);

    // A list without item data takes the texts alone.
    auto* plain = Add<kelDropDownControl>(13, 0u, kelRect(160, 10, 300, 120));
    texts = {"x", "y"};
    ASSERT_TRUE(plain->AppendItems(&texts, {}));
    EXPECT_EQ(Items(plain), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(plain->GetDataCount(), 0);
}

TEST_F(ListsTest, ListOperationsFollowTheSelectionMode) {
    auto* single = Add<kelListControl>(20, 0u, kelRect(10, 10, 160, 150), int16_t{0});
    for (const char* t : {"Alpha", "Beta", "Gamma"})
        single->AddString(t);
    EXPECT_TRUE(single->SelectString("beta")) << "whole text, case ignored";
    char text[16] = {};
    int32_t index = -1;
    EXPECT_TRUE(single->GetCurSel(&index, text, sizeof text));
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(text, "Beta");
    EXPECT_FALSE(single->SelectString("Bet"));
    // "Gamma" needs six bytes with its terminator and there are four. The call refuses and leaves
    // the buffer as it was; it does not cut the text.
    char small[4] = "xx";
    EXPECT_FALSE(single->GetText(2, small, sizeof small)) << "Gamma does not fit";
    EXPECT_STREQ(small, "xx");
    // Clearing the selection with -1 counts as success, unlike the read of the selected text that
    // follows.
    EXPECT_TRUE(single->SetCurSel(-1));
    EXPECT_FALSE(single->GetSelText(text, sizeof text)) << "nothing selected";
    EXPECT_TRUE(single->FindString("GAMMA", &index));
    EXPECT_EQ(index, 2);

    // Below the last item there is no item.
    kelRect last;
    ASSERT_TRUE(single->GetItemRect(2, &last));
    // The result tells that the call worked, not that a row was hit: a point 20 below the last row
    // gives true with index -1, so callers must look at the index as well.
    EXPECT_TRUE(single->ItemFromPoint(
        kelPoint{static_cast<int16_t>(last.left + 2), static_cast<int16_t>(last.bottom + 20)}, &index,
        nullptr, 0, false));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(single->ItemFromPoint(
        kelPoint{static_cast<int16_t>(last.left + 2), static_cast<int16_t>(last.top + 2)}, &index, nullptr, 0,
        false));
    EXPECT_EQ(index, 2);

    auto* multi = Add<kelListControl>(21, KEL_LIST_MULTIPLE, kelRect(170, 10, 300, 150), int16_t{0});
    for (const char* t : {"Alpha", "Beta"})
        multi->AddString(t);
    // Calls that deal in one selected row are refused on a multiple-selection list, even before
    // anything is selected. SetSel, GetSel and their text versions work on each row by itself
    // instead.
    EXPECT_FALSE(multi->SelectString("Beta"));
    EXPECT_FALSE(multi->SetCurSel(0));
    EXPECT_FALSE(multi->GetSelText(text, sizeof text));
    EXPECT_FALSE(multi->GetCurSel(&index, nullptr, 0));
    EXPECT_TRUE(multi->SetSel(0, true));
    EXPECT_TRUE(multi->SetSelString("beta", true));
    bool on = false;
    EXPECT_TRUE(multi->GetSel(1, &on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(multi->GetSelString("alpha", &on));
    EXPECT_TRUE(on);
    EXPECT_FALSE(single->SetSel(0, true)) << "multiple selection only";
    int16_t height = 0;
    EXPECT_FALSE(single->GetItemHeight(&height, 0)) << "owner-drawn lists only";
}

TEST_F(ListsTest, DropDownBoundAtTheDialogStart) {
    // Bound data takes precedence over a bound index. With rows 10, 20, 30 and index 2, data 20
    // selects row 1 and rewrites the index to 1; data 7 matches nothing, so the selection is
    // cleared and the index becomes -1, although 2 was a valid row. Without data, index 9 is past
    // the three rows: row 0 is selected but the variable keeps its 9.
    struct Case {
        const char* name;
        bool bindData;
        intptr_t data;
        int32_t index;
        int32_t indexAfter;
        int32_t selected;
    } cases[] = {
        {"data no item carries", true, 7, 2, -1, -1},
        {"data of item 1", true, 20, 2, 1, 1},
        {"index only", false, 0, 2, 2, 2},
        {"index out of range", false, 0, 9, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogDialog dialog(DLG_NO_OWNER | DLG_VISIBLE, kelRect(100, 100, 400, 300));
        auto* d = new kelDropDownControl(&dialog, 30, KEL_OBJ_ITEM_DATA, kelRect(10, 10, 150, 120));
        dialog.AddControl(d);
        for (intptr_t v : {10, 20, 30})
            d->AddItem(("item " + std::to_string(v)).c_str(), v);
        int32_t index = c.index;
        intptr_t data = c.data;
        // Rows and bindings go in before DoModal, because the starting values are matched against
        // the rows at the dialog start. The control works on these variables by address, so they
        // have to stay alive throughout the run.
        d->BindIndex(&index);
        if (c.bindData)
            d->BindData(&data);
        dialog.DoModal();
        EXPECT_EQ(index, c.indexAfter);
        EXPECT_EQ(Selected(d), c.selected);
    }
}

TEST_F(ListsTest, DropDownWritesTheUsersChoiceIntoItsVariables) {
    auto* d = Add<kelDropDownControl>(31, KEL_OBJ_ITEM_DATA, kelRect(10, 10, 150, 120));
    for (intptr_t v : {10, 20, 30})
        d->AddItem(("item " + std::to_string(v)).c_str(), v);
    int32_t index = -1;
    intptr_t data = 0;
    EXPECT_EQ(d->BindIndex(&index), nullptr);
    d->BindData(&data);
    std::vector<int16_t> seen;
    // Keeps the codes from control 31 alone, in order of arrival. The comparison below is with a
    // one-element list, so a second notification for the same choice would fail it.
    dialog_->handler = [&](LogDialog*, int32_t id, kelEvent* e) {
        if (id == 31)
            seen.push_back(e->code);
    };
    // Row 2 is "item 30", so one choice has to update both variables: index to 2 and data to 30.
    Choose(d, 2);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(data, 30);
    EXPECT_EQ(seen, std::vector<int16_t>{KEL_LIST_SELCHANGE}) << "the dialog hears it too";
    intptr_t selectedData = 0;
    EXPECT_TRUE(d->GetSelData(&selectedData, &index));
    EXPECT_EQ(selectedData, 30);

    // Exact texts, case ignored; no text clears the selection.
    EXPECT_TRUE(d->SelectString("ITEM 10"));
    EXPECT_EQ(Selected(d), 0);
    // "item 1" is only the beginning of "item 10", and a prefix is not a match.
    EXPECT_FALSE(d->SelectString("item 1"));
    EXPECT_TRUE(d->SelectString(nullptr));
    EXPECT_EQ(Selected(d), -1);
    char text[4] = {};
    d->SetCurSel(0);
    EXPECT_FALSE(d->GetSelText(text, sizeof text)) << "\"item 10\" does not fit";
    // Null is refused as a new row, whereas SelectString above accepts it as a request to clear
    // the selection.
    EXPECT_FALSE(d->AddString(nullptr));
}

// A page that logs its operations.
class LogPage : public kelCtlPage {
  public:
    LogPage(kelDialog* d, int32_t id, const char* title, std::vector<std::string>* log)
        : kelCtlPage(d, id, title, 0), log_(log) {}
    // Logs first and then calls the base, which does the real showing and hiding of the page's
    // controls. Dropping the base call would leave the log right but the windows unchanged.
    void Activate(bool active, bool setFocus) override {
        log_->push_back(std::string(active ? "show " : "hide ") + GetTitle());
        kelCtlPage::Activate(active, setFocus);
    }
    // This and the next three overrides only log and do not call the base, so the tests see which
    // pages a request reached and in what order.
    void Restore() override { log_->push_back(std::string("restore ") + GetTitle()); }
    void Save() override { log_->push_back(std::string("save ") + GetTitle()); }
    void Revert() override { log_->push_back(std::string("revert ") + GetTitle()); }
    void Factory() override { log_->push_back(std::string("factory ") + GetTitle()); }
    // The event is never looked at, which is why a test may pass null for it.
    void Notify(int32_t id, kelEvent*) override {
        log_->push_back("notify " + std::string(GetTitle()) + " " + std::to_string(id));
    }

  private:
    // Not owned. The pages of a test share one vector, so its entries show the order across pages;
    // it has to stay alive for as long as a page can receive calls.
    std::vector<std::string>* log_;
};

// An input set over some controls.
class FakeInputSet : public kelInputSet {
  public:
    explicit FakeInputSet(std::set<const void*> members) : members_(std::move(members)) {}
    // Membership goes by address, so the sets must be filled with the very control pointers that
    // the pages hold.
    bool Contains(const void* value) override { return members_.count(value) != 0; }
    void SetActive(bool) override {}
    void Click(int32_t) override {}
    bool RunInput() override { return false; }

  private:
    std::set<const void*> members_;
};

TEST_F(ListsTest, PagesSlideByTheirOriginAndSwitchControlsAndInputSets) {
    std::vector<std::string> log;
    // The origin (20, 40) is what the page-relative control rectangles below are shifted by.
    kelCtlPageMgr pages(dialog_.get(), kelRect(20, 40, 300, 240), true);
    auto* first = new LogPage(dialog_.get(), 1, "First", &log);
    auto* second = new LogPage(dialog_.get(), 2, "Second", &log);
    auto* label = new kelTextControl(dialog_.get(), 50, 0, "Length", kelRect(0, 0, 60, 20));
    auto* field = new kelEditControl(dialog_.get(), 51, 0, "12", kelRect(70, 0, 150, 20));
    auto* other = new kelEditControl(dialog_.get(), 52, 0, "x", kelRect(0, 30, 80, 50));
    ASSERT_TRUE(first->AddControl(label, true));
    ASSERT_TRUE(first->AddControl(field, true));
    ASSERT_TRUE(second->AddControl(other, true));
    EXPECT_EQ(dialog_->FindControl(51), field) << "the page adds its controls to the dialog";
    // Holds the field but not the label: one of the page's controls in a set is enough to have the
    // set switched with the page.
    FakeInputSet firstSet({field});
    FakeInputSet secondSet({other});
    dialog_->AddInputSet(&firstSet, false);
    dialog_->AddInputSet(&secondSet, false);

    ASSERT_TRUE(pages.AddPage(first));
    ASSERT_TRUE(pages.AddPage(second));
    EXPECT_FALSE(pages.AddPage(nullptr));
    // The field was made at (70, 0), and adding its page moves it by the origin: 70 + 20 = 90 and
    // 0 + 40 = 40. Adding a page selects nothing, so the controls stay hidden and the input sets
    // disabled.
    RECT r = ClientRectOf(field->GetHwnd());
    EXPECT_EQ(r.left, 90);
    EXPECT_EQ(r.top, 40);
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (kelControl* c :
         {static_cast<kelControl*>(label), static_cast<kelControl*>(field), static_cast<kelControl*>(other)})
        EXPECT_FALSE(IsWindowVisible(c->GetHwnd()));
    EXPECT_EQ(firstSet.enabled, 0);
    EXPECT_EQ(secondSet.enabled, 0);

    log.clear();
    // The argument is a page id, not a position. No page was current before, so no "hide" entry
    // comes ahead of "show First".
    EXPECT_EQ(pages.SelectPage(1), first);
    EXPECT_TRUE(IsWindowVisible(field->GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(other->GetHwnd()));
    EXPECT_EQ(firstSet.enabled, 1);
    EXPECT_EQ(GetFocus(), field->GetHwnd()) << "the first field takes the focus";
    int32_t start = -1, end = -1;
    field->GetSel(&start, &end);
    EXPECT_EQ(end - start, 2) << "with its text selected";

    EXPECT_EQ(pages.SelectPage(2), second);
    // The log was not cleared between the two selections. The old page must be hidden before the
    // new one is shown.
    EXPECT_EQ(log, (std::vector<std::string>{"show First", "hide First", "show Second"}));
    EXPECT_EQ(firstSet.enabled, 0);
    EXPECT_EQ(secondSet.enabled, 1);
    log.clear();
    firstSet.enabled = 1;  // not touched by re-selecting the current page
    EXPECT_EQ(pages.SelectPage(2), second);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(firstSet.enabled, 1);
    // An unknown id gives null and leaves the current page alone, as the notification to "Second"
    // afterwards confirms.
    EXPECT_EQ(pages.SelectPage(7), nullptr);

    // Notifications reach the current page only.
    pages.Notify(99, nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"notify Second 99"});

    // Lookups.
    int32_t position = 0;
    EXPECT_EQ(pages.FindPageOfControl(field, &position), first);
    // Positions count from 1: the label is 1 and the field is 2.
    EXPECT_EQ(position, 2);
    EXPECT_EQ(pages.FindPageByTitle("Second"), second);
    EXPECT_EQ(pages.FindPageByTitle("second"), nullptr) << "titles compare exactly";
    // Id 0 stands for the first page, not the current one, which is "Second" at this point.
    EXPECT_EQ(pages.FindPage(0), first);

    // Moving: an invalid rectangle changes nothing; a valid one slides every control.
    EXPECT_FALSE(pages.SetRect(kelRect(50, 50, 10, 10)));
    EXPECT_EQ(pages.GetRect(), kelRect(20, 40, 300, 240));
    EXPECT_TRUE(pages.SetRect(kelRect(30, 60, 330, 260)));
    // The origin moved from (20, 40) to (30, 60), so the field goes from 90 to 100 and from 40 to
    // 60.
    r = ClientRectOf(field->GetHwnd());
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 60);
    kelRect converted(0, 0, 10, 10);
    // With true the rectangle goes from page to dialog coordinates by adding the origin (30, 60).
    pages.OffsetRect(&converted, true);
    EXPECT_EQ(converted, kelRect(30, 60, 40, 70));

    // Removing: the pages stay (the caller owns them), controls page-relative again.
    pages.RemoveAllPages();
    EXPECT_EQ(pages.GetPageCount(), 0);
    EXPECT_EQ(pages.GetCurrentPage(), nullptr);
    r = ClientRectOf(field->GetHwnd());
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 0);
    // Deleted only after RemoveAllPages, so that the manager no longer refers to them.
    delete first;
    delete second;
    // The input sets are locals and die before the fixture's dialog, which must not be left with
    // one of them as its active set.
    dialog_->SetActiveInputSet(nullptr);
}

TEST_F(ListsTest, PageTitlesAndControlLookups) {
    // This page is built without a dialog, so its controls are put into the fixture's dialog by
    // Add first. A title of 70 characters is cut to 63.
    kelCtlPage page(3, std::string(70, 'T').c_str(), 0x10);
    EXPECT_EQ(std::string(page.GetTitle()), std::string(63, 'T'));
    char buffer[5] = {};
    // Here a short buffer gets as much as fits, four characters and the terminator, unlike the
    // list text calls, which refuse.
    EXPECT_STREQ(page.GetTitle(buffer, sizeof buffer), "TTTT");
    // Returns the flags that were set before, not the new ones.
    EXPECT_EQ(page.SetFlags(0x20), 0x10u);
    kelCtlPage untitled(4, nullptr, 0);
    EXPECT_STREQ(untitled.GetTitle(), "");
    auto* a = Add<kelEditControl>(60, 0u, "", kelRect(0, 0, 50, 20));
    // Has the same id as the control before it on purpose, to settle which of the two a lookup by
    // id gives.
    auto* b = Add<kelEditControl>(60, 0u, "", kelRect(0, 30, 50, 50));
    page.AddControl(a, true);
    page.AddControl(b, true);
    EXPECT_EQ(page.FindControl(60), b) << "the last one";
    EXPECT_EQ(page.FindControl(0), nullptr);
    EXPECT_EQ(page.IndexOf(a), 1);
    // Positions begin at 1, which leaves 0 free to mean that the control is not on the page.
    EXPECT_EQ(page.IndexOf(nullptr), 0);
    EXPECT_FALSE(page.AddControl(nullptr, true));
}

// A list page manager whose dialog passes it every event.
class PagesDialog : public LogDialog {
  public:
    PagesDialog() : LogDialog(DLG_NO_OWNER | DLG_VISIBLE, kelRect(100, 100, 500, 400)) {}
    void HandleEvent(int32_t id, kelEvent* e) override {
        // The pointer is null until the test has created the control, which itself needs the
        // dialog first. The list gets the event before the base class logs it.
        if (list)
            list->HandleListEvent(id, e);
        LogDialog::HandleEvent(id, e);
    }
    kelListPgMgrControl* list = nullptr;
};

TEST_F(ListsTest, ListPageManagerShowsTheChosenPageAndForwardsRequests) {
    PagesDialog dialog;
    std::vector<std::string> log;
    auto* list =
        new kelListPgMgrControl(&dialog, 70, 0, kelRect(10, 10, 100, 200), kelRect(120, 10, 380, 280));
    dialog.AddControl(list);
    dialog.list = list;
    ASSERT_TRUE(list->AddPage(new LogPage(&dialog, 1, "Display", &log)));
    ASSERT_TRUE(list->AddPage(new LogPage(&dialog, 2, "Units", &log)));
    ASSERT_TRUE(list->AddNewPage(3, "Files", 0));
    ASSERT_TRUE(list->AppendPage("Colours", 0));
    ASSERT_NE(list->PageManager().FindPage(4), nullptr) << "3 items before it: id 4";
    EXPECT_STREQ(list->PageManager().FindPage(4)->GetTitle(), "Colours");
    kelRect page;
    // The page area from (120, 10) to (380, 280) comes back with its origin at zero: 260 wide and
    // 270 high.
    list->GetPageRect(&page, false);
    EXPECT_EQ(page, kelRect(0, 0, 260, 270));
    dialog.DoModal();
    Drain();

    // Drops what the dialog start logged, so the comparison below covers the click alone.
    log.clear();
    auto* widget = qobject_cast<QListWidget*>(qwin_Widget(list->GetHwnd()));
    ASSERT_TRUE(widget);
    QPoint onUnits = widget->visualItemRect(widget->item(1)).center();
    // The rectangle from visualItemRect is in viewport coordinates, so the click has to go to the
    // viewport and not to the list widget itself.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, onUnits);
    Drain();
    EXPECT_EQ(list->PageManager().GetCurrentPage()->GetPageId(), 2);
    EXPECT_EQ(log, std::vector<std::string>{"show Units"});

    log.clear();
    EXPECT_TRUE(list->SelectPage(2)) << "already current";
    EXPECT_TRUE(log.empty());
    // Makes "Display" current again, which the Revert(false) check and the last notification rely
    // on. The unknown page 9 afterwards must not change that.
    EXPECT_TRUE(list->SelectPageByTitle("Display"));
    EXPECT_FALSE(list->SelectPage(9));

    log.clear();
    list->Restore();
    list->Save();
    // With false only the current page, "Display", is reverted; with true "Units" is reverted too,
    // which accounts for the three revert entries. "Files" and "Colours" are not LogPages and
    // leave no trace in the log.
    list->Revert(false);
    list->Revert(true);
    list->Factory();
    EXPECT_EQ(log, (std::vector<std::string>{"restore Display", "restore Units", "save Display", "save Units",
                                             "revert Display", "revert Display", "revert Units",
                                             "factory Display", "factory Units"}));

    // Another control's events go to the current page.
    log.clear();
    kelEvent other(KEL_RAW_MOUSEBTN, KEL_GROUP_RAW);
    list->HandleListEvent(5, &other);
    EXPECT_EQ(log, std::vector<std::string>{"notify Display 5"});
}

// Adds a file to the folder as the add-file dialog would, or refuses.
class AddFileServices : public ControlServices {
  public:
    bool AddFileToFolder(int16_t folderId, int16_t fileType, std::string* name) override {
        // Recorded before the refusal, so tests can see requests that were turned down as well.
        calls.push_back(std::to_string(folderId) + " " + std::to_string(fileType));
        if (!accept)
            return false;
        // The file is written before the call returns, because the rescan that follows has to find
        // it in the folder.
        WriteFileBytes(folder + "/" + newName, "x");
        *name = newName;
        return true;
    }
    std::vector<std::string> calls;
    bool accept = true;
    // Filled in by the fixture's SetUp, since the path is not known before then.
    std::string folder;
    std::string newName = "new.bmp";
};

// Deriving from ListsTest brings in its helpers; the tests written for that fixture are not run
// again under this one.
class FilesDropDownTest : public ListsTest {
  protected:
    static constexpr int16_t kFolder = 12;
    void SetUp() override {
        ListsTest::SetUp();
        folder_ = FILE_GetFolderListDirectories(kFolder, "", FOLDER_SOURCE_ALL).front();
        std::filesystem::create_directories(folder_);
        // The files exist before any drop-down is made, because creating one may scan the folder.
        // The names cover mixed case, no ending, a picture ending that is not last, and a file
        // called exactly like the "Add a file..." item.
        for (const char* name :
             {"sky.hdr", "Cloud.HDR", "notes", "photo.jpg.old", "b.JPG", "a.bmp", "Add a file..."})
            WriteFileBytes(folder_ + "/" + name, "x");
        services_.folder = folder_;
        ctl_SetServices(&services_);
    }
    void TearDown() override {
        // The services are a member of this fixture but are reached through a global pointer, so
        // the pointer is taken back before the member is destroyed.
        ctl_SetServices(nullptr);
        ListsTest::TearDown();
    }
    kelFilesDropDownControl* Make(int32_t id, const char* extensions) {
        return Add<kelFilesDropDownControl>(id, 0u, kelRect(10, 10, 200, 150), nullptr, int16_t{0},
                                            int16_t{0}, kFolder, extensions);
    }
    std::string folder_;
    AddFileServices services_;
};

TEST_F(FilesDropDownTest, ListsFilesByTheirEndingIgnoringCase) {
    const char* kHdr = "bmp;gif;hdr;";
    auto* pictures = Make(80, nullptr);
    // A null extension list takes a.bmp and b.JPG but not the .hdr files. photo.jpg.old is passed
    // over, as the last ending is the one that counts.
    EXPECT_EQ(Items(pictures), (std::vector<std::string>{"(no file)", "Add a file...", "a.bmp", "b.JPG"}));
    EXPECT_EQ(Selected(pictures), 0);
    auto* maps = Make(81, kHdr);
    // The files are sorted ignoring case: by byte value "Cloud.HDR" would come before "a.bmp".
    EXPECT_EQ(Items(maps),
              (std::vector<std::string>{"(no file)", "Add a file...", "a.bmp", "Cloud.HDR", "sky.hdr"}));

    // The ending has to match an entry whole, so x.hdrx is not taken for hdr. In ";;bmp" the empty
    // entries are skipped, and the last entry needs no closing semicolon.
    struct Case {
        const char* name;
        const char* list;
        bool listed;
    } cases[] = {{"photo.jpg.old", "", false}, {"photo.JPEG", "", true}, {"x.tga", "", true},
                 {"notes", "", false},         {"notes", kHdr, false},   {"x.hdrx", kHdr, false},
                 {"X.GiF", kHdr, true},        {"x.bmp", ";;bmp", true}, {".bmp", "", true}};
    for (const Case& c : cases)
        EXPECT_EQ(kelFilesDropDownControl::Lists(c.name, c.list), c.listed) << c.name << " / " << c.list;
}

TEST_F(FilesDropDownTest, TwinsCopyTheirItemsAndRescansKeepTheSelection) {
    auto* first = Make(82, nullptr);
    // Written after the first drop-down has scanned, so its absence from the twin shows that the
    // rows were copied. The copy depends on the same folder and the same extension list.
    WriteFileBytes(folder_ + "/c.tif", "x");
    auto* twin = Make(83, nullptr);
    EXPECT_EQ(Items(twin), Items(first)) << "copied, not scanned: c.tif is not there";
    EXPECT_EQ(Selected(twin), 0);
    auto* other = Make(84, "tif;");
    EXPECT_EQ(Items(other), (std::vector<std::string>{"(no file)", "Add a file...", "c.tif"}))
        << "another list scans";
    ASSERT_EQ(kelFilesDropDownControl::Registry().size(), 3u);

    first->SelectString("b.JPG");
    // The selection is kept by file name while the rows are rebuilt: the four rows become five and
    // b.JPG is still selected.
    kelFilesDropDownControl::RescanAll(kFolder);
    EXPECT_EQ(Items(first).size(), 5u) << "c.tif found";
    char name[32] = {};
    ASSERT_TRUE(first->GetSelFileName(name, sizeof name));
    EXPECT_STREQ(name, "b.JPG");
    EXPECT_EQ(Items(twin).size(), 5u);
    EXPECT_FALSE(twin->GetSelFileName(name, sizeof name)) << "the no-file item names no file";

    // The name goes in without a scan and without a check of its ending: no z.bmp was written, and
    // the drop-down that receives it lists only tif files.
    kelFilesDropDownControl::AddNameToAll("z.bmp", kFolder);
    EXPECT_EQ(Items(other).back(), "z.bmp");
    // Destroying the dialog destroys its controls, and each takes itself out of the registry. The
    // control pointers above must not be used after this.
    dialog_.reset();
    EXPECT_TRUE(kelFilesDropDownControl::Registry().empty());
}

TEST_F(FilesDropDownTest, TheAddFileItemIsKnownByItsPlace) {
    auto* pictures = Make(85, nullptr);
    auto* maps = Make(86, "bmp;hdr;");
    auto* plain = Make(87, "txt;..;");
    // "Add a file..." is also the name of a file; ending in "." and "..", this list shows it.
    std::vector<std::string> items = Items(plain);
    // Rows 1 and 2 now have the same text, so only the position tells the item from the file.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2], "Add a file...");
    Choose(plain, 2);
    EXPECT_TRUE(services_.calls.empty()) << "a file named like the item is just a file";

    // The item itself: the file is added, every drop-down of the folder rescanned.
    Choose(pictures, 1);
    // An entry is the folder id followed by the file type that the drop-down asked for.
    EXPECT_EQ(services_.calls, std::vector<std::string>{"12 80"});
    char name[32] = {};
    ASSERT_TRUE(pictures->GetSelFileName(name, sizeof name));
    EXPECT_STREQ(name, "new.bmp");
    std::vector<std::string> mapItems = Items(maps);
    // Nobody chose anything in this drop-down, so the new file can only have come in through the
    // rescan.
    EXPECT_NE(std::find(mapItems.begin(), mapItems.end(), "new.bmp"), mapItems.end());

    // Refused: the selection noted at the last mouse press comes back.
    services_.accept = false;
    services_.calls.clear();
    maps->SelectString("sky.hdr");
    kelEvent press(KEL_RAW_MOUSEBTN, KEL_GROUP_RAW);
    press.flags = KEL_FLAG_PRIMARY_DOWN;
    // Choose sets the row directly and makes no mouse press, so the press is sent by hand while
    // sky.hdr is selected. That is the selection the control notes and goes back to after the
    // refusal.
    maps->HandleEvent(dialog_.get(), &press);
    Choose(maps, 1);
    EXPECT_EQ(services_.calls, std::vector<std::string>{"12 66"});
    ASSERT_TRUE(maps->GetSelFileName(name, sizeof name));
    EXPECT_STREQ(name, "sky.hdr");
}

}  // namespace
}  // namespace torvex::test
