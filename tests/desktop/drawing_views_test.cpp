// Drawing views on the desktop: a document of the suite's own writer with a red block
// and, on the sheet beside it, a framed front view of it opened by Ctrl+O shows the
// view's curves inside its frame; a real click inside the frame activates the view (its
// tab and handles show at the frame's top-left corner), the pointer resting on a handle
// shows that handle's cursor, a real right click inside it
// opens the view's menu of eight items, and the menu's Properties row opens the Draw
// View Properties dialog, where a scale of 2 typed and Return draw the view's curves
// twice as large inside the same frame; Change Orientation's View Properties button
// turns the view to an eye typed there. An opaque view hides a sheet line behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/desktop/cursor_image.h"
#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

bool Red(QRgb p) {
    return qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90;
}

bool Dark(QRgb p) {
    return qGray(p) < 100 && !Red(p);
}

struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, n = 0;
    void Add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        ++n;
    }
};

class DesktopDrawingViews : public DesktopTest {};

TEST_F(DesktopDrawingViews, AViewOnTheSheetIsActivatedByAClickAndItsMenuOpensOnARightClick) {
    const std::string path = Scratch() + "/drawingview.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "drawingview", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    const WindowInfo frame = Frame();
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    desktop_->Settle(1000);
    const QImage shown = Still();
    KeepPicture(shown, "drawingview-open.png");

    // The block in red on the left; the view's curves, in the block's red, and its dark
    // frame on the right of it.
    Box red;
    for (int y = frame.rect.y + 60; y < frame.rect.y + frame.rect.h - 30; ++y)
        for (int x = frame.rect.x + 5; x < frame.rect.x + frame.rect.w - 5; ++x)
            if (Red(shown.pixel(x, y)))
                red.Add(x, y);
    ASSERT_GT(red.n, 200) << "neither the block nor the view's curves show";
    // The right half of the red: the view's front curves.
    const int split = (red.x0 + red.x1) / 2;
    Box view;
    for (int y = red.y0; y <= red.y1; ++y)
        for (int x = split; x <= red.x1; ++x)
            if (Red(shown.pixel(x, y)))
                view.Add(x, y);
    ASSERT_GT(view.n, 40) << "the view shows no curves right of the block";
    const int cx = (view.x0 + view.x1) / 2, cy = (view.y0 + view.y1) / 2;
    // The dashed frame around them: the first dark pixel out from the curves on a few
    // rows and columns (a dash gap on one is covered by the others).
    auto firstDark = [&](int x, int y, int dx, int dy) {
        int best = -1;
        for (int k = -4; k <= 4; ++k) {
            int px = x + (dy != 0 ? k : 0), py = y + (dx != 0 ? k : 0);
            for (int step = 0; step < 600; ++step, px += dx, py += dy) {
                if (px < 0 || py < 0 || px >= shown.width() || py >= shown.height())
                    break;
                if (Dark(shown.pixel(px, py))) {
                    const int at = dx != 0 ? px : py;
                    best = best < 0 ? at : (dx + dy < 0 ? std::max(best, at) : std::min(best, at));
                    break;
                }
            }
        }
        return best;
    };
    const int left = firstDark(view.x0 - 2, cy, -1, 0);
    const int right = firstDark(view.x1 + 2, cy, 1, 0);
    const int top = firstDark(cx, view.y0 - 2, 0, -1);
    ASSERT_GT(left, 0) << "no frame left of the view's curves";
    ASSERT_GT(right, view.x1) << "no frame right of the view's curves";
    ASSERT_GT(top, 0) << "no frame above the view's curves";
    // The frame is wider than the curves it holds, on both sides alike (they are centred).
    EXPECT_NEAR(view.x0 - left, right - view.x1, 4);

    // A click inside the frame: the tab shows at its top-left corner.
    desktop_->Click(cx, cy);
    desktop_->Settle(1500);
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    const QImage active = desktop_->Settle(1000);
    KeepPicture(active, "drawingview-active.png");
    int changed = 0;
    for (int y = top; y <= top + 10; ++y)
        for (int x = left; x <= left + 20; ++x)
            changed += active.pixel(x, y) != shown.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 60) << "no tab showed at the frame's corner after the click";

    // The pointer resting on the active frame's handles: the top middle shows a cursor
    // other than the one inside the frame, the right middle another again; back inside,
    // the first one returns.
    const int bottom = firstDark(cx, view.y1 + 2, 0, 1);
    ASSERT_GT(bottom, view.y1) << "no frame below the view's curves";
    const auto cursorAt = [&](int x, int y) {
        desktop_->Move(x, y);
        desktop_->Settle(600);
        return ReadCursorImage(desktop_->Display());
    };
    const CursorImage inside = cursorAt(cx, cy);
    ASSERT_FALSE(inside.Empty()) << "the server showed no cursor";
    const CursorImage topMiddle = cursorAt((left + right) / 2, top);
    const CursorImage rightMiddle = cursorAt(right, (top + bottom) / 2);
    const CursorImage back = cursorAt(cx, cy);
    EXPECT_FALSE(topMiddle == inside) << "the top handle shows no cursor of its own";
    EXPECT_FALSE(rightMiddle == topMiddle) << "the side handle shows the top handle's cursor";
    EXPECT_FALSE(rightMiddle == inside) << "the side handle shows no cursor of its own";
    EXPECT_TRUE(back == inside) << "the cursor did not come back off the handles";

    // A right click inside the active view: its menu of eight items.
    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(cx, cy, 3);
    desktop_->Settle(1500);
    WindowInfo menu;
    bool found = false;
    for (const WindowInfo& w : desktop_->Windows())
        if (before.count(w.id) == 0 && IsMenu(w)) {
            menu = w;
            found = true;
        }
    ASSERT_TRUE(found) << "the right click opened no menu";
    KeepPicture(desktop_->Capture(), "drawingview-menu.png");
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_EQ(rows.size(), 8u);

    // Properties: the dialog comes with the scale field holding the keys.
    const std::set<xcb_window_t> beforeDialog = WindowIds();
    desktop_->Click(rows[0].rect.x + 40, rows[0].rect.CentreY());
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(beforeDialog, &dialog)) << "Properties... opened no dialog";
    EXPECT_EQ(dialog.name, "Draw View Properties");
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(dialog.rect), "drawingview-properties.png");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    desktop_->Key("ctrl+a");
    desktop_->Type("2");
    desktop_->Settle(300);
    desktop_->Key("Return");
    ASSERT_TRUE(
        WaitUntil([&] { return !desktop_->FindWindow("Draw View Properties", false, nullptr); }, 5000))
        << "OK did not close the dialog";
    desktop_->Settle(1500);
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    const QImage scaled = desktop_->Settle(1500);
    KeepPicture(scaled, "drawingview-scaled.png");
    // Inside the active frame, clear of its red dashes, handles and tab.
    Box grown;
    for (int y = top + 12; y < bottom - 8; ++y)
        for (int x = left + 8; x < right - 8; ++x)
            if (Red(scaled.pixel(x, y)))
                grown.Add(x, y);
    ASSERT_GT(grown.n, 40) << "the view shows no curves after its scale was changed";
    const double widthRatio = double(grown.x1 - grown.x0) / double(view.x1 - view.x0);
    const double heightRatio = double(grown.y1 - grown.y0) / double(view.y1 - view.y0);
    EXPECT_NEAR(widthRatio, 2.0, 0.25) << "the curves did not grow with the scale";
    EXPECT_NEAR(heightRatio, 2.0, 0.35) << "the curves did not grow with the scale";

    // Change Orientation, then the Change View dialog's View Properties button (the
    // keys go from its list to that button): the View Properties dialog takes an eye
    // moved to the right, and the view shows the block from there.
    // The menu that opened the dialog does not come back once the dialog is gone.
    for (const WindowInfo& w : desktop_->Windows())
        EXPECT_FALSE(before.count(w.id) == 0 && IsMenu(w)) << "the view's menu came back after the dialog";
    CloseMenus();
    desktop_->Settle(1000);
    // The menu may come back in the window the first one used: waiting for
    // a new window id would miss it.
    const std::set<xcb_window_t> beforeMenu = WindowIds();
    const WindowInfo second = RightClickMenu(cx, cy);
    if (second.id == 0)
        KeepPicture(desktop_->Capture(), "drawingview-no-second-menu.png");
    ASSERT_NE(second.id, 0u) << "the second right click opened no menu";
    const std::vector<MenuRow> again = RowsOf(second);
    ASSERT_EQ(again.size(), 8u);
    desktop_->Click(again[4].rect.x + 40, again[4].rect.CentreY());
    WindowInfo changeView;
    ASSERT_TRUE(WaitForDialog(beforeMenu, &changeView)) << "Change Orientation... opened no dialog";
    EXPECT_EQ(changeView.name, "Change Orientation");
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(changeView.rect), "drawingview-changeview.png");
    const std::set<xcb_window_t> beforeProps = WindowIds();
    desktop_->Key("Tab");
    desktop_->Settle(300);
    desktop_->Key("space");
    WindowInfo viewProps;
    ASSERT_TRUE(WaitForDialog(beforeProps, &viewProps)) << "View Properties... opened no dialog";
    EXPECT_EQ(viewProps.name, "View Properties");
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(viewProps.rect), "drawingview-viewprops.png");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    // The camera by angles: the camera mode list (100, 70 dialog units) one row
    // down, then azimuth 30 and elevation 20 in their fields.
    const auto at = [&](int du, int dv) {
        desktop_->Click(viewProps.rect.x + du * 7 / 4, viewProps.rect.y + dv * 13 / 8);
        desktop_->Settle(400);
    };
    at(100, 70);
    desktop_->Key("Down");
    desktop_->Key("Return");
    desktop_->Settle(600);
    at(76, 101);
    desktop_->Key("ctrl+a");
    desktop_->Type("30");
    at(76, 125);
    desktop_->Key("ctrl+a");
    desktop_->Type("20");
    desktop_->Settle(300);
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("View Properties", false, nullptr); }, 5000))
        << "OK did not close the View Properties dialog";
    desktop_->Settle(1500);
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    const QImage turned = desktop_->Settle(1500);
    KeepPicture(turned, "drawingview-turned.png");
    int moved = 0;
    Box side;
    for (int y = top + 12; y < bottom - 8; ++y)
        for (int x = left + 8; x < right - 8; ++x) {
            moved += Red(turned.pixel(x, y)) != Red(scaled.pixel(x, y)) ? 1 : 0;
            if (Red(turned.pixel(x, y)))
                side.Add(x, y);
        }
    EXPECT_GT(side.n, 40) << "the turned view shows no curves";
    EXPECT_GT(moved, 100) << "the view did not turn to the typed angles";
}

// An opaque view over a blue sheet line: the line shows left and right of the view's
// frame and not inside it, where the view's red curves are.
TEST_F(DesktopDrawingViews, AnOpaqueViewHidesTheSheetBehindIt) {
    const std::string path = Scratch() + "/opaqueview.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "opaqueview", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    const WindowInfo frame = Frame();
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    desktop_->Settle(1000);
    const QImage shown = Still();
    KeepPicture(shown, "drawingview-opaque.png");
    const auto blue = [](QRgb p) { return qBlue(p) > 160 && qRed(p) < 90 && qGreen(p) < 90; };
    // The row that holds the most blue: the sheet line.
    int row = -1, most = 0;
    for (int y = frame.rect.y + 60; y < frame.rect.y + frame.rect.h - 30; ++y) {
        int n = 0;
        for (int x = frame.rect.x; x < frame.rect.x + frame.rect.w; ++x)
            n += blue(shown.pixel(x, y)) ? 1 : 0;
        if (n > most)
            most = n, row = y;
    }
    ASSERT_GT(most, 40) << "the sheet line is not on the screen";
    // Along it, the longest run without blue between its first and last blue pixel is
    // the frame's width: the view covers the line there, and its red curves show.
    int first = -1, last = -1;
    for (int x = frame.rect.x; x < frame.rect.x + frame.rect.w; ++x)
        if (blue(shown.pixel(x, row)) || blue(shown.pixel(x, row - 1)) || blue(shown.pixel(x, row + 1))) {
            if (first < 0)
                first = x;
            last = x;
        }
    int gap = 0, run = 0, gapStart = -1, runStart = -1;
    for (int x = first; x <= last; ++x) {
        const bool b =
            blue(shown.pixel(x, row)) || blue(shown.pixel(x, row - 1)) || blue(shown.pixel(x, row + 1));
        if (b) {
            run = 0;
            continue;
        }
        if (run++ == 0)
            runStart = x;
        if (run > gap)
            gap = run, gapStart = runStart;
    }
    // The line is 80 long and the frame 40 of it.
    EXPECT_GT(gap, (last - first) / 3) << "the opaque view lets the sheet line through";
    int red = 0;
    for (int y = row - gap / 2; y <= row + gap / 2; ++y)
        for (int x = gapStart; x < gapStart + gap; ++x)
            red += Red(shown.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(red, 40) << "the view's curves do not show inside its frame";
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

// The Window menu's "Sheet Tools" row shows the drawing views' palette; its Drawing
// button and two clicks in the drawing put a framed view there, Edit > Undo takes it
// away again; Regen Views with every view up to date says so in a box.
class DesktopSheetTools : public DesktopTest {};

constexpr size_t kModelToSheetButton = 0;
constexpr size_t kDrawingButton = 1;
constexpr size_t kRegenButton = 5;

TEST_F(DesktopSheetTools, TheDrawingButtonPutsAFramedViewOnTheSheetAndUndoTakesItAway) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo menu = OpenMenu(kWindowMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Window menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kSheetToolsRow);
    ASSERT_TRUE(rows[kSheetToolsRow].enabled) << "the Sheet Tools row is greyed";
    desktop_->Click(rows[kSheetToolsRow].rect.x + 40, rows[kSheetToolsRow].rect.CentreY());
    Park();
    WindowInfo palette;
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Sheet Tools", false, &palette); }, 8000))
        << "the row showed no Sheet Tools palette";
    desktop_->Raise(palette.id);
    desktop_->Settle(1500);
    std::vector<Rect> cells;
    WaitUntil(
        [&] {
            desktop_->FindWindow("Sheet Tools", false, &palette);
            cells = PaletteCells(desktop_->Capture(palette.rect));
            return cells.size() == 6;
        },
        4000);
    ASSERT_EQ(cells.size(), 6u) << "the palette shows no six buttons";

    const WindowInfo frame = Frame();
    const QImage before = Still();
    desktop_->Click(palette.rect.x + cells[kDrawingButton].CentreX(),
                    palette.rect.y + cells[kDrawingButton].CentreY());
    desktop_->Settle(1000);
    const int x0 = frame.rect.CentreX() - 40, y0 = frame.rect.CentreY() - 60;
    const int x1 = frame.rect.CentreX() + 200, y1 = frame.rect.CentreY() + 80;
    desktop_->Click(x0, y0);
    desktop_->Settle(500);
    desktop_->Move((x0 + x1) / 2, (y0 + y1) / 2);
    desktop_->Move(x1, y1);
    desktop_->Settle(500);
    desktop_->Click(x1, y1);
    desktop_->Settle(1500);
    desktop_->Key("Escape");
    const QImage made = Still();
    KeepPicture(made, "sheet-tools-drawing.png");
    // The new view's frame: a row of dark dashes near the rectangle's top edge (the
    // corners snap to the grid) that was not there before.
    const auto newDarkRow = [&](const QImage& now) {
        int most = 0;
        for (int y = y0 - 20; y <= y0 + 20; ++y) {
            int dark = 0;
            for (int x = x0 + 30; x < x1 - 30; ++x)
                dark += qGray(now.pixel(x, y)) < 100 && qGray(before.pixel(x, y)) >= 100 ? 1 : 0;
            most = std::max(most, dark);
        }
        return most;
    };
    EXPECT_GT(newDarkRow(made), (x1 - x0) / 4) << "no frame along the rectangle's top";

    // Edit > Undo: the sheet as it was.
    desktop_->Key("ctrl+z");
    desktop_->Settle(1500);
    const QImage undone = Still();
    KeepPicture(undone, "sheet-tools-undone.png");
    EXPECT_LT(newDarkRow(undone), 5) << "Undo left the view's frame";

    // Regen Views: every view is up to date, a box says so.
    desktop_->FindWindow("Sheet Tools", false, &palette);
    const std::set<xcb_window_t> ids = WindowIds();
    desktop_->Click(palette.rect.x + cells[kRegenButton].CentreX(),
                    palette.rect.y + cells[kRegenButton].CentreY());
    WindowInfo box;
    ASSERT_TRUE(WaitForDialog(ids, &box)) << "Regen Views showed no box";
    EXPECT_EQ(box.name, "Regen Views");
    KeepPicture(desktop_->Capture(box.rect), "sheet-tools-regen.png");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    ASSERT_TRUE(program_->Running()) << "the program ended";
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

// A block opened by Ctrl+O and picked by a real click on its red edge; the Sheet Tools
// palette's Model To Sheet button and OK in the drawing-sheet dialog put the shipped
// title block around it: the sheet's dark border and title-block lines and, inside the
// views' frames, the block's red edges (the top and isometric views above the front and
// right ones). Edit > Undo takes the sheet away again.
TEST_F(DesktopSheetTools, ModelToSheetPutsTheSelectedBlockOnATitledSheet) {
    ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene("block", "block.tx"));
    const WindowInfo frame = Frame();
    const Rect drawing{frame.rect.x + 60, frame.rect.y + 80, frame.rect.w - 120, frame.rect.h - 140};
    const QImage opened = Still();
    KeepPicture(opened, "sheet-tools-block.png");
    // A click on a red edge picks the block.
    ASSERT_TRUE(ClickFirstPixelWhere(opened, drawing, Red)) << "the block is not on the screen";

    WindowInfo palette;
    std::vector<Rect> cells;
    ASSERT_NO_FATAL_FAILURE(ShowPaletteFromWindowMenu(kSheetToolsRow, "Sheet Tools", 6, &palette, &cells));
    ASSERT_EQ(cells.size(), 6u) << "the palette shows no six buttons";
    const QImage before = Still();
    std::set<xcb_window_t> ids = WindowIds();
    desktop_->Click(palette.rect.x + cells[kModelToSheetButton].CentreX(),
                    palette.rect.y + cells[kModelToSheetButton].CentreY());
    // The drawing-sheet dialog first; OK takes its choices as they come.
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(ids, &dialog)) << "Model To Sheet opened no dialog";
    EXPECT_EQ(dialog.name, "Model To Sheet");
    desktop_->Settle(1000);
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 8000))
        << "OK did not close the dialog";
    desktop_->Settle(4000);
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    desktop_->Settle(1000);
    const QImage made = Still();
    KeepPicture(made, "sheet-tools-model-to-sheet.png");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;

    // The sheet: long runs of dark pixels that were not dark before (its border and the
    // title block's lines), and new red curves in the upper half of the drawing, left and
    // right of its middle (the top and the isometric view of the block).
    const auto longestNewDarkRun = [&](const QImage& now) {
        int most = 0;
        for (int y = drawing.y; y < drawing.y + drawing.h; ++y) {
            int run = 0;
            for (int x = drawing.x; x < drawing.x + drawing.w; ++x) {
                run = Dark(now.pixel(x, y)) && !Dark(before.pixel(x, y)) ? run + 1 : 0;
                most = std::max(most, run);
            }
        }
        return most;
    };
    EXPECT_GT(longestNewDarkRun(made), drawing.w / 3) << "no sheet border";
    int left = 0, right = 0;
    for (int y = drawing.y; y < drawing.y + drawing.h / 2; ++y)
        for (int x = drawing.x; x < drawing.x + drawing.w; ++x)
            if (Red(made.pixel(x, y)) && !Red(before.pixel(x, y)))
                ++(x < drawing.x + drawing.w / 2 ? left : right);
    EXPECT_GT(left, 40) << "the top view shows no curves";
    EXPECT_GT(right, 40) << "the isometric view shows no curves";

    desktop_->Key("ctrl+z");
    desktop_->Settle(2000);
    const QImage undone = Still();
    KeepPicture(undone, "sheet-tools-model-to-sheet-undone.png");
    EXPECT_LT(longestNewDarkRun(undone), drawing.w / 3) << "Undo left the sheet";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    ASSERT_TRUE(program_->Running()) << "the program ended";
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

}  // namespace
}  // namespace torvex::desktop
