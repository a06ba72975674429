// The Design Explorer on the desktop, as a user meets it: a line drawn with
// the Tools palette, Window > Design Explorer clicked opens the window and
// checks the row; Layout > Layer Manager... brings the layer tab forward. A
// new layer from the page's button is made current by a click on its current
// mark, and a click on the first layer's visibility mark hides the drawn
// line. The new layer renamed from its popup menu shows its new name; the
// window's close box hides it and clears the check mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// Window > Design Explorer (item 16), separators left out.
constexpr size_t kExplorerRow = 13;
// Layout > Layer Manager... (item 4).
constexpr size_t kLayoutMenu = 2;
constexpr size_t kLayerManagerRow = 3;
// The label popup's Rename row (item 8), separators left out.
constexpr size_t kRenameRow = 5;
// The layer tree in the window's client area: its first row's top, the row
// pitch, the current mark's and the visibility mark's centres, a point of the
// label; the new-layer button's centre from the bottom right corner.
constexpr int kTreeTop = 33;
constexpr int kRowPitch = 22;
constexpr int kCurrentMarkX = 18, kVisibilityMarkX = 40, kLabelX = 100;
constexpr int kNewButtonRight = 70, kNewButtonBottom = 18;
// The rows of a new document (Construction, Dimension, the drawing's layer)
// and the one the button adds below them.
constexpr int kDrawingLayerRow = 2, kNewLayerRow = 3;

bool Dark(QRgb p) {
    return qGray(p) < 90;
}

int Ink(const QImage& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += Dark(picture.pixel(x, y)) ? 1 : 0;
    return n;
}

class DesktopDesignExplorer : public DesktopTest {
  protected:
    MenuRow RowOf(size_t title, size_t index, const char* what) {
        const WindowInfo menu = OpenMenu(title);
        EXPECT_NE(menu.id, XCB_WINDOW_NONE) << "the menu of " << what << " did not open";
        const std::vector<MenuRow> rows = menu.id == XCB_WINDOW_NONE ? std::vector<MenuRow>{} : RowsOf(menu);
        EXPECT_GT(rows.size(), index) << what;
        return rows.size() > index ? rows[index] : MenuRow{};
    }
    // The dark pixels of the Window menu row's check-mark column, the menu closed again.
    int MarkInk() {
        const MenuRow row = RowOf(kWindowMenu, kExplorerRow, "Design Explorer");
        const QImage mark = desktop_->Capture(Rect{row.rect.x, row.rect.y, 20, row.rect.h});
        CloseMenus();
        desktop_->Settle(600);
        return Ink(mark);
    }
    void ClickRow(size_t title, size_t index, const char* what) {
        const MenuRow row = RowOf(title, index, what);
        ASSERT_TRUE(row.enabled) << what << " is greyed";
        desktop_->Click(row.rect.x + 40, row.rect.CentreY());
        desktop_->Settle(1500);
    }
    bool Shown(WindowInfo* window) { return desktop_->FindWindow("Design Explorer", false, window); }
    // The middle of a row of the window's layer tree (0 the first), and its label.
    static int RowY(const WindowInfo& w, int row) {
        return w.rect.y + kTreeTop + row * kRowPitch + kRowPitch / 2;
    }
    static Rect LabelOf(const WindowInfo& w, int row) {
        return Rect{w.rect.x + kLabelX - 30, w.rect.y + kTreeTop + row * kRowPitch, 80, kRowPitch - 2};
    }
    // The drawn line's ink along its middle stretch.
    int LineInk(const QImage& screen, int cx, int cy) { return Ink(screen.copy(cx - 60, cy - 4, 120, 9)); }
};

TEST_F(DesktopDesignExplorer, TheWindowRowOpensItsLayerTabHidesALineRenamesALayerAndTheCloseBoxHidesIt) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150;
    const int cy = frame.rect.CentreY() + 60;
    ASSERT_NO_FATAL_FAILURE(DrawLineFromTools(cx, cy));
    const int unchecked = MarkInk();

    ASSERT_NO_FATAL_FAILURE(ClickRow(kWindowMenu, kExplorerRow, "Window > Design Explorer"));
    WindowInfo window;
    ASSERT_TRUE(WaitUntil([&] { return Shown(&window); }, 10000)) << "the row opened no window";
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(), "design-explorer-open.png");
    EXPECT_GT(MarkInk(), unchecked) << "the row is not checked while the window shows";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;

    ASSERT_TRUE(Shown(&window));
    const QImage before = desktop_->Capture(window.rect);
    ASSERT_NO_FATAL_FAILURE(ClickRow(kLayoutMenu, kLayerManagerRow, "Layout > Layer Manager..."));
    desktop_->Settle(1000);
    ASSERT_TRUE(Shown(&window)) << "Layout > Layer Manager... left no window";
    const QImage layers = desktop_->Capture(window.rect);
    KeepPicture(layers, "design-explorer-layers.png");
    ASSERT_EQ(before.size(), layers.size());
    EXPECT_GT(DifferingPixels(before, layers), 200) << "the layer tab did not come forward";

    // A new layer by the page's button, made current by its current mark;
    // then the drawing's layer hidden by a click on its visibility mark.
    desktop_->Click(window.rect.x + window.rect.w - kNewButtonRight,
                    window.rect.y + window.rect.h - kNewButtonBottom);
    desktop_->Settle(1200);
    KeepPicture(desktop_->Capture(window.rect), "design-explorer-new-layer.png");
    desktop_->Click(window.rect.x + kCurrentMarkX, RowY(window, kNewLayerRow));
    desktop_->Settle(1200);
    const QImage shown = Still();
    ASSERT_GT(LineInk(shown, cx, cy), 40) << "the drawn line does not show";
    desktop_->Click(window.rect.x + kVisibilityMarkX, RowY(window, kDrawingLayerRow));
    desktop_->Settle(1500);
    const QImage hidden = Still();
    KeepPicture(hidden, "design-explorer-hidden.png");
    EXPECT_LT(LineInk(hidden, cx, cy), LineInk(shown, cx, cy) / 4)
        << "the click on the visibility mark left the line drawn";

    // Rename from the label's popup: the name typed in place and Return.
    const QImage named = desktop_->Capture(LabelOf(window, kNewLayerRow));
    const std::set<xcb_window_t> ids = WindowIds();
    const WindowInfo popup = RightClickMenu(window.rect.x + kLabelX, RowY(window, kNewLayerRow));
    ASSERT_NE(popup.id, XCB_WINDOW_NONE) << "no popup on the layer's label";
    KeepPicture(desktop_->Capture(popup.rect), "design-explorer-popup.png");
    const std::vector<MenuRow> rows = RowsOf(popup);
    ASSERT_GT(rows.size(), kRenameRow);
    ASSERT_TRUE(rows[kRenameRow].enabled) << "the popup's Rename is greyed";
    desktop_->Click(rows[kRenameRow].rect.x + 30, rows[kRenameRow].rect.CentreY());
    desktop_->Settle(1000);
    desktop_->Key("ctrl+a");
    desktop_->Type("Walls");
    desktop_->Key("Return");
    desktop_->Settle(1200);
    KeepPicture(desktop_->Capture(window.rect), "design-explorer-renamed.png");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << "the rename left " << stuck;
    desktop_->Click(window.rect.x + kLabelX, window.rect.y + window.rect.h - kNewButtonBottom - 60);
    desktop_->Settle(800);
    EXPECT_GT(DifferingPixels(named, desktop_->Capture(LabelOf(window, kNewLayerRow))), 20)
        << "the label does not show the typed name";

    // The close box, the last of the caption's buttons, just inside its right end.
    ASSERT_TRUE(Shown(&window));
    ASSERT_NO_FATAL_FAILURE(ClickCloseBox(window));
    EXPECT_TRUE(WaitUntil([&] { return !Shown(nullptr); }, 5000)) << "the close box did not hide the window";
    desktop_->Settle(800);
    EXPECT_EQ(MarkInk(), unchecked) << "the check mark stayed after the window closed";
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
