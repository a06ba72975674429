// The tree control in a real dialog, driven by injected input through the
// real event getter: row geometry and the queries built on it, selection
// rules, clicks on expanders and labels, in-place editing, the context and
// expander menus, keys, the wheel, tooltips, request bits, trees taller than
// 16-bit coordinates, and a recorded session played back.
#include <QImage>
#include <QLineEdit>

#include "modeling/ui/native/ownerdraw.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winmsgrec.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winpaint.h"
#include "tests/ui/treectl/treectl_fixture.h"

namespace torvex::test {
namespace {

// The pointer position that reaches a client point of the tree on the screen.
kelPoint ScreenOf(kelTreeControl* tree, int16_t x, int16_t y) {
    kelPoint p{x, y};
    tree->PointToScreen(&p);
    return p;
}

TEST_F(TreeControlTest, RowsAndTheQueriesOnThem) {
    MakeTree();
    tree_->SetCheckWidth(5);
    tree_->SetTrailerWidth(7);
    int32_t width = -1, height = -1, average = -1;
    tree_->GetCanvasMetrics(&width, &height, &average);
    EXPECT_EQ(width, 12) << "an empty tree is as wide as its two columns";
    EXPECT_EQ(height, 0);
    EXPECT_EQ(average, 0);
    EXPECT_EQ(tree_->GetNthItem(0, nullptr), nullptr);
    EXPECT_EQ(tree_->GetSelection(), nullptr);
    tree_->SetCheckWidth(0);
    tree_->SetTrailerWidth(0);

    LogItem* a = AddTop("a");
    LogItem* b = AddTop("b");
    LogItem* c = AddTop("c");
    Refresh();
    struct Row {
        LogItem* item;
        int16_t top, bottom;
    } rows[] = {{a, 0, 22}, {b, 23, 45}, {c, 46, 68}};
    for (const Row& r : rows) {
        kelRect rect;
        ASSERT_TRUE(tree_->GetItemRect(r.item, &rect));
        EXPECT_EQ(rect.top, r.top);
        EXPECT_EQ(rect.bottom, r.bottom);
        EXPECT_EQ(rect.left, 0);
    }
    kelRect hitRow;
    EXPECT_EQ(tree_->ItemAt(50, 23, &hitRow, false), b);
    EXPECT_EQ(hitRow.top, 23);
    EXPECT_EQ(tree_->ItemAt(50, 22, nullptr, false), a);
    EXPECT_EQ(tree_->ItemAt(50, 69, nullptr, false), nullptr) << "below the last row";
    const kelPoint screen = ScreenOf(tree_, 50, 47);
    EXPECT_EQ(tree_->ItemAt(screen, nullptr, true), c);

    LogItem* d = AddTop("d");
    LogItem* e = AddTop("e");
    Refresh();
    EXPECT_EQ(tree_->GetBottomItem(false), d) << "the fourth row ends at 91";
    EXPECT_EQ(tree_->GetBottomItem(true), e) << "the fifth reaches 114";
    EXPECT_EQ(tree_->GetTopItem(false), a);
    EXPECT_FALSE(tree_->IsItemVisible(e, false));
    EXPECT_TRUE(tree_->IsItemVisible(e, true));
    int32_t index = -1;
    EXPECT_EQ(tree_->GetNthItem(10, &index), e);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(tree_->GetNthItem(2, &index), c);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(tree_->GetNthItem(-1, &index), e);
    EXPECT_EQ(tree_->GetNextItem(e), nullptr);
    EXPECT_EQ(tree_->GetPrevItem(a), nullptr);
    EXPECT_EQ(tree_->GetNextItem(b), c);

    // Collapsed branches have no rows; the data forms find them anyway.
    LogItem* hidden = AddChild(b, "hidden");
    hidden->SetData(99);
    EXPECT_EQ(tree_->GetItemIndex(hidden), -1);
    EXPECT_EQ(tree_->GetItemIndexByData(99), -1);
    b->SetExpanded(1, false, nullptr);
    EXPECT_EQ(tree_->GetItemIndexByData(99), 2);
    EXPECT_EQ(tree_->GetNextItemByData(99), c);

    // The zones of a child row: indent 0..21, expander 22..43, icon 44..65, label on.
    kelRect zones[KEL_TREE_ZONE_COUNT];
    ASSERT_TRUE(tree_->GetItemZoneRects(hidden, zones));
    EXPECT_EQ(zones[KEL_TREE_ZONE_INDEX_INDENT].right, 21);
    EXPECT_EQ(zones[KEL_TREE_ZONE_INDEX_EXPANDER].left, 22);
    EXPECT_EQ(zones[KEL_TREE_ZONE_INDEX_ICON].left, 44);
    EXPECT_EQ(zones[KEL_TREE_ZONE_INDEX_LABEL].left, 66);
    EXPECT_FALSE(zones[KEL_TREE_ZONE_INDEX_CHECK].IsValid());
}

TEST_F(TreeControlTest, SelectionRules) {
    MakeTree();
    LogItem* a = AddTop("a");
    LogItem* b = AddTop("b");
    LogItem* inside = AddChild(a, "inside");
    Refresh();
    inside->SetSelected(1);
    EXPECT_EQ(tree_->GetSelection(), nullptr) << "a selection inside a collapsed branch is not found";
    Calls().clear();
    EXPECT_TRUE(tree_->SelectItem(b, true));
    EXPECT_EQ(inside->IsSelected(), 0) << "cleared by the exclusive selection";
    EXPECT_EQ(SelectionEvents(), 1);
    EXPECT_FALSE(tree_->SelectItem(b, true)) << "already selected";
    EXPECT_EQ(SelectionEvents(), 1);
    EXPECT_FALSE(tree_->SelectItem(inside, true)) << "no row";
    EXPECT_EQ(SelectedText(), "b");
    tree_->DeselectAll();
    EXPECT_EQ(tree_->GetSelection(), nullptr);

    // Request 0x10 takes the item out, deletes it and clears the reference.
    kelTreeItem* doomed = b;
    kelRect row;
    tree_->GetItemRect(doomed, &row);
    EXPECT_TRUE(tree_->ApplyRequests(doomed, KEL_TREE_REQ_DELETE, row));
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(tree_->GetRowCount(), 1);
    EXPECT_EQ(tree_->GetTreeData()->GetCount(), 1);
    kelTreeItem* none = nullptr;
    EXPECT_FALSE(tree_->ApplyRequests(none, 0, row));
}

// The highlight is inverted into the picture, so a row that loses the
// selection must be drawn again on a clean background.
TEST_F(TreeControlTest, TheHighlightFollowsTheSelectionOnTheScreen) {
    MakeTree();
    AddTop("first");
    AddTop("second");
    AddTop("third");
    Refresh();
    QImage* image = qwin_WindowImage(tree_->GetHwnd());
    ASSERT_TRUE(image);
    // A point inside the highlight of a row, left of its text.
    const auto lit = [image](int row) {
        return QColor(image->pixel(24, row * 23 + 4)) != QColor(image->pixel(24, row * 23 + 1));
    };
    EXPECT_FALSE(lit(0) || lit(1) || lit(2));
    Click(40, 11);
    EXPECT_EQ(SelectedText(), "first");
    EXPECT_TRUE(lit(0));
    Click(40, 57);
    EXPECT_EQ(SelectedText(), "third");
    EXPECT_FALSE(lit(0)) << "the old row is drawn without its highlight";
    EXPECT_FALSE(lit(1));
    EXPECT_TRUE(lit(2));
    Key(Qt::Key_Up);
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(2));

    // A row below that draws its line up to its parent's expander through
    // the repainted row keeps that line whole.
    tree_->DeleteAllItems();
    LogItem* parent = AddTop("parent");
    AddChild(parent, "one");
    LogItem* two = AddChild(parent, "two");
    AddChild(parent, "three")->SetItemFlags(KEL_TREEITEM_PARENT_CONNECTOR);
    parent->SetExpanded(1, false, nullptr);
    Refresh();
    image = qwin_WindowImage(tree_->GetHwnd());
    const QRgb line = image->pixel(12, 46 + 11);  // the shadow of the line in the row of "two"
    EXPECT_NE(QColor(line), QColor(image->pixel(5, 46 + 11)));
    tree_->SelectItem(two, true);
    Drain();
    EXPECT_EQ(QColor(image->pixel(12, 46 + 11)), QColor(line));
}

TEST_F(TreeControlTest, ClicksOnExpandersAndLabels) {
    MakeTree(200);
    LogItem* a = AddTop("a");
    LogItem* a1 = AddChild(a, "a1");
    AddChild(a1, "a1x");
    AddChild(a, "a2");
    LogItem* b = AddTop("b");
    Refresh();
    qwin_ClockFollow(10000);
    Click(11, 11);
    EXPECT_EQ(a->IsExpanded(), 1);
    EXPECT_EQ(a1->IsExpanded(), 0);
    EXPECT_EQ(tree_->GetSelection(), nullptr) << "the expander does not select";
    EXPECT_EQ(SelectionEvents(), 0);
    EXPECT_EQ(tree_->GetRowCount(), 4);
    Click(11, 11);
    EXPECT_EQ(a->IsExpanded(), 0) << "a second click closes it";

    // A double click: its first click opens the branch, the double click the whole subtree.
    qwin_ClockFollow(20000);
    DoubleClick(11, 11);
    EXPECT_EQ(a->IsExpanded(), 1);
    EXPECT_EQ(a1->IsExpanded(), 1);
    EXPECT_EQ(tree_->GetRowCount(), 5);

    // A label click selects once; a second click edits only when the item allows it.
    qwin_ClockFollow(30000);
    kelRect row;
    ASSERT_TRUE(tree_->GetItemRect(b, &row));
    const int y = row.top + 11;
    Calls().clear();
    Click(60, y);
    EXPECT_EQ(SelectedText(), "b");
    EXPECT_EQ(SelectionEvents(), 1);
    qwin_ClockFollow(31000);
    Click(60, y);
    EXPECT_EQ(SelectionEvents(), 1);
    qwin_ClockFollow(33000);
    gTimerMgr.Poll();
    bool open = false;
    tree_->GetEditField(&open);
    EXPECT_FALSE(open) << "the base item does not edit its label";
    b->editable = true;
    qwin_ClockFollow(34000);
    Click(60, y);
    qwin_ClockFollow(34400);
    gTimerMgr.Poll();
    tree_->GetEditField(&open);
    EXPECT_FALSE(open) << "not before the delay";
    qwin_ClockFollow(35000);
    gTimerMgr.Poll();
    Drain();
    kelIPEditControl* field = tree_->GetEditField(&open);
    ASSERT_TRUE(open);
    auto* line = qobject_cast<QLineEdit*>(qwin_Widget(field->GetHwnd()));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "b");
    QTest::keyClicks(line, "bee");
    QTest::keyClick(line, Qt::Key_Return);
    Drain();
    EXPECT_EQ(b->renamed, std::vector<std::string>{"bee"});
    EXPECT_STREQ(b->GetStoredText(), "bee");
}

TEST_F(TreeControlTest, RightClicksSelectFirstAndOpenTheExpanderMenu) {
    MakeTree();
    LogItem* a = AddTop("a");
    AddChild(a, "a1");
    LogItem* b = AddTop("b");
    a->SetExpanded(1, false, nullptr);
    Refresh();
    kelRect row;
    ASSERT_TRUE(tree_->GetItemRect(b, &row));
    Calls().clear();
    Click(60, row.top + 11, Qt::RightButton);
    EXPECT_EQ(b->contextMenus, 1);
    EXPECT_TRUE(b->contextSawSelected) << "selected before its context handler runs";
    EXPECT_EQ(SelectionEvents(), 1);

    // The expander's menu of an expanded item: "Expand" is disabled; Down
    // goes to "Collapse".
    std::vector<bool> enabled;
    AnswerNextPopup({Qt::Key_Down, Qt::Key_Return}, [&enabled](QMenu* menu) {
        for (QAction* action : menu->actions())
            enabled.push_back(action->isEnabled());
    });
    Click(11, 11, Qt::RightButton);
    ASSERT_EQ(enabled.size(), 7u);
    EXPECT_FALSE(enabled[0]);
    EXPECT_TRUE(enabled[1]);
    EXPECT_EQ(a->IsExpanded(), 0);
    EXPECT_EQ(tree_->GetRowCount(), 2);
    EXPECT_EQ(a->contextMenus, 0) << "the expander has its own menu";

    // The last row expands the whole tree.
    AnswerNextPopup({Qt::Key_Up, Qt::Key_Up, Qt::Key_Return});
    Click(11, 11, Qt::RightButton);
    EXPECT_EQ(a->IsExpanded(), 1);
}

TEST_F(TreeControlTest, KeysMoveTheSelectionAndStopAtTheEnds) {
    MakeTree();
    std::vector<LogItem*> items;
    for (int i = 0; i < 10; ++i)
        items.push_back(AddTop("item " + std::to_string(i)));
    AddChild(AddChild(items[0], "deep"), "deeper");
    Refresh();
    Key(Qt::Key_Home);
    EXPECT_EQ(SelectedText(), "item 0");
    Key(Qt::Key_Home);
    EXPECT_EQ(tree_->GetVScrollPos(), 0) << "Home on the selected first row does not scroll";
    Key(Qt::Key_Up);
    EXPECT_EQ(SelectedText(), "item 0") << "Up on the first row";
    Key(Qt::Key_Down);
    EXPECT_EQ(SelectedText(), "item 1");
    Key(Qt::Key_End);
    EXPECT_EQ(SelectedText(), "item 9");
    EXPECT_TRUE(tree_->IsItemVisible(items[9], false)) << "scrolled into view";
    const int32_t scrolled = tree_->GetVScrollPos();
    EXPECT_GT(scrolled, 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(SelectedText(), "item 9") << "Down on the last row";
    Key(Qt::Key_PageUp);
    EXPECT_EQ(tree_->GetSelection(), tree_->GetTopItem(false)) << "the bottom row pages to the top row";
    Key(Qt::Key_Home);
    EXPECT_EQ(tree_->GetVScrollPos(), 0);

    // Ctrl with + expands the whole subtree of the selection; Left closes it again.
    Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(items[0]->IsExpanded(), 1);
    EXPECT_EQ(items[0]->GetChildTree()->GetItem(0)->IsExpanded(), 1);
    Key(Qt::Key_Left);
    EXPECT_EQ(items[0]->IsExpanded(), 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(items[0]->IsExpanded(), 1);
    Key(Qt::Key_Right);
    EXPECT_EQ(SelectedText(), "deep") << "Right on an open branch goes to its first child";
    kelTreeItem* deep = tree_->GetSelection();
    Key(Qt::Key_Left);
    EXPECT_EQ(deep->IsExpanded(), 0) << "Left closes an open branch first";
    EXPECT_EQ(SelectedText(), "deep");
    Key(Qt::Key_Left);
    EXPECT_EQ(SelectedText(), "item 0") << "then goes to the parent";

    // + without a selection is still taken.
    tree_->DeselectAll();
    kelEvent plus(KEL_RAW_KEYDOWN, KEL_GROUP_RAW, tree_);
    plus.key = '+';
    plus.flags = KEL_FLAG_CHARACTER;
    tree_->HandleEvent(dialog_.get(), &plus);
    EXPECT_EQ(plus.result, 1);
    // A typed character whose code is that of an arrow key is not one.
    tree_->SelectItem(items[1], true);
    kelEvent typed(KEL_RAW_KEYDOWN, KEL_GROUP_RAW, tree_);
    typed.key = KEL_KEY_DOWN;
    typed.flags = KEL_FLAG_CHARACTER;
    tree_->OnKey(dialog_.get(), &typed);
    EXPECT_EQ(SelectedText(), "item 1");
}

TEST_F(TreeControlTest, WheelScrollsByRowsAndTooltipsNameTheClick) {
    MakeTree();
    LogItem* a = AddTop("a");
    AddChild(a, "a1");
    a->SetExpanded(1, false, nullptr);
    for (int i = 0; i < 8; ++i)
        AddTop("item " + std::to_string(i));
    Refresh();
    Wheel(120);
    EXPECT_EQ(tree_->GetVScrollPos(), 0) << "away from the user at the top";
    Wheel(-120);
    EXPECT_EQ(tree_->GetVScrollPos(), 23) << "one row down";
    Wheel(120);
    EXPECT_EQ(tree_->GetVScrollPos(), 0);

    const kelPoint expander = ScreenOf(tree_, 11, 11);
    EXPECT_STREQ(tree_->GetHelpTextAt(expander.x, expander.y), "Click to collapse / Right-click for menu");
    EXPECT_EQ(tree_->GetHelpValue(), 1);
    a->SetExpanded(0, false, nullptr);
    EXPECT_STREQ(tree_->GetHelpTextAt(expander.x, expander.y), "Click to expand / Right-click for menu");
    const kelPoint label = ScreenOf(tree_, 60, 11);
    EXPECT_STREQ(tree_->GetHelpTextAt(label.x, label.y), "Right-click for menu");
    tree_->SelectItem(a, true);
    EXPECT_STREQ(tree_->GetHelpTextAt(label.x, label.y), "Click to rename / Right-click for menu");
    const kelPoint leaf = ScreenOf(tree_, 11, 34);
    EXPECT_EQ(tree_->GetHelpTextAt(leaf.x, leaf.y), nullptr) << "the expander of an item without children";
    EXPECT_STREQ(tree_->GetHelpText(), "Click to rename / Right-click for menu") << "kept";
    const kelPoint icon = ScreenOf(tree_, 30, 34);
    EXPECT_EQ(tree_->GetHelpTextAt(icon.x, icon.y), nullptr);
    EXPECT_EQ(tree_->GetHelpText(), nullptr) << "cleared over another zone";

    // The pointer over the expander shows the tip through the dialog.
    Calls().clear();
    Move(11, 11);
    EXPECT_TRUE(Saw("tip 1 Click to expand / Right-click for menu"));
}

TEST_F(TreeControlTest, EveryRowOfATallTreeCanBeReached) {
    MakeTree();
    constexpr int kRows = 2000;
    for (int i = 0; i < kRows; ++i)
        AddTop("row " + std::to_string(i));
    Refresh();
    int32_t width = 0, height = 0, average = 0;
    tree_->GetCanvasMetrics(&width, &height, &average);
    EXPECT_EQ(height, kRows * 23) << "no cut at 32,700 pixels";
    EXPECT_EQ(average, 23);

    Key(Qt::Key_End);
    kelTreeItem* last = tree_->GetNthItem(kRows - 1, nullptr);
    EXPECT_EQ(tree_->GetSelection(), last);
    EXPECT_TRUE(tree_->IsItemVisible(last, false));
    kelRect row;
    ASSERT_TRUE(tree_->GetItemRect(last, &row));
    EXPECT_EQ(tree_->ItemAt(50, static_cast<int16_t>(row.top + 5), nullptr, false), last);
    const int32_t end = tree_->GetVScrollPos();
    EXPECT_GT(end, 32700);

    // The bar: a line step moves one row, the thumb dragged to either end reaches it.
    kelODSliderControl* bar = tree_->GetVScrollBar();
    ASSERT_TRUE(bar);
    HWND dialogWindow = dialog_->GetHwnd();
    SendMessage(dialogWindow, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(bar->GetHwnd()));
    EXPECT_EQ(tree_->GetVScrollPos(), end - 23);
    SendMessage(dialogWindow, WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(bar->GetHwnd()));
    SendMessage(dialogWindow, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0),
                reinterpret_cast<LPARAM>(bar->GetHwnd()));
    EXPECT_EQ(tree_->GetVScrollPos(), 0);
    SendMessage(dialogWindow, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, KEL_OD_BAR_LIMIT),
                reinterpret_cast<LPARAM>(bar->GetHwnd()));
    EXPECT_EQ(tree_->GetVScrollPos(), end) << "the thumb at its end shows the last row";
    Drain();

    // The last row is painted at the bottom of the window.
    QImage* image = qwin_WindowImage(tree_->GetHwnd());
    ASSERT_TRUE(image);
    ASSERT_TRUE(tree_->GetItemRect(last, &row));
    Color8 light;
    win2d_GetSystemColor(7, &light);
    const QRgb connector = image->pixel(11 + 8, row.top + 11);
    EXPECT_EQ(QColor(connector), QColor(light.red, light.green, light.blue)) << "its right-hand connector";
}

// A source of top-level rows still to be made, made on demand in order.
class CountingSource : public kelTreeRowSource {
  public:
    CountingSource(kelTreeControl* tree, int32_t rows) : tree_(tree), left_(rows) {}
    int32_t PendingRows() override { return left_; }
    int16_t PendingRowHeight() override { return KEL_TREE_ROW_HEIGHT; }
    void MakeRows(int32_t count) override {
        for (; count > 0 && left_ > 0; --count, --left_)
            tree_->AddItem(new LogItem("row " + std::to_string(made_++)), true);
    }
    int32_t Made() const { return made_; }

  private:
    kelTreeControl* tree_;
    int32_t left_;
    int32_t made_ = 0;
};

TEST_F(TreeControlTest, RowsStillToBeMadeCountAsRowsAndAreMadeWhenReached) {
    MakeTree();
    constexpr int kRows = 2000;
    CountingSource source(tree_, kRows);
    tree_->SetRowSource(&source);
    Refresh();
    // The rows down to the view's last line are made to be painted; the
    // others count in the height and the row count.
    EXPECT_GT(source.Made(), 0);
    EXPECT_LE(source.Made(), 100 / 23 + 2);
    EXPECT_EQ(tree_->GetRowCount(), kRows);
    int32_t height = 0;
    tree_->GetCanvasMetrics(nullptr, &height, nullptr);
    EXPECT_EQ(height, kRows * 23);
    // Asking for a row past the made ones makes the rows down to it.
    kelTreeItem* row = tree_->GetNthItem(40, nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->GetStoredText(), "row 40");
    EXPECT_LT(source.Made(), kRows);
    // Stepping to the end reaches the last row; the tree's list holds every row.
    Key(Qt::Key_End);
    EXPECT_EQ(SelectedText(), "row 1999");
    EXPECT_EQ(source.Made(), kRows);
    EXPECT_EQ(tree_->GetTreeData()->GetCount(), kRows);
    EXPECT_EQ(tree_->GetRowCount(), kRows);
    tree_->SetRowSource(nullptr);
}

TEST_F(TreeControlTest, ARecordedSessionPlaysBackTheSame) {
    const auto build = [this] {
        dialog_.reset();
        Drain();
        dialog_ = std::make_unique<LogDialog>(DLG_NO_OWNER | DLG_VISIBLE, kelRect(100, 100, 600, 500));
        dialog_->DoModal();
        Drain();
        MakeTree(200);
        LogItem* a = AddTop("a");
        AddChild(AddChild(a, "a1"), "a1x");
        AddTop("b");
        AddTop("c");
        Refresh();
        Calls().clear();
    };
    // What a run leaves: the selection events, the rows and the selection.
    const auto state = [this] {
        std::vector<std::string> out;
        for (const std::string& c : Calls())
            if (c.rfind("dialog ", 0) == 0)
                out.push_back(c);
        for (int32_t i = 0; i < tree_->GetRowCount(); ++i) {
            kelTreeItem* item = tree_->GetNthItem(i, nullptr);
            out.push_back(std::string(item->GetStoredText()) + (item->IsExpanded() ? " open" : "") +
                          (item->IsSelected() ? " selected" : ""));
        }
        return out;
    };
    build();
    journal_MemoryRecorder().StartRecording();
    Click(11, 11);
    DoubleClick(33, 34);
    Click(60, 80);
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    Wheel(-120);
    EXPECT_EQ(tree_->GetNthItem(1, nullptr)->IsExpanded(), 1) << "the double click opened a1";
    // The expander's menu: its last row collapses every item.
    AnswerNextPopup({Qt::Key_Up, Qt::Key_Return});
    Click(11, 11, Qt::RightButton);
    journal_MemoryRecorder().Stop();
    const std::vector<std::string> live = state();
    const std::vector<JournalEvent> journal = journal_MemoryRecorder().Events();
    EXPECT_EQ(tree_->GetRowCount(), 3) << "the menu closed every branch";

    qwin_ClearQueue();
    qwin_ResetKeyState();
    win_ResetEventState();
    build();
    qwin_ClockLive();
    journal_MemoryRecorder().StartPlayback(journal);
    for (int guard = 0; Journal::IsPlaying() && guard < 100000; ++guard)
        Get(WIN_IDLE);
    Drain();
    EXPECT_EQ(state(), live);
}

}  // namespace
}  // namespace torvex::test
