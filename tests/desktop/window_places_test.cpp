// Where the program's windows open on the desktop, read from the window manager's frames
// (the title bar and borders it draws around each window): a dialog opens centred on the
// main window, clear of its title and menu bars (Model To Sheet opened at the screen's
// top-left corner, over them); the modeless windows (Edit Object, Design Explorer, Render
// Library, Bill of Materials) and the Sheet Tools and Sketch palettes open clear of the
// main window's title and menu bars and of the drawing window's title bar, the palettes
// docked beside the drawing under the Tools palette rather than over the drawing's corner;
// a palette and a modeless window the user moved open again where they were left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/drawing_sheet_desktop.h"
#include "tests/desktop/sketch_desktop.h"

namespace torvex::desktop {
namespace {

// Rows of the Window menu.
constexpr size_t kRenderLibraryRow = 12;
constexpr size_t kExplorerRow = 13;
constexpr size_t kBomRow = 19;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Text(const Rect& r) {
    return "[" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h) + "]";
}

class WindowPlaces : public DrawingSheetTest {
  protected:
    // The block opened and picked; the main window's frame, and the band of its title and
    // menu bars (from the frame's top to the menu titles' bottom).
    void OpenPickedBlock() {
        ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene("block", "block.tx"));
        frame_ = Frame();
        framed_ = desktop_->FramedRect(frame_);
        drawing_ = Rect{frame_.rect.x + 40, frame_.rect.y + 70, frame_.rect.w - 80, frame_.rect.h - 110};
        int menuBottom = frame_.rect.y;
        for (const Rect& t : Titles())
            menuBottom = std::max(menuBottom, t.y + t.h);
        bars_ = Rect{framed_.x, framed_.y, framed_.w, menuBottom - framed_.y};
        ASSERT_GT(bars_.h, frame_.rect.y - framed_.y) << "no menu bar under the main window's title bar";
        const QImage screen = Still();
        const Rect bar = DrawingTitleBar(screen, frame_.rect);
        ASSERT_GE(bar.y, 0) << "no drawing window's title bar";
        drawingBar_ = Rect{frame_.rect.x, bar.y, frame_.rect.w, bar.h};
        // The drawing window's left side: where its title bar's blue ends, going left past
        // the window's icon.
        const int row = bar.y + bar.h / 2;
        drawingLeft_ = bar.x;
        for (int x = bar.x, gap = 0; x > frame_.rect.x && gap <= 24; --x) {
            const QRgb p = screen.pixel(x - 1, row);
            gap = qBlue(p) > qRed(p) + 40 ? 0 : gap + 1;
            if (gap == 0)
                drawingLeft_ = x - 1;
        }
        ASSERT_TRUE(ClickFirstPixelWhere(screen, drawing_, Red)) << "the block is not on the screen";
    }
    // Layout > Drawing Sheet...: the Model To Sheet dialog, once it shows.
    void OpenModelToSheet(WindowInfo* dialog) {
        const std::set<xcb_window_t> ids = WindowIds();
        const WindowInfo menu = OpenMenu(kLayoutMenu);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Layout menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), kDrawingSheetRow);
        desktop_->Click(rows[kDrawingSheetRow].rect.x + 40, rows[kDrawingSheetRow].rect.CentreY());
        ASSERT_TRUE(WaitForDialog(ids, dialog)) << "Drawing Sheet... opened no dialog";
        ASSERT_EQ(dialog->name, "Model To Sheet");
        desktop_->Settle(800);
        ASSERT_TRUE(desktop_->FindWindow("Model To Sheet", false, dialog));
    }
    // A window the Window menu's row shows, found by its name, and its frame.
    bool ShowFromWindowMenu(size_t row, const std::string& name, WindowInfo* window) {
        if (!ChooseMenuRow(kWindowMenu, row))
            return false;
        return WaitUntil([&] { return desktop_->FindWindow(name, false, window); }, 10000);
    }
    // Clear of the main window's title and menu bars and of the drawing window's title
    // bar, and on the screen.
    void ExpectClearOfTheBars(const std::string& name, const WindowInfo& window) {
        const Rect framed = desktop_->FramedRect(window);
        EXPECT_FALSE(Overlap(framed, bars_))
            << "\"" << name << "\" " << Text(framed) << " opens over the main window's title or menu bar "
            << Text(bars_);
        EXPECT_FALSE(Overlap(framed, drawingBar_))
            << "\"" << name << "\" " << Text(framed) << " opens over the drawing window's title bar "
            << Text(drawingBar_);
        EXPECT_TRUE(framed.x >= 0 && framed.y >= 0 && framed.x + framed.w <= desktop_->Width() &&
                    framed.y + framed.h <= desktop_->Height())
            << "\"" << name << "\" " << Text(framed) << " does not lie on the screen";
    }

    Rect framed_;          // the main window with its frame
    Rect bars_;            // its title and menu bars
    Rect drawingBar_;      // the drawing window's title bar
    int drawingLeft_ = 0;  // the drawing window's left side
};

// Layout > Drawing Sheet... on a picked block: the Model To Sheet dialog opens centred on
// the main window, over none of its title and menu bars.
TEST_F(WindowPlaces, TheModelToSheetDialogOpensCentredOnTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(OpenPickedBlock());
    WindowInfo dialog;
    ASSERT_NO_FATAL_FAILURE(OpenModelToSheet(&dialog));
    const Rect framed = desktop_->FramedRect(dialog);
    KeepPicture(desktop_->Capture(), "places-model-to-sheet.png");
    EXPECT_NEAR(framed.CentreX(), framed_.CentreX(), 24)
        << "the dialog " << Text(framed) << " is not centred on the main window " << Text(framed_);
    EXPECT_NEAR(framed.CentreY(), framed_.CentreY(), 24)
        << "the dialog " << Text(framed) << " is not centred on the main window " << Text(framed_);
    EXPECT_FALSE(Overlap(framed, bars_))
        << "the dialog " << Text(framed) << " covers the main window's title or menu bar " << Text(bars_);
    desktop_->Key("Escape");
    EXPECT_TRUE(DialogCloses(dialog)) << "Escape did not close the dialog";
}

// On the sheet made from the block, each modeless window and palette of the Window menu
// opens clear of the main window's title and menu bars and of the drawing window's title
// bar.
TEST_F(WindowPlaces, ModelessWindowsAndPalettesOpenClearOfTheTitleBars) {
    ASSERT_NO_FATAL_FAILURE(OpenPickedBlock());
    WindowInfo dialog;
    ASSERT_NO_FATAL_FAILURE(OpenModelToSheet(&dialog));
    desktop_->Key("Return");
    ASSERT_TRUE(DialogCloses(dialog, 8000)) << "OK did not close the dialog";
    desktop_->Settle(3000);
    const struct {
        size_t row;
        const char* name;
    } windows[] = {
        {kSheetToolsRow, "Sheet Tools"},       {kSketchPaletteRow, "Sketch"},
        {kEditObjectRow, "Edit Object"},       {kExplorerRow, "Design Explorer"},
        {kRenderLibraryRow, "Render Library"}, {kBomRow, "Bill of Materials"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        WindowInfo shown;
        ASSERT_TRUE(ShowFromWindowMenu(w.row, w.name, &shown)) << "the Window menu did not show it";
        desktop_->Settle(1000);
        ASSERT_TRUE(desktop_->FindWindow(w.name, false, &shown));
        ExpectClearOfTheBars(w.name, shown);
        // A palette narrow enough opens docked beside the drawing, as the Tools palette
        // is, not over it.
        if (IsPalette(shown) && shown.rect.w < drawingLeft_ - frame_.rect.x) {
            const Rect framed = desktop_->FramedRect(shown);
            EXPECT_LE(framed.x + framed.w, drawingLeft_ + 1)
                << "\"" << w.name << "\" " << Text(framed)
                << " opens over the drawing, whose left side is at " << drawingLeft_;
        }
    }
    KeepPicture(desktop_->Capture(), "places-modeless.png");
}

// The Sheet Tools palette dragged by its caption and the Edit Object window by its title
// bar, each closed and opened again: each comes back where the user left it.
TEST_F(WindowPlaces, APaletteAndAWindowTheUserMovedOpenAgainWhereLeft) {
    ASSERT_NO_FATAL_FAILURE(OpenPickedBlock());
    // The palette's caption is the strip along its top, above its buttons.
    WindowInfo palette;
    ASSERT_TRUE(ShowFromWindowMenu(kSheetToolsRow, "Sheet Tools", &palette));
    desktop_->Settle(1000);
    ASSERT_TRUE(desktop_->FindWindow("Sheet Tools", false, &palette));
    const int dx = 400, dy = 250;
    desktop_->Drag(palette.rect.x + palette.rect.w * 2 / 3, palette.rect.y + 5,
                   palette.rect.x + palette.rect.w * 2 / 3 + dx, palette.rect.y + 5 + dy);
    desktop_->Settle(1000);
    WindowInfo moved;
    ASSERT_TRUE(desktop_->FindWindow("Sheet Tools", false, &moved));
    ASSERT_GT(std::abs(moved.rect.x - palette.rect.x) + std::abs(moved.rect.y - palette.rect.y), 100)
        << "the drag did not move the palette from " << Text(palette.rect);
    ASSERT_TRUE(ChooseMenuRow(kWindowMenu, kSheetToolsRow));
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Sheet Tools", false, nullptr); }, 5000))
        << "the Window menu's row did not hide the palette";
    WindowInfo again;
    ASSERT_TRUE(ShowFromWindowMenu(kSheetToolsRow, "Sheet Tools", &again));
    desktop_->Settle(1000);
    ASSERT_TRUE(desktop_->FindWindow("Sheet Tools", false, &again));
    EXPECT_NEAR(again.rect.x, moved.rect.x, 2)
        << "left at " << Text(moved.rect) << ", back at " << Text(again.rect);
    EXPECT_NEAR(again.rect.y, moved.rect.y, 2)
        << "left at " << Text(moved.rect) << ", back at " << Text(again.rect);

    WindowInfo editor;
    ASSERT_NO_FATAL_FAILURE(OpenEditObject(&editor));
    const Rect framed = desktop_->FramedRect(editor);
    ASSERT_GT(editor.rect.y - framed.y, 8) << "the window has no title bar of the window manager's";
    const int titleY = (framed.y + editor.rect.y) / 2;
    desktop_->Drag(editor.rect.CentreX(), titleY, editor.rect.CentreX() - dx, titleY + dy / 2);
    desktop_->Settle(1000);
    WindowInfo left;
    ASSERT_TRUE(desktop_->FindWindow("Edit Object", false, &left));
    ASSERT_GT(std::abs(left.rect.x - editor.rect.x), 100) << "the drag did not move Edit Object";
    ASSERT_NO_FATAL_FAILURE(ClickCloseBox(left));
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Edit Object", false, nullptr); }, 5000))
        << "its close box did not close Edit Object";
    WindowInfo back;
    ASSERT_NO_FATAL_FAILURE(OpenEditObject(&back));
    EXPECT_NEAR(back.rect.x, left.rect.x, 2)
        << "left at " << Text(left.rect) << ", back at " << Text(back.rect);
    EXPECT_NEAR(back.rect.y, left.rect.y, 2)
        << "left at " << Text(left.rect) << ", back at " << Text(back.rect);
}

}  // namespace
}  // namespace torvex::desktop
