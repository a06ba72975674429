// A new user's long road through the program by its own menus and palettes:
// the drawing shown shaded, a circle drawn with the Tools palette as the
// profile, a radius put on it from the torn-off "Dimen:" palette, the circle
// extruded from the Solids palette into a shaded solid, everything selected
// by Edit > Select All and laid on a drawing sheet by Layout > Drawing
// Sheet..., File > Drawing Size... answered with OK, then a section view: the
// Sheet Tools palette's Section button, the lower left of the views the sheet
// shows (found on the screen) picked by a click inside its frame, a vertical
// cutting line across it and the new view dragged out right into free space
// and placed, where its hatched outline then shows. File > Export into a PDF
// file whose name is typed into the picker, then File > Print into the
// suite's file printer. Each step is seen on the screen, and both PDF files
// are read back: each page holds the section view where the sheet shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/dimen_desktop.h"

namespace torvex::desktop {
namespace {

constexpr size_t kSelectButton = 0, kCircleButton = 3;
constexpr size_t kRadialIn = 5;
constexpr int kRadius = 70;

// The boxes of the groups of pixels, joined to each other, that pass the test
// inside the area and outside every box of `away`.
std::vector<Rect> Groups(const QImage& picture, const Rect& area, const std::vector<Rect>& away,
                         bool (*test)(QRgb)) {
    const auto in = [&](int x, int y) {
        if (!area.Contains(x, y) || x >= picture.width() || y >= picture.height() ||
            !test(picture.pixel(x, y)))
            return false;
        return std::none_of(away.begin(), away.end(), [&](const Rect& r) { return r.Contains(x, y); });
    };
    std::vector<char> seen(static_cast<size_t>(area.w * area.h), 0);
    const auto mark = [&](int x, int y) -> char& {
        return seen[static_cast<size_t>((y - area.y) * area.w + x - area.x)];
    };
    std::vector<Rect> groups;
    for (int sy = area.y; sy < area.y + area.h; ++sy)
        for (int sx = area.x; sx < area.x + area.w; ++sx) {
            if (!in(sx, sy) || mark(sx, sy) != 0)
                continue;
            int x0 = sx, y0 = sy, x1 = sx, y1 = sy;
            std::vector<std::pair<int, int>> stack{{sx, sy}};
            mark(sx, sy) = 1;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (in(px + dx, py + dy) && mark(px + dx, py + dy) == 0) {
                            mark(px + dx, py + dy) = 1;
                            stack.emplace_back(px + dx, py + dy);
                        }
            }
            groups.push_back(Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1});
        }
    return groups;
}

// The box around the groups at least `size` pixels wide or tall: the sheet's
// border, which holds everything else on the sheet.
Rect BorderOf(const std::vector<Rect>& groups, int size) {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (const Rect& g : groups)
        if (g.w >= size || g.h >= size)
            x0 = std::min(x0, g.x), y0 = std::min(y0, g.y), x1 = std::max(x1, g.x + g.w),
            y1 = std::max(y1, g.y + g.h);
    return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Black(QRgb p) {
    return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
}

bool PageInk(QRgb p) {
    return qGray(p) < 200;
}

// The sheet's border and the views' frames may be printed in a light grey.
bool PageLine(QRgb p) {
    return qGray(p) < 240;
}

class DesktopUserPath : public DimenDesktopTest {
  protected:
    // A menu's row clicked and the dialog it opens answered with Return.
    // Failures are fatal.
    void RowThroughDialog(size_t title, size_t row, const std::string& dialogName) {
        const std::set<xcb_window_t> ids = WindowIds();
        const WindowInfo menu = OpenMenu(title);
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), row) << "no row for " << dialogName;
        if (!rows[row].enabled) {
            CloseMenus();
            FAIL() << "the row for " << dialogName << " is greyed";
        }
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        WindowInfo dialog;
        ASSERT_TRUE(WaitForDialog(ids, &dialog)) << "no " << dialogName << " dialog came";
        EXPECT_EQ(dialog.name, dialogName);
        desktop_->Settle(1000);
        KeepPicture(desktop_->Capture(dialog.rect), "user-path-" + dialogName + ".png");
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
        desktop_->Key("Return");
        ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialogName, false, nullptr); }, 8000))
            << "OK did not close the " << dialogName << " dialog";
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck << " after " << dialogName;
    }

    // The PDF file's one page rendered by pdftoppm, its longer side 720
    // pixels (a letter page at 60 dpi), and kept as the picture; null when it
    // could not be rendered.
    QImage PageOf(const std::string& pdf, const std::string& picture) {
        const std::string stem = Scratch() + "/" + std::filesystem::path(pdf).stem().string() + "-page";
        const std::string render = "pdftoppm -scale-to 720 -png -singlefile '" + pdf + "' '" + stem + "'";
        if (std::system(render.c_str()) != 0)
            return {};
        QImage page(QString::fromStdString(stem + ".png"));
        if (page.isNull())
            return {};
        page = page.convertToFormat(QImage::Format_RGB32);
        KeepPicture(page, picture);
        return page;
    }

    // The screen box `r` on the sheet whose border shows as `screenBorder`,
    // in the page whose border is `pageBorder`, grown by `grow` page pixels.
    static Rect OnPage(const Rect& r, const Rect& screenBorder, const Rect& pageBorder, int grow) {
        const double sx = static_cast<double>(pageBorder.w) / screenBorder.w;
        const double sy = static_cast<double>(pageBorder.h) / screenBorder.h;
        const int x = pageBorder.x + static_cast<int>((r.x - screenBorder.x) * sx);
        const int y = pageBorder.y + static_cast<int>((r.y - screenBorder.y) * sy);
        return Rect{x - grow, y - grow, static_cast<int>(r.w * sx) + 2 * grow,
                    static_cast<int>(r.h * sy) + 2 * grow};
    }

    // The PDF file's page (kept as the picture) holds the section view: in
    // the box where the sheet on the screen, whose border shows as
    // `screenBorder`, shows it, more ink than half its outline would leave
    // (the box was empty before the section was made).
    void ExpectSectionOnPage(const std::string& pdf, const std::string& picture, const Rect& screenBorder,
                             const Rect& section) {
        const QImage page = PageOf(pdf, picture);
        if (page.isNull()) {
            ADD_FAILURE() << "pdftoppm could not render " << pdf;
            return;
        }
        const Rect pageBorder =
            BorderOf(Groups(page, Rect{0, 0, page.width(), page.height()}, {}, PageLine), page.width() / 4);
        if (pageBorder.Empty()) {
            ADD_FAILURE() << "no sheet border on the page of " << pdf;
            return;
        }
        const Rect box = OnPage(section, screenBorder, pageBorder, 1);
        EXPECT_GT(PixelsWhere(page, box, PageInk), box.w + box.h)
            << pdf << " shows no section view in its " << box.w << "x" << box.h << " box at " << box.x << ","
            << box.y;
    }
};

TEST_F(DesktopUserPath, AProfileDimensionedExtrudedLaidOnASheetExportedToPdfAndPrinted) {
    constexpr size_t kFileMenu = 0, kEditMenu = 1, kLayoutMenu = 2;
    constexpr size_t kSelectAllRow = 6, kDrawingSheetRow = 8, kDrawingSizeRow = 12;
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const WindowInfo frame = Frame();
    const int x = frame.rect.CentreX() - 200, y = frame.rect.CentreY() + 60;
    const Rect around{x - kRadius - 90, y - kRadius - 90, 2 * kRadius + 180, 2 * kRadius + 180};

    // The profile: a circle from the Tools palette, a centre and a point on
    // it. Both snap to the grid: the circle is found where it is drawn.
    const QImage empty = Away();
    ASSERT_NO_FATAL_FAILURE(ClickToolsButton(kCircleButton));
    ClickAt(x, y);
    desktop_->Move(x + kRadius, y);
    desktop_->Settle(700);
    ClickAt(x + kRadius, y, 1000);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    const QImage circle = Away();
    KeepPicture(circle, "user-path-circle.png");
    const Rect drawn = ChangedBox(empty, circle, around);
    ASSERT_GT(drawn.w, kRadius) << "no circle shows";
    EXPECT_NEAR(drawn.w, drawn.h, 4) << "what shows is not round";
    const int cx = drawn.CentreX(), cy = drawn.CentreY(), r = drawn.w / 2;
    // Well inside the circle, clear of its centre's snap hint, its outline and its radius.
    const Rect inside{cx - r / 2, cy + 12, r, r / 3};
    EXPECT_LT(DifferingPixels(empty, circle, inside), 20) << "the circle's inside is not empty";

    // A radius from the "Dimen:" palette: a click on the rim, off its key points.
    WindowInfo dimen;
    ASSERT_TRUE(TearOffDimenPalette(&dimen)) << "the Dimension button opened no \"Dimen:\" palette";
    QImage cellsPicture;
    const std::vector<Rect> cells = ButtonsOf(&dimen, &cellsPicture);
    ASSERT_GT(cells.size(), kRadialIn) << "the \"Dimen:\" palette shows too few buttons";
    ClickTool(dimen, cells[kRadialIn]);
    const QImage beforeRadius = Away();
    ClickAt(cx + r * 8 / 10, cy - r * 6 / 10, 1200);
    const QImage radius = Away();
    KeepPicture(radius, "user-path-radius.png");
    ASSERT_GT(DifferingPixels(beforeRadius, radius, around), 40) << "the radius does not show";
    desktop_->Key("Escape");
    desktop_->Settle(700);

    // The circle extruded from the Solids palette: its inside fills with the shaded top face.
    ASSERT_NO_FATAL_FAILURE(ExtrudeProfileAt(drawn.x, cy, cx + 10, cy - r - 40, "2"));
    const QImage solid = Away();
    KeepPicture(solid, "user-path-solid.png");
    ASSERT_GT(DifferingPixels(circle, solid, inside), inside.w * inside.h / 2)
        << "no shaded solid fills the circle's inside";

    // The Select tool, Edit > Select All, then Layout > Drawing Sheet... and
    // OK: the sheet takes the drawing window's place with the views on it.
    ASSERT_NO_FATAL_FAILURE(ClickToolsButton(kSelectButton));
    const WindowInfo edit = OpenMenu(kEditMenu);
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_GT(editRows.size(), kSelectAllRow) << "the Edit menu did not open";
    ASSERT_TRUE(editRows[kSelectAllRow].enabled) << "Select All is greyed";
    desktop_->Click(editRows[kSelectAllRow].rect.x + 40, editRows[kSelectAllRow].rect.CentreY());
    desktop_->Settle(1500);
    const QImage selected = Away();
    ASSERT_NO_FATAL_FAILURE(RowThroughDialog(kLayoutMenu, kDrawingSheetRow, "Model To Sheet"));
    desktop_->Settle(3000);
    const QImage sheet = Away();
    KeepPicture(sheet, "user-path-sheet.png");
    const Rect drawing{frame.rect.x + 40, frame.rect.y + 70, frame.rect.w - 80, frame.rect.h - 110};
    EXPECT_GT(DifferingPixels(selected, sheet, drawing), 2000) << "no sheet shows in the drawing window";
    EXPECT_GT(DrawingInkPixels(sheet), 500) << "the sheet shows no title block or views in black";

    // File > Drawing Size... and OK.
    ASSERT_NO_FATAL_FAILURE(RowThroughDialog(kFileMenu, kDrawingSizeRow, "Print Layout"));
    desktop_->Settle(1500);
    KeepPicture(Away(), "user-path-drawing-size.png");

    // Window > Sheet Tools and its Section button. The views are found on the
    // screen: the black groups on the sheet that are neither its border, its
    // title block (and what it holds) nor a frame's dashes or a label's
    // letters. The lower row's left view is picked by a click inside its frame,
    // cut by a vertical line a little right of that click, and the new view is
    // dragged out right into the free space before the next view and placed.
    WindowInfo sheetTools;
    std::vector<Rect> sheetCells;
    ASSERT_NO_FATAL_FAILURE(
        ShowPaletteFromWindowMenu(kSheetToolsRow, "Sheet Tools", 6, &sheetTools, &sheetCells));
    ASSERT_EQ(sheetCells.size(), 6u) << "the Sheet Tools palette shows no six buttons";
    const QImage beforeSection = ParkInFrame(frame);
    KeepPicture(beforeSection, "user-path-before-section.png");
    std::vector<Rect> palettes;
    for (const WindowInfo& w : desktop_->Windows())
        if (w.id != frame.id && w.rect.w * w.rect.h < frame.rect.w * frame.rect.h / 4)
            palettes.push_back(w.rect);
    const std::vector<Rect> groups = Groups(beforeSection, drawing, palettes, Black);
    const Rect screenBorder = BorderOf(groups, drawing.w / 4);
    ASSERT_FALSE(screenBorder.Empty()) << "no sheet border shows";
    std::vector<Rect> blocks;  // the title block and the border
    for (const Rect& g : groups)
        if (g.w >= 150 && g.h >= 60)
            blocks.push_back(g);
    std::vector<Rect> models;
    for (const Rect& g : groups) {
        const bool held = std::any_of(blocks.begin(), blocks.end(), [&](const Rect& b) {
            return b.w < screenBorder.w * 3 / 4 && b.Contains(g.CentreX(), g.CentreY());
        });
        if (g.w >= 12 && g.h >= 12 && g.w < 150 && g.h < 150 && !held)
            models.push_back(g);
    }
    ASSERT_GE(models.size(), 2u) << "the sheet shows fewer than two views";
    const int lowest = std::max_element(models.begin(), models.end(), [](const Rect& a, const Rect& b) {
                           return a.y < b.y;
                       })->y;
    Rect front{1 << 20, 0, 0, 0};
    for (const Rect& m : models)
        if (m.y > lowest - m.h / 2 && m.x < front.x)
            front = m;
    int freeEnd = screenBorder.x + screenBorder.w - 10;  // where the next view's ink (or the border) starts
    for (const Rect& m : models)
        if (m.x > front.x + front.w && m.y < front.y + front.h && m.y + m.h > front.y)
            freeEnd = std::min(freeEnd, m.x);
    const int row = front.CentreY();
    const int cut = front.CentreX() + front.w / 8;
    const int place = (front.x + front.w + freeEnd) / 2;
    ASSERT_GT(freeEnd - (front.x + front.w), 3 * front.w) << "no free space right of the picked view";
    ASSERT_NO_FATAL_FAILURE(
        CutVerticalSection(frame, sheetTools, sheetCells, beforeSection, front.CentreX(), cut, place, row));
    const QImage sectioned = ParkInFrame(frame);
    KeepPicture(sectioned, "user-path-section.png");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    // New ink where the view was placed, clear of the parent and the next view:
    // the section's outline, the biggest black group there (the frames' dashes
    // and the labels' letters are small), with its hatch lines inside.
    const Rect placed{front.x + front.w + 6, front.y - 20, freeEnd - front.x - front.w - 12, front.h + 40};
    ASSERT_GT(DifferingPixels(beforeSection, sectioned, placed), 60) << "no section view where it was placed";
    Rect section;
    for (const Rect& g : Groups(sectioned, placed, palettes, Black))
        if (g.w >= 10 && g.h >= 10 && g.w * g.h > section.w * section.h)
            section = g;
    ASSERT_FALSE(section.Empty()) << "no section outline where the view was placed";
    EXPECT_GT(DifferingPixels(beforeSection, sectioned, section), section.w + section.h)
        << "the section's outline was there before";
    EXPECT_NEAR(section.CentreX(), place, front.w) << "the section view is not where it was placed";
    EXPECT_NEAR(section.CentreY(), row, front.h / 2) << "the section view is not level with its parent";
    // Its hatch lines: a row across its middle meets black in several separate
    // runs, not only at the outline's two sides.
    int runs = 0;
    for (int sy = section.y + section.h / 4; sy <= section.y + section.h * 3 / 4; ++sy) {
        int n = 0;
        bool was = false;
        for (int sx = section.x; sx < section.x + section.w; ++sx) {
            const bool black = Black(sectioned.pixel(sx, sy));
            n += black && !was ? 1 : 0;
            was = black;
        }
        runs = std::max(runs, n);
    }
    EXPECT_GE(runs, 4) << "no hatch lines across the section view";

    // File > Export, a PDF name typed into the picker: a whole PDF file of one page.
    const std::string pdf = Scratch() + "/sheet.pdf";
    const std::set<xcb_window_t> beforeExport = WindowIds();
    ASSERT_TRUE(ExportThroughPicker(0, pdf, "user-path-export-picker.png")) << "no PDF file written";
    EXPECT_EQ(WrittenPdfPages(pdf), 1) << "the PDF file is not a whole PDF of one page";
    desktop_->Settle(1000);
    for (const std::string& stuck : AnswerNewWindows(beforeExport))
        ADD_FAILURE() << stuck;
    ExpectSectionOnPage(pdf, "user-path-exported-page.png", screenBorder, section);

    // File > Print (Ctrl+P) and Print: the suite's file printer writes the
    // sheet into the home folder as one page with the sheet's ink on it.
    const std::string printed = home_.path().string() + "/print.pdf";
    std::filesystem::remove(printed);
    const std::set<xcb_window_t> beforePrint = WindowIds();
    desktop_->Key("ctrl+p");
    WindowInfo printDialog;
    ASSERT_TRUE(WaitForDialog(beforePrint, &printDialog)) << "Ctrl+P opened no print dialog";
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(printDialog.rect), "user-path-print-dialog.png");
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::error_code error;
            return std::filesystem::file_size(printed, error) > 1000 && !error &&
                   !desktop_->FindWindow(printDialog.name, false, nullptr);
        },
        20000))
        << "Print wrote no PDF file";
    desktop_->Settle(1500);
    EXPECT_EQ(WrittenPdfPages(printed), 1) << "the printed sheet is not one whole page";
    const QImage page = PageOf(printed, "user-path-printed-page.png");
    ASSERT_FALSE(page.isNull()) << "no picture of the printed page";
    int ink = 0;
    for (int py = 0; py < page.height(); ++py)
        for (int px = 0; px < page.width(); ++px)
            ink += qGray(page.pixel(px, py)) < 200 ? 1 : 0;
    EXPECT_GT(ink, page.width() * 2) << "the printed page shows no sheet border, title block or views";
    ExpectSectionOnPage(printed, "user-path-printed-section.png", screenBorder, section);
    for (const std::string& stuck : AnswerNewWindows(beforePrint))
        ADD_FAILURE() << stuck;
    EXPECT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
