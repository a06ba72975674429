// The duplicate page of the Edit Object window on the desktop, as a user
// meets it: a document holding a red plate whose boss a polar pattern repeats
// four times is opened by Ctrl+O, the pattern picked by a real click on its
// red, Window > Edit Object opened on it, the tab's button clicked, the count
// typed into the real Polar Duplicate dialog's Copies field with real keys
// and OK clicked: the new copies show on the screen (more red than before),
// and Edit > Undo takes them away again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// Window > Edit Object (the menu's fifteenth row).
constexpr size_t kEditMenu = 1;
// The page's button, in the window (the page below the tab strip).
constexpr int kButtonX = 110;
constexpr int kButtonY = 140;
// The Polar Duplicate dialog's Copies field and OK button, in the dialog.
constexpr int kCopiesX = 170, kCopiesY = 45;
constexpr int kOkX = 161, kOkY = 492;

bool Red(QRgb p) {
    return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
}

int RedPixels(const QImage& picture, const Rect& area, const Rect& skip) {
    int n = 0;
    for (int y = area.y; y < area.y + area.h && y < picture.height(); ++y)
        for (int x = area.x; x < area.x + area.w && x < picture.width(); ++x)
            n += !skip.Contains(x, y) && Red(picture.pixel(x, y)) ? 1 : 0;
    return n;
}

class DesktopEditDuplicate : public DesktopTest {};

TEST_F(DesktopEditDuplicate, ACountTypedInThePolarDialogAddsCopiesAndUndoTakesThemAway) {
    ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene("polarpattern", "pattern.tx"));
    const WindowInfo frame = Frame();
    const Rect drawing{frame.rect.x + 60, frame.rect.y + 80, frame.rect.w - 120, frame.rect.h - 140};
    const QImage opened = Still();
    KeepPicture(opened, "edit-duplicate-opened.png");
    // The plate's outline, from -6 to 6 each way; a click on the right edge of
    // the copy at (3, 0), at x = 4.
    int left = drawing.x + drawing.w, right = -1, top = drawing.y + drawing.h, bottom = -1;
    for (int y = drawing.y; y < drawing.y + drawing.h; ++y)
        for (int x = drawing.x; x < drawing.x + drawing.w; ++x)
            if (Red(opened.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(right - left, 60) << "the pattern is not on the screen";
    desktop_->Click(left + (right - left) * 10 / 12, (top + bottom) / 2);
    desktop_->Settle(1000);
    // Inside the outline, from -5 to 5 each way: every copy and none of the
    // plate's edges.
    const Rect copies{left + (right - left) / 12, top + (bottom - top) / 12, (right - left) * 10 / 12,
                      (bottom - top) * 10 / 12};

    WindowInfo window;
    ASSERT_NO_FATAL_FAILURE(OpenEditObject(&window));
    // The window moved aside by its title bar, clear of the plate.
    const int aside = desktop_->Width() - window.rect.w - 20;
    desktop_->Drag(window.rect.x + 60, window.rect.y - 10, aside + 60, window.rect.y - 10);
    desktop_->Settle(1500);
    ASSERT_TRUE(desktop_->FindWindow("Edit Object", false, &window));
    KeepPicture(desktop_->Capture(window.rect), "edit-duplicate-tab.png");
    const Rect covered{window.rect.x - 8, window.rect.y - 30, window.rect.w + 16, window.rect.h + 38};
    const int before = RedPixels(Still(), copies, covered);
    ASSERT_GT(before, 0);

    // The tab's button opens the Polar Duplicate dialog, filled with the
    // pattern's values.
    std::set<xcb_window_t> ids = WindowIds();
    desktop_->Click(window.rect.x + kButtonX, window.rect.y + kButtonY);
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(ids, &dialog)) << "the button opened no dialog";
    EXPECT_EQ(dialog.name, "Polar Duplicate");
    desktop_->Settle(1000);
    // Where the dialog stands once it has settled.
    ASSERT_TRUE(desktop_->FindWindow(dialog.name, false, &dialog));
    KeepPicture(desktop_->Capture(dialog.rect), "edit-duplicate-dialog.png");
    // The count typed over the Copies field's text, then OK clicked.
    desktop_->Click(dialog.rect.x + kCopiesX, dialog.rect.y + kCopiesY);
    desktop_->Settle(500);
    desktop_->Key("End");
    desktop_->Key("shift+Home");
    desktop_->Type("6");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(dialog.rect), "edit-duplicate-typed.png");
    desktop_->Click(dialog.rect.x + kOkX, dialog.rect.y + kOkY);
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 8000))
        << "OK did not close the dialog";
    desktop_->Settle(4000);
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    desktop_->Settle(1000);
    const QImage edited = Still();
    KeepPicture(edited, "edit-duplicate-edited.png");
    // Six copies for four: a third more outline at the least.
    const int more = RedPixels(edited, copies, covered);
    EXPECT_GT(more, before + before / 5) << "no new copies on the screen: " << before << " -> " << more;

    // Edit > Undo, the menu's first row: the four copies again.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_FALSE(editRows.empty());
    desktop_->Click(editRows[0].rect.x + 40, editRows[0].rect.CentreY());
    desktop_->Settle(3000);
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    desktop_->Settle(1000);
    const QImage undone = Still();
    KeepPicture(undone, "edit-duplicate-undone.png");
    const int after = RedPixels(undone, copies, covered);
    EXPECT_LT(std::abs(after - before), before / 10)
        << "Undo left the new copies: " << before << " -> " << more << " -> " << after;
    EXPECT_TRUE(program_->Running());
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
