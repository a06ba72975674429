// Drawing sheets on the desktop: a red block opened by Ctrl+O and picked by a real click;
// Layout > Drawing Sheet... opens its dialog, and OK lays the block's front, top, right and
// isometric views on the shipped title block, each a red drawing of the block in a frame
// of its own, with the block itself no longer drawn over the sheet. The Section button of
// the Sheet Tools palette then picks the front view by a click inside it, cuts it through
// its middle and places the section; Escape leaves the tool, and the document saved and
// read back holds the four views and the one section view. File > Print into a PDF file
// gives a landscape page that shows the title block and the views. A 3-inch cube comes on
// the sheet at the standard scale Model To Sheet proposes, its views filling the sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/drawing_sheet_desktop.h"

namespace torvex::desktop {
namespace {

class DesktopDrawingSheet : public DrawingSheetTest {};

// A 3-inch cube put on the shipped sheet by Layout > Drawing Sheet... with the dialog's
// defaults: the views come at the scale Model To Sheet proposes, 2.5 (the largest of the
// series at which the isometric view, the tallest, takes no more than 85 % of its frame),
// not 1:1, where the cube is some 27 pixels wide; together they span a good part of the
// sheet, and none overlaps another. The scale is read from the screen: a view's width in
// the sheet's units, the border being 110 of them wide.
TEST_F(DesktopDrawingSheet, ASmallPartComesAtTheProposedScaleAndFillsTheSheet) {
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("smallcube", &made, &views, "smallcube"));
    // The sheet's border: the first and the last row holding a dark run longer than half
    // the drawing, its sides where the first such run starts and ends.
    // The window's own edges, which run from side to side, are no border.
    Rect border;
    const Rect inner{drawing_.x + 8, drawing_.y + 8, drawing_.w - 16, drawing_.h - 16};
    for (int y = inner.y; y < inner.y + inner.h; ++y) {
        int longest = 0, end = 0;
        for (int x = inner.x, run = 0; x < inner.x + inner.w; ++x) {
            run = DarkNotRed(made.pixel(x, y)) ? run + 1 : 0;
            if (run > longest)
                longest = run, end = x;
        }
        if (longest <= drawing_.w / 2 || end - longest + 1 <= inner.x || end >= inner.x + inner.w - 1)
            continue;
        if (border.w == 0)
            border = Rect{end - longest + 1, y, longest, 1};
        border.h = y - border.y + 1;
    }
    const std::string where = "the border [" + std::to_string(border.x) + "," + std::to_string(border.y) +
                              " " + std::to_string(border.w) + "x" + std::to_string(border.h) + "]";
    ASSERT_GT(border.w, drawing_.w / 2) << "no sheet border on the screen: " << where;
    ASSERT_GT(border.h, drawing_.h / 2) << "no sheet border on the screen: " << where;
    const double perUnit = border.w / 110.0;
    constexpr double kCube = 3, kProposed = 2.5;
    const char* names[4] = {"front", "top", "right", "isometric"};
    for (int i = 0; i < 3; ++i) {
        // The front, top and right views are squares of the cube's side at the scale.
        const PixelBox& v = views[static_cast<size_t>(i)];
        const double scale = (v.x1 - v.x0 + 1) / perUnit / kCube;
        EXPECT_NEAR(scale, kProposed, 0.25)
            << "the " << names[i] << " view is not at the proposed scale; " << where;
        EXPECT_NEAR(v.x1 - v.x0, v.y1 - v.y0, 4) << "the " << names[i] << " view is no square";
    }
    PixelBox all;
    for (size_t i = 0; i < views.size(); ++i) {
        const PixelBox& a = views[i];
        all.Add(a.x0, a.y0);
        all.Add(a.x1, a.y1);
        EXPECT_TRUE(a.x0 > border.x && a.x1 < border.x + border.w && a.y0 > border.y &&
                    a.y1 < border.y + border.h)
            << "the " << names[i] << " view leaves the sheet";
        for (size_t j = i + 1; j < views.size(); ++j) {
            const PixelBox& b = views[j];
            EXPECT_TRUE(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0)
                << "the " << names[i] << " and " << names[j] << " views overlap";
        }
    }
    EXPECT_GT(all.x1 - all.x0, border.w / 2) << "the views fill no good part of the sheet's width";
    EXPECT_GT(all.y1 - all.y0, border.h / 3) << "the views fill no good part of the sheet's height";
}

TEST_F(DesktopDrawingSheet, ADrawingSheetOfThePartShowsFourViewsThatTheSectionToolPicks) {
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("drawingsheet", &made, &views));
    const PixelBox& front = views[0];
    // The views are drawn at a size that fills the sheet: each far larger than a block of
    // 4 at scale 1 on a sheet of 110.
    for (const PixelBox& v : views)
        EXPECT_GT(std::max(v.x1 - v.x0, v.y1 - v.y0), 60) << "a view is drawn tiny";
    // Each view has its frame: dark pixels left and right of its curves on its middle row.
    for (const PixelBox& v : views) {
        // The frame is dashed: a few rows, so that a gap on one is covered by the others.
        int left = 0, right = 0;
        for (int y = (v.y0 + v.y1) / 2 - 6; y <= (v.y0 + v.y1) / 2 + 6; ++y) {
            for (int x = std::max(0, v.x0 - 300); x < v.x0 - 2; ++x)
                left += DarkNotRed(made.pixel(x, y)) ? 1 : 0;
            for (int x = v.x1 + 2; x < std::min(made.width(), v.x1 + 300); ++x)
                right += DarkNotRed(made.pixel(x, y)) ? 1 : 0;
        }
        EXPECT_GT(left, 0) << "no frame left of a view";
        EXPECT_GT(right, 0) << "no frame right of a view";
    }

    // The Sheet Tools palette from the Window menu, its Section button.
    WindowInfo palette;
    std::vector<Rect> cells;
    ASSERT_NO_FATAL_FAILURE(ShowSheetTools(&palette, &cells));
    desktop_->Click(palette.rect.x + cells[kSectionButton].CentreX(),
                    palette.rect.y + cells[kSectionButton].CentreY());
    desktop_->Settle(2000);

    // The front view picked by a click inside it, no box saying it is not a view.
    std::set<xcb_window_t> ids = WindowIds();
    const int cx = (front.x0 + front.x1) / 2, cy = (front.y0 + front.y1) / 2;
    ClickAfterRest(cx, cy, 300, 1500);
    EXPECT_TRUE(WindowIds() == ids) << "the click inside the front view was not taken as its pick";
    const int cut = cx + (front.x1 - front.x0) / 8;
    ClickAfterRest(cut, cy, 300, 1500);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << "the cutting line was refused: " << stuck;
    const int px = front.x1 + (front.x1 - front.x0) / 2;
    desktop_->Move((cut + px) / 2, cy + 5);
    desktop_->Settle(300);
    ClickAfterRest(px, cy + 10, 800, 2500);
    // Escape leaves the tool: a click on the sheet afterwards makes nothing more.
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    desktop_->Click(drawing_.x + 30, drawing_.y + 30);
    desktop_->Settle(1000);
    const QImage sectioned = Still();
    KeepPicture(sectioned, "drawingsheet-section.png");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;

    int model = 0, section = 0;
    ASSERT_NO_FATAL_FAILURE(CountSavedViews(&model, &section));
    EXPECT_EQ(model, 4) << "the saved sheet lost its views";
    EXPECT_EQ(section, 1) << "the saved sheet holds no section view, or more than the one made";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    ASSERT_TRUE(program_->Running()) << "the program ended";
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

TEST_F(DesktopDrawingSheet, PrintingASheetGivesAPdfPageWithTheTitleBlockAndTheViews) {
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("drawingsheet-print", &made, &views));
    // File > Print (Ctrl+P): the print dialog, whose file printer prints into the file
    // it names in the home folder; Print. The page, rendered by pdftoppm: landscape, the
    // sheet's border and title-block lines (long dark runs), and four red drawings of the block.
    QImage page;
    ASSERT_NO_FATAL_FAILURE(
        PrintPage([&] { desktop_->Key("ctrl+p"); }, "drawingsheet-print-page", &page, nullptr, 150));
    EXPECT_GT(page.width(), page.height()) << "the sheet is not printed on a landscape page";
    // Thin lines come out grey on paper; the block's red edges pale, or dark
    // where the views draw them in the sheet's visible-edge pen.
    const auto ink = [](QRgb p) { return qGray(p) < 200 && qRed(p) - qGreen(p) < 40; };
    int longest = 0, rows = 0;
    for (int y = 0; y < page.height(); ++y) {
        int run = 0, most = 0;
        for (int x = 0; x < page.width(); ++x) {
            run = ink(page.pixel(x, y)) ? run + 1 : 0;
            most = std::max(most, run);
        }
        longest = std::max(longest, most);
        rows += most > page.width() / 4 ? 1 : 0;
    }
    EXPECT_GT(longest, page.width() / 2) << "no sheet border on the page";
    // The border's top and bottom and the title block's three lines.
    EXPECT_GE(rows, 4) << "no title block on the page";
    const std::vector<PixelBox> printed =
        DrawingGroups(page, Rect{0, 0, page.width(), page.height()}, page.width() / 70, 40, page.width() / 5,
                      page.width() / 40, &PageInk);
    std::string boxes;
    for (const PixelBox& g : printed)
        boxes += " [" + std::to_string(g.x0) + "," + std::to_string(g.y0) + " - " + std::to_string(g.x1) +
                 "," + std::to_string(g.y1) + "]";
    EXPECT_EQ(printed.size(), 4u) << "the page does not show the four views:" << boxes;
    // No grid: the work plane's grid lines, drawn on the screen near the sheet's lower left
    // corner, are not on paper: the lower left eighth of the page is blank inside the border.
    int gridInk = 0;
    for (int y = page.height() * 7 / 8; y < page.height() - page.height() / 20; ++y)
        for (int x = page.width() / 12; x < page.width() / 8; ++x)
            gridInk += ink(page.pixel(x, y)) ? 1 : 0;
    EXPECT_LT(gridInk, 30) << "the work plane's grid is printed";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

// On the sheet: a right click inside a view opens the view's menu of eight items, and,
// with the view made active by a click, View > Zoom Window dragged around it shows that
// view filling the window.
TEST_F(DesktopDrawingSheet, AViewsMenuOpensOnARightClickAndZoomWindowZoomsTheSheet) {
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("drawingsheet-zoom", &made, &views));
    const PixelBox& top = views[1];
    const int cx = (top.x0 + top.x1) / 2, cy = (top.y0 + top.y1) / 2;
    const WindowInfo viewMenu = RightClickMenu(cx, cy);
    ASSERT_NE(viewMenu.id, 0u) << "the right click on the view opened no menu";
    KeepPicture(desktop_->Capture(), "drawingsheet-view-menu.png");
    EXPECT_EQ(RowsOf(viewMenu).size(), 8u) << "the menu is not the view's";
    CloseMenus();
    desktop_->Settle(1000);

    // The view made active by a click inside it: Zoom Window still zooms the sheet.
    desktop_->Click(cx, cy);
    desktop_->Settle(1500);
    const WindowInfo menu = OpenMenu(kViewMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the View menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kZoomWindowRow);
    desktop_->Click(rows[kZoomWindowRow].rect.x + 40, rows[kZoomWindowRow].rect.CentreY());
    desktop_->Settle(1000);
    const int w = top.x1 - top.x0, h = top.y1 - top.y0;
    desktop_->Drag(top.x0 - w / 4, top.y0 - h / 4, top.x1 + w / 4, top.y1 + h / 4);
    desktop_->Settle(2500);
    const QImage zoomed = Still();
    KeepPicture(zoomed, "drawingsheet-zoomed.png");
    const std::vector<PixelBox> after =
        DrawingGroups(zoomed, drawing_, 12, 30, drawing_.w + drawing_.h, 0, &SheetInk, false);
    ASSERT_FALSE(after.empty()) << "no drawing shows after Zoom Window";
    const PixelBox& big =
        *std::max_element(after.begin(), after.end(),
                          [](const PixelBox& a, const PixelBox& b) { return a.x1 - a.x0 < b.x1 - b.x0; });
    EXPECT_GT(big.x1 - big.x0, 2 * w) << "Zoom Window did not zoom in on the view";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

// The Section tool is left for the selection tool picked on the Tools palette: clicks on
// the front view afterwards, as the Section tool would take them, make no section.
TEST_F(DesktopDrawingSheet, AnotherToolLeavesTheSectionTool) {
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("drawingsheet-leave", &made, &views));
    WindowInfo palette;
    std::vector<Rect> cells;
    ASSERT_NO_FATAL_FAILURE(ShowSheetTools(&palette, &cells));
    desktop_->Click(palette.rect.x + cells[kSectionButton].CentreX(),
                    palette.rect.y + cells[kSectionButton].CentreY());
    desktop_->Settle(2000);
    WindowInfo tools;
    const std::vector<Rect> buttons = ToolsButtons(&tools);
    ASSERT_FALSE(buttons.empty()) << "the Tools palette does not show";
    // The pointer comes to the button before pressing it, as a hand does.
    ClickAfterRest(tools.rect.x + buttons[0].CentreX(), tools.rect.y + buttons[0].CentreY(), 500, 1500);
    const PixelBox& front = views[0];
    const int cx = (front.x0 + front.x1) / 2, cy = (front.y0 + front.y1) / 2;
    std::set<xcb_window_t> ids = WindowIds();
    for (const int x : {cx, cx + (front.x1 - front.x0) / 8, front.x1 + (front.x1 - front.x0) / 2}) {
        ClickAfterRest(x, cy, 300, 1200);
    }
    desktop_->Key("Escape");
    desktop_->Settle(800);
    KeepPicture(Still(), "drawingsheet-left.png");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    int model = 0, section = 0;
    ASSERT_NO_FATAL_FAILURE(CountSavedViews(&model, &section));
    EXPECT_EQ(model, 4);
    EXPECT_EQ(section, 0) << "the Section tool still ran after the selection tool was picked";
}

// File > Print to Fit of the sheet asks the print dialog for its file, prints the sheet
// whole on a landscape page, and leaves the Tools and Sheet Tools palettes where and as
// they were.
TEST_F(DesktopDrawingSheet, PrintToFitAsksItsFileFitsTheSheetAndLeavesThePalettes) {
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("drawingsheet-fit", &made, &views));
    WindowInfo sheetTools;
    std::vector<Rect> cells;
    ASSERT_NO_FATAL_FAILURE(ShowSheetTools(&sheetTools, &cells));
    WindowInfo tools;
    ASSERT_FALSE(ToolsButtons(&tools).empty()) << "the Tools palette does not show";
    Park();
    const QImage before = desktop_->Settle(1000);

    QImage page;
    std::string dialog;
    ASSERT_NO_FATAL_FAILURE(PrintPage([&] { ChoosePrintToFit(); }, "drawingsheet-fit-page", &page, &dialog));
    EXPECT_EQ(dialog, "Print") << "Print to Fit asked for no printer or file";
    Park();
    const QImage after = desktop_->Settle(1500);
    KeepPicture(after, "drawingsheet-fit-after.png");
    EXPECT_GT(page.width(), page.height()) << "the sheet is not fitted to a landscape page";
    // Both palettes show again, where they were and as they were.
    EXPECT_LT(DifferingPixels(before, after, tools.rect), tools.rect.w * tools.rect.h / 20)
        << "the Tools palette is not as it was";
    EXPECT_LT(DifferingPixels(before, after, sheetTools.rect), sheetTools.rect.w * sheetTools.rect.h / 20)
        << "the Sheet Tools palette is not as it was";
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

// The Detail and Auxiliary tools pick the sheet's views by a click inside them: a detail
// of the right view's corner placed in the free lower left of the sheet, an auxiliary
// view folded out of the top view along a slanted line; the saved document holds both.
TEST_F(DesktopDrawingSheet, TheDetailAndAuxiliaryToolsPickTheSheetsViews) {
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("drawingsheet-derived", &made, &views));
    WindowInfo palette;
    std::vector<Rect> cells;
    ASSERT_NO_FATAL_FAILURE(ShowSheetTools(&palette, &cells));
    const auto press = [&](size_t button) {
        const int x = palette.rect.x + cells[button].CentreX(), y = palette.rect.y + cells[button].CentreY();
        ClickAfterRest(x, y, 400, 1500);
    };
    const auto click = [&](int x, int y) { ClickAfterRest(x, y, 300, 800); };
    std::set<xcb_window_t> ids = WindowIds();

    // Detail: the right view, a circle about its top-right corner, placed low on the left.
    const PixelBox& right = views[2];
    press(kDetailButton);
    click((right.x0 + right.x1) / 2, (right.y0 + right.y1) / 2);
    EXPECT_TRUE(WindowIds() == ids) << "the click inside the right view was not taken as its pick";
    const int r = std::max(8, (right.y1 - right.y0) / 3);
    click(right.x1, right.y0);
    desktop_->Move(right.x1 + r / 2, right.y0);
    click(right.x1 + r, right.y0);
    desktop_->Settle(1000);
    const int px = views[0].x0, py = std::min(drawing_.y + drawing_.h - 60, views[0].y1 + 150);
    desktop_->Move((right.x1 + px) / 2, (right.y0 + py) / 2);
    click(px, py);
    desktop_->Settle(2000);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << "the detail was refused: " << stuck;

    // Auxiliary: the top view, a fold line across its lower right corner, placed out to
    // the lower right.
    const PixelBox& top = views[1];
    press(kAuxiliaryButton);
    click((top.x0 + top.x1) / 2, (top.y0 + top.y1) / 2);
    EXPECT_TRUE(WindowIds() == ids) << "the click inside the top view was not taken as its pick";
    click((top.x0 + top.x1) / 2, top.y1 + 6);
    click(top.x1 + 6, (top.y0 + top.y1) / 2);
    desktop_->Settle(1000);
    desktop_->Move(top.x1 + 30, top.y1 + 30);
    click(top.x1 + 60, top.y1 + 60);
    desktop_->Settle(2000);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    KeepPicture(Still(), "drawingsheet-derived.png");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << "the auxiliary view was refused: " << stuck;

    const std::string saved = Scratch() + "/derived.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    std::vector<SavedEntity> entities;
    std::string error;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &error)) << error;
    int details = 0, auxiliaries = 0;
    for (const SavedEntity& e : entities)
        if (e.type == kSavedView) {
            details += e.subType == kDetailView ? 1 : 0;
            auxiliaries += e.subType == kAuxiliaryView ? 1 : 0;
        }
    EXPECT_EQ(details, 1) << "the Detail tool made no view of the right view";
    EXPECT_EQ(auxiliaries, 1) << "the Auxiliary tool made no view of the top view";
}

}  // namespace
}  // namespace torvex::desktop
