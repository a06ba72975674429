// The Model To Sheet dialog on the desktop: a red block opened by Ctrl+O and picked by a
// real click; Layout > Drawing Sheet... opens the dialog with its scale field taking the
// keys, a scale of 2 typed and Return put the block's views on the shipped title block:
// the sheet's border where there was none, and red drawings of the block inside it. The
// "Dimen:" palette's GDT Callout button, left on its frame sub-tool, and two clicks open
// the Feature Control dialog; Escape cancels it and nothing is left open. A feature-control
// frame opened by Ctrl+O and picked by a click: Window > Edit Object shows its GD&T page,
// whose Edit Frame button opens Feature Control on the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/desktop/dimen_desktop.h"
#include "tests/desktop/drawing_sheet_desktop.h"

namespace torvex::desktop {
namespace {

class DesktopGdtSheetDialogs : public DrawingSheetTest {
  protected:
    // The program started on a document of the suite's writer, opened by Ctrl+O and fitted;
    // the drawing's area inside the frame.
    void OpenWritten(const std::string& kind, Rect* drawing) {
        ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene(kind, kind + ".tx"));
        const WindowInfo frame = Frame();
        *drawing = Rect{frame.rect.x + 40, frame.rect.y + 70, frame.rect.w - 80, frame.rect.h - 110};
    }
};
class DesktopGdtEditObject : public DesktopGdtSheetDialogs {};
class DesktopGdtFrameDialog : public DimenDesktopTest {};

constexpr size_t kGdtCallout = 13;
// Window > Edit Object.
// The GD&T page's Edit Frame button in the Edit Object window (the page below the tabs at
// 6, 50 of the window, the button at 70, 127 to 164, 149 of the page).
constexpr int kEditFrameX = 123;
constexpr int kEditFrameY = 188;

bool Blue(QRgb p) {
    return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
}

TEST_F(DesktopGdtSheetDialogs, ATypedScaleAndOkPutTheBlockOnASheet) {
    Rect drawing;
    ASSERT_NO_FATAL_FAILURE(OpenWritten("block", &drawing));
    const WindowInfo frame = Frame();
    const QImage opened = Still();
    ASSERT_TRUE(ClickFirstPixelWhere(opened, drawing, Red)) << "the block is not on the screen";
    const QImage before = Still();

    std::set<xcb_window_t> ids;
    WindowInfo dialog;
    ASSERT_NO_FATAL_FAILURE(OpenModelToSheet(&ids, &dialog));
    // The scale field has the keys with its text selected: typing replaces it.
    desktop_->Type("2");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(dialog.rect), "gdt-sheet-dialog.png");
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Model To Sheet", false, nullptr); }, 8000))
        << "OK did not close the dialog";
    desktop_->Settle(4000);
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    desktop_->Settle(1000);
    const QImage made = Still();
    KeepPicture(made, "gdt-sheet-made.png");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;

    int longestNewDark = 0, newRed = 0;
    for (int y = drawing.y; y < drawing.y + drawing.h; ++y) {
        int run = 0;
        for (int x = drawing.x; x < drawing.x + drawing.w; ++x) {
            const bool dark = qGray(made.pixel(x, y)) < 100 && !Red(made.pixel(x, y));
            const bool wasDark = qGray(before.pixel(x, y)) < 100 && !Red(before.pixel(x, y));
            run = dark && !wasDark ? run + 1 : 0;
            longestNewDark = std::max(longestNewDark, run);
            newRed += Red(made.pixel(x, y)) && !Red(before.pixel(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(longestNewDark, drawing.w / 3) << "no sheet border";
    EXPECT_GT(newRed, 40) << "the sheet shows no drawing of the block";
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

TEST_F(DesktopGdtFrameDialog, TheGdtCalloutButtonOpensFeatureControl) {
    // The GD&T callout tool remembers its sub-tool: the frame (2).
    const std::string environ = home_.path().string() + "/config/torvex/Environ";
    std::filesystem::create_directories(environ);
    std::ofstream(environ + "/txDialogs.ini") << "[Last Tools Options]\nLastGDTSelect=2\n";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo palette;
    ASSERT_TRUE(TearOffDimenPalette(&palette)) << "the Dimension button opened no \"Dimen:\" palette";
    QImage picture;
    const std::vector<Rect> cells = ButtonsOf(&palette, &picture);
    ASSERT_EQ(cells.size(), kDimenItems);
    ClickAt(palette.rect.x + cells[kGdtCallout].CentreX(), palette.rect.y + cells[kGdtCallout].CentreY(),
            1000);
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX(), cy = frame.rect.CentreY() + 60;
    std::set<xcb_window_t> ids = WindowIds();
    ClickAt(cx - 60, cy);
    ClickAt(cx + 60, cy - 60, 1000);
    WindowInfo dialog;
    const bool opened =
        WaitUntil([&] { return desktop_->FindWindow("Feature Control", false, &dialog); }, 8000);
    KeepPicture(Still(), "gdt-frame-tool.png");
    ASSERT_TRUE(opened) << "the frame tool opened no Feature Control dialog";
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(dialog.rect), "gdt-feature-control.png");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    desktop_->Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Feature Control", false, nullptr); }, 8000))
        << "Escape did not close the dialog";
    desktop_->Key("Escape");
    desktop_->Settle(800);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

TEST_F(DesktopGdtEditObject, TheGdtPagesEditFrameButtonOpensFeatureControl) {
    Rect drawing;
    ASSERT_NO_FATAL_FAILURE(OpenWritten("gdtframe", &drawing));
    // The frame's box: the longest blue run along a row; the click on its middle.
    const QImage shown = Still();
    int bestRun = 0, x = -1, y = -1;
    for (int row = drawing.y; row < drawing.y + drawing.h; ++row) {
        int run = 0;
        for (int col = drawing.x; col < drawing.x + drawing.w; ++col) {
            run = Blue(shown.pixel(col, row)) ? run + 1 : 0;
            if (run > bestRun) {
                bestRun = run;
                x = col - run / 2;
                y = row;
            }
        }
    }
    ASSERT_GT(bestRun, 40) << "the frame is not on the screen";
    desktop_->Click(x, y);
    desktop_->Settle(1000);

    std::set<xcb_window_t> ids = WindowIds();
    const WindowInfo menu = OpenMenu(kWindowMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Window menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kEditObjectRow);
    ASSERT_TRUE(rows[kEditObjectRow].enabled) << "Window > Edit Object is greyed";
    desktop_->Click(rows[kEditObjectRow].rect.x + 40, rows[kEditObjectRow].rect.CentreY());
    WindowInfo editObject;
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Edit Object", false, &editObject); }, 10000))
        << "the row opened no window";
    desktop_->Settle(1500);
    ASSERT_TRUE(desktop_->FindWindow("Edit Object", false, &editObject));
    KeepPicture(desktop_->Capture(editObject.rect), "gdt-edit-object.png");
    desktop_->Click(editObject.rect.x + kEditFrameX, editObject.rect.y + kEditFrameY);
    WindowInfo dialog;
    const bool opened =
        WaitUntil([&] { return desktop_->FindWindow("Feature Control", false, &dialog); }, 8000);
    KeepPicture(Still(), "gdt-edit-frame.png");
    ASSERT_TRUE(opened) << "Edit Frame opened no Feature Control dialog";
    desktop_->Settle(1000);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    desktop_->Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Feature Control", false, nullptr); }, 8000))
        << "Escape did not close the dialog";
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
