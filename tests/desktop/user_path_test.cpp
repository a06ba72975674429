// A new user's long road through the program by its own menus and palettes:
// the drawing shown shaded, a circle drawn with the Tools palette as the
// profile, a radius put on it from the torn-off "Dimen:" palette, the circle
// extruded from the Solids palette into a shaded solid, everything selected
// by Edit > Select All and laid on a drawing sheet by Layout > Drawing
// Sheet..., File > Drawing Size... answered with OK, and File > Export into a
// PDF file whose name is typed into the picker, then File > Print into the
// suite's file printer. Each step is seen on the screen, and both PDF files
// are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/dimen_desktop.h"

namespace torvex::desktop {
namespace {

constexpr size_t kSelectButton = 0, kCircleButton = 3;
constexpr size_t kRadialIn = 5;
constexpr int kRadius = 70;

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

    // File > Export, a PDF name typed into the picker: a whole PDF file of one page.
    const std::string pdf = Scratch() + "/sheet.pdf";
    const std::set<xcb_window_t> beforeExport = WindowIds();
    ASSERT_TRUE(ExportThroughPicker(0, pdf, "user-path-export-picker.png")) << "no PDF file written";
    EXPECT_EQ(WrittenPdfPages(pdf), 1) << "the PDF file is not a whole PDF of one page";
    desktop_->Settle(1000);
    for (const std::string& stuck : AnswerNewWindows(beforeExport))
        ADD_FAILURE() << stuck;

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
    const std::string stem = Scratch() + "/printed";
    const std::string render = "pdftoppm -r 60 -png -singlefile '" + printed + "' '" + stem + "'";
    ASSERT_EQ(std::system(render.c_str()), 0) << "pdftoppm could not render " << printed;
    QImage page(QString::fromStdString(stem + ".png"));
    ASSERT_FALSE(page.isNull()) << "no picture of the printed page";
    page = page.convertToFormat(QImage::Format_RGB32);
    KeepPicture(page, "user-path-printed-page.png");
    int ink = 0;
    for (int py = 0; py < page.height(); ++py)
        for (int px = 0; px < page.width(); ++px)
            ink += qGray(page.pixel(px, py)) < 200 ? 1 : 0;
    EXPECT_GT(ink, page.width() * 2) << "the printed page shows no sheet border, title block or views";
    for (const std::string& stuck : AnswerNewWindows(beforePrint))
        ADD_FAILURE() << stuck;
    EXPECT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
