// The Render menu's mode rows on the desktop, as a user meets them: a block
// drawn from the Solids palette's Primitives flyout, then Render > Smooth
// Shaded, Render > Wireframe and Render > Hidden Line each render the block
// into the window (its face filled in the render, not the paper through
// it) and keeps that mode through later redraws; the photorealistic row is
// there too. The drawing shaded from the View Tools palette, saved, closed
// and opened again shows the block shaded at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The menu bar's Render menu and its rows, separators left out.
constexpr size_t kRenderMenu = 10;
constexpr size_t kWireframeRow = 0;
constexpr size_t kHiddenLineRow = 1;
constexpr size_t kSmoothShadedRow = 3;
constexpr size_t kPhotorealisticRow = 5;
constexpr size_t kSunRow = 10;
// The Pen menu, its Color row and that sub-menu's row that colours pure red
// (the third: the rows' colours run black, white, red, ...).
constexpr size_t kPenMenu = 5;
constexpr size_t kPenColorRow = 1;
constexpr size_t kRedRow = 2;

// The mean colour of a rectangle of the screen.
QRgb MeanColour(const QImage& screen, const Rect& r) {
    long red = 0, green = 0, blue = 0, n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const QRgb p = screen.pixel(x, y);
            red += qRed(p), green += qGreen(p), blue += qBlue(p), ++n;
        }
    return n == 0 ? qRgb(0, 0, 0) : qRgb(red / n, green / n, blue / n);
}

std::string Describe(QRgb c) {
    return "(" + std::to_string(qRed(c)) + ", " + std::to_string(qGreen(c)) + ", " +
           std::to_string(qBlue(c)) + ")";
}

class RenderMenu : public DesktopTest {
  protected:
    // Chooses a row of the Render menu; false when the menu or the row is missing.
    bool ChooseRow(size_t row) {
        const WindowInfo menu = OpenMenu(kRenderMenu);
        if (menu.id == XCB_WINDOW_NONE)
            return false;
        const std::vector<MenuRow> rows = RowsOf(menu);
        if (row >= rows.size())
            return false;
        EXPECT_TRUE(rows[row].enabled) << "Render row " << row << " is greyed";
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        return true;
    }
    // The View Tools palette's Wireframe button (after the four view tools).
    void ShowWireframe() {
        constexpr size_t kWireframeButton = 4;
        WindowInfo viewTools;
        ASSERT_TRUE(ShowPaletteNamed("View Tools", &viewTools)) << "the View Tools palette cannot be shown";
        const std::vector<Rect> buttons = ButtonsOfPalette("View Tools", &viewTools, kWireframeButton + 1);
        ASSERT_GT(buttons.size(), kWireframeButton);
        desktop_->Click(viewTools.rect.x + buttons[kWireframeButton].CentreX(),
                        viewTools.rect.y + buttons[kWireframeButton].CentreY());
        desktop_->Settle(1500);
    }
};

TEST_F(RenderMenu, ItsModeRowsRenderTheBlockAndTheDocumentKeepsThePalettesMode) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    ASSERT_NO_FATAL_FAILURE(DrawBlock(cx, cy));
    // Well inside the block's top face, as the top view shows it.
    const Rect face{cx + 30, cy - 75, 100, 50};
    const QImage wireframe = Still();
    ASSERT_GT(PaperShare(wireframe, face), 0.7) << "the wireframe block should show the paper through it";

    // Each row renders the view: the picture covers the block's face. The
    // row's mode stays the window's: a redraw renders it again.
    for (const auto& [what, row] : {std::pair<const char*, size_t>{"Smooth Shaded", kSmoothShadedRow},
                                    std::pair<const char*, size_t>{"Wireframe", kWireframeRow},
                                    std::pair<const char*, size_t>{"Hidden Line", kHiddenLineRow}}) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(ChooseRow(row)) << "the Render menu has no such row";
        desktop_->Settle(3000);
        const QImage shown = Still();
        KeepPicture(shown, std::string("render-") + what + ".png");
        EXPECT_LT(PaperShare(shown, face), 0.3) << "the block's face is not rendered";
        desktop_->Key("ctrl+r");
        desktop_->Settle(2000);
        EXPECT_LT(PaperShare(Still(), face), 0.3) << "the redraw should keep the rendered mode";
    }
    {
        const WindowInfo menu = OpenMenu(kRenderMenu);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE);
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), kPhotorealisticRow);
        EXPECT_TRUE(rows[kPhotorealisticRow].enabled) << "Photorealistic renders with the photorender engine";
        CloseMenus();
    }

    // Shaded from the View Tools palette, File > Save As, the drawing closed and opened again.
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    ASSERT_LT(PaperShare(Still(), face), 0.3) << "the View Tools palette's Shaded button shades the block";
    const std::string path = Scratch() + "/shaded.tx";
    const std::set<xcb_window_t> ids = WindowIds();
    const WindowInfo fileMenu = OpenMenu(0);
    ASSERT_NE(fileMenu.id, XCB_WINDOW_NONE) << "the File menu did not open";
    const std::vector<MenuRow> fileRows = RowsOf(fileMenu);
    ASSERT_GE(fileRows.size(), 5u);
    desktop_->Click(fileRows[4].rect.x + 40, fileRows[4].rect.CentreY());
    WindowInfo box;
    ASSERT_TRUE(WaitForDialog(ids, &box)) << "File > Save As showed no box";
    desktop_->Settle(2000);
    desktop_->Type(path);
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(path); }, 10000)) << "nothing was saved";
    desktop_->Settle(2000);
    // Wireframe before the drawing closes: the mode the reopened drawing shows is its own.
    ASSERT_NO_FATAL_FAILURE(ShowWireframe());
    ASSERT_GT(PaperShare(Still(), face), 0.7) << "the View Tools palette's Wireframe button";
    desktop_->Key("ctrl+F4");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    desktop_->Settle(2000);
    desktop_->Key("ctrl+o");
    ASSERT_TRUE(WaitForDialog(ids, &box)) << "Ctrl+O showed no box";
    desktop_->Settle(2000);
    desktop_->Type(path);
    desktop_->Key("Return");
    desktop_->Settle(3000);
    const QImage reopened = Still();
    KeepPicture(reopened, "render-reopened.png");
    EXPECT_LT(PaperShare(reopened, face), 0.3) << "the drawing saved shaded opened in another mode";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// A block without a colour of its own, shaded by Render > Smooth Shaded: its
// face shows a light neutral grey, neither the black of its pen nor the paper
// of a wireframe, and the window stays in that mode through a wheel zoom in
// and out, a right click and Render > Sun, until the user picks another
// display mode.
TEST_F(RenderMenu, SmoothShadedShadesGreyAndStaysThroughZoomRightClickAndSun) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    ASSERT_NO_FATAL_FAILURE(DrawBlock(cx, cy));
    const Rect face{cx + 60, cy - 60, 40, 20};
    const int faceX = face.CentreX(), faceY = face.CentreY();
    auto expectShadedGrey = [&](const std::string& after) {
        const QImage shown = Still();
        KeepPicture(shown, "smooth-shaded-after-" + after + ".png");
        const QRgb mean = MeanColour(shown, face);
        EXPECT_LT(PaperShare(shown, face), 0.3) << "after " << after << " the block's face shows the paper";
        const int lo = std::min({qRed(mean), qGreen(mean), qBlue(mean)});
        const int hi = std::max({qRed(mean), qGreen(mean), qBlue(mean)});
        EXPECT_GE(lo, 110) << "after " << after << " the face is dark: " << Describe(mean);
        EXPECT_LE(hi - lo, 24) << "after " << after << " the face is no neutral grey: " << Describe(mean);
        EXPECT_LT(lo, 235) << "after " << after << " the face is white: " << Describe(mean);
    };

    ASSERT_TRUE(ChooseRow(kSmoothShadedRow)) << "the Render menu has no Smooth Shaded row";
    desktop_->Settle(3000);
    expectShadedGrey("smooth-shaded");
    ASSERT_TRUE(ChooseRow(kPhotorealisticRow)) << "the Render menu has no Photorealistic row";
    desktop_->Settle(3000);
    expectShadedGrey("photorealistic");
    ASSERT_TRUE(ChooseRow(kSmoothShadedRow));
    desktop_->Settle(3000);

    // The wheel zooms about the pointer, which rests on the face: in, then out again.
    desktop_->Move(faceX, faceY);
    desktop_->Click(faceX, faceY, 4);
    desktop_->Settle(3000);
    expectShadedGrey("wheel-in");
    desktop_->Move(faceX, faceY);
    desktop_->Click(faceX, faceY, 5);
    desktop_->Settle(3000);
    expectShadedGrey("wheel-out");

    // A right click on empty paper opens its menu; Escape closes it.
    const WindowInfo menu = RightClickMenu(frame.rect.CentreX() + 300, frame.rect.CentreY() + 200);
    EXPECT_NE(menu.id, XCB_WINDOW_NONE) << "a right click opened no menu";
    CloseMenus();
    desktop_->Settle(3000);
    expectShadedGrey("right-click");

    ASSERT_TRUE(ChooseRow(kSunRow)) << "the Render menu has no Sun row";
    desktop_->Settle(3000);
    expectShadedGrey("sun");

    // Ctrl+A selects the block (the Select tool current) and Pen > Color
    // colours it red: it shades red, and a redraw with Control held renders
    // the whole window again without asking for a rectangle.
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_FALSE(cells.empty()) << "the Tools palette shows no buttons";
    ClickSelectButton(tools, cells);
    desktop_->Move(faceX, faceY);
    desktop_->Key("ctrl+a");
    desktop_->Settle(1500);
    ASSERT_TRUE(DesktopTest::ChooseRow(kPenMenu, {kPenColorRow}, kRedRow)) << "Pen > Color has no red row";
    desktop_->Settle(3000);
    desktop_->Key("Escape");
    desktop_->Settle(3000);
    const QImage red = Still();
    KeepPicture(red, "smooth-shaded-after-colour.png");
    EXPECT_LT(PaperShare(red, face), 0.3) << "after the colour change the block's face shows the paper";
    const QRgb mean = MeanColour(red, face);
    EXPECT_GT(qRed(mean), qGreen(mean) + 40) << "the face does not shade red: " << Describe(mean);
    desktop_->Key("ctrl+r");
    desktop_->Settle(3000);
    const QImage redrawn = Still();
    KeepPicture(redrawn, "smooth-shaded-after-ctrl-r.png");
    EXPECT_LT(PaperShare(redrawn, face), 0.3) << "after Ctrl+R the block's face shows the paper";
    EXPECT_GT(qRed(MeanColour(redrawn, face)), qGreen(MeanColour(redrawn, face)) + 40)
        << "after Ctrl+R the face does not shade red: " << Describe(MeanColour(redrawn, face));
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
