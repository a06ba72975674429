// Groups on the desktop, as a user meets them: two lines drawn with the Tools
// palette's Line button, both box-selected with the Select tool, Layout >
// Group > Group chosen by real clicks on the menu bar; a click on one line
// then selects the group, so the other line shows its handles too; Edit >
// Undo, again by real clicks, ungroups them, and a click on one line selects
// only that line. The documents saved on the way are read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kEditMenu = 1;
constexpr size_t kLayoutMenu = 2;
// The Layout menu's Group row (after its four plain rows) and the Group
// menu's Group row.
constexpr size_t kGroupRow = 4;
constexpr size_t kGroupItem = 0;
constexpr int kSavedGroup = 22;

class Groups : public DesktopTest {
  protected:
    // A band of the screen around a row of the drawing.
    static Rect Band(int x0, int x1, int y) { return {x0, y - 6, x1 - x0, 13}; }
    // The live groups and lines of the document saved now.
    void Saved(const std::string& name, int* groups, int* lines) {
        const std::string path = Scratch() + "/" + name;
        ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
        std::string error;
        std::vector<SavedEntity> saved;
        ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
        *groups = *lines = 0;
        for (const SavedEntity& e : saved) {
            *groups += e.type == kSavedGroup ? 1 : 0;
            *lines += e.type == kSavedLine ? 1 : 0;
        }
    }
};

TEST_F(Groups, TwoLinesGroupedFromTheMenuArePickedAsOneAndUndoUngroups) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150;
    const int cy = frame.rect.CentreY();
    const int left = cx - 120, right = cx + 120;
    const int second = cy + 60;

    // Two lines, each by the Line button and two clicks, ended by Escape.
    WindowInfo tools;
    std::vector<Rect> cells;
    for (const int y : {cy, second})
        ASSERT_NO_FATAL_FAILURE(DrawLineFromTools(cx, y, &tools, &cells));
    // The Select tool; a box from empty space around both lines selects them.
    ClickSelectButton(tools, cells);
    desktop_->Click(cx, cy + 250);
    const QImage plain = Still();
    desktop_->Drag(cx - 150, cy - 40, cx + 150, second + 40);
    const QImage boxed = Still();
    EXPECT_GT(DifferingPixels(plain, boxed, Band(left, right, second)), 0) << "the box selected nothing";

    // Layout > Group > Group.
    const WindowInfo groupMenu = OpenMenu(kLayoutMenu, {kGroupRow});
    ASSERT_NE(groupMenu.id, XCB_WINDOW_NONE) << "the Group menu did not open";
    const std::vector<MenuRow> groupRows = RowsOf(groupMenu);
    ASSERT_GT(groupRows.size(), kGroupItem);
    desktop_->Click(groupRows[kGroupItem].rect.x + 40, groupRows[kGroupItem].rect.CentreY());
    desktop_->Settle(1000);
    int groups = 0, lines = 0;
    ASSERT_NO_FATAL_FAILURE(Saved("grouped.tx", &groups, &lines));
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(lines, 2);

    // A click on empty space, then on the first line: the group is picked,
    // and the second line shows its handles with it.
    desktop_->Click(cx, cy + 250);
    const QImage cleared = Still();
    desktop_->Click(cx, cy);
    // On a busy machine the handles may show only after the screen has
    // already been still for a while.
    QImage picked;
    WaitUntil(
        [&] {
            picked = Still();
            return DifferingPixels(cleared, picked, Band(left, right, second)) > 0;
        },
        8000);
    KeepPicture(picked, "groups-picked.png");
    EXPECT_GT(DifferingPixels(cleared, picked, Band(left, right, second)), 0)
        << "a click on one line did not select its group";

    // Edit > Undo, the menu's first row: the lines are apart again.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_FALSE(editRows.empty());
    desktop_->Click(editRows[0].rect.x + 40, editRows[0].rect.CentreY());
    desktop_->Settle(1000);
    desktop_->Click(cx, cy + 250);
    const QImage apart = Still();
    desktop_->Click(cx, cy);
    const QImage one = Still();
    KeepPicture(one, "groups-undone.png");
    EXPECT_GT(DifferingPixels(apart, one, Band(left, right, cy)), 0) << "the first line was not selected";
    EXPECT_EQ(DifferingPixels(apart, one, Band(left, right, second)), 0)
        << "the second line was selected with the first: still grouped";
    ASSERT_NO_FATAL_FAILURE(Saved("undone.tx", &groups, &lines));
    EXPECT_EQ(groups, 0);
    EXPECT_EQ(lines, 2);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
