// The photorender view modes on the desktop, as a user meets them: a block
// drawn from the Solids palette, then View > Render Now with a ray-traced
// render-now mode in the user's render settings renders the window: the
// block's face is no longer the shaded face, and where nothing is the window
// keeps its own colour. With Control held, Render Now lets the user drag
// the part of the window to render: inside it the block renders, outside it
// the picture keeps its backdrop. A window whose display mode is a
// photorender mode renders the block on every redraw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kViewMenu = 3;
constexpr size_t kRenderNowRow = 27;

class RenderViewMode : public DesktopTest {
  protected:
    // The mean colour of a small square about the point.
    static QRgb Mean(const QImage& screen, int x, int y) {
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QRgb p = screen.pixel(x + dx, y + dy);
                r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
            }
        return qRgb(r / n, g / n, b / n);
    }
};

TEST_F(RenderViewMode, RenderNowRendersTheBlockAndKeepsTheWindowColourAround) {
    UserRenderSettings({{"NowMode=Gouraud", "NowMode=Auto Full, Sh Off"}});
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    ASSERT_NO_FATAL_FAILURE(DrawBlock(cx, cy));
    // Well inside the block's top face, as the top view shows it, and a spot
    // of the drawing far from it.
    const int faceX = cx + 80, faceY = cy - 50;
    const int awayX = frame.rect.CentreX() + 250, awayY = frame.rect.CentreY() + 200;

    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const QImage shaded = Still();
    KeepPicture(shaded, "render-view-mode-shaded.png");
    const Rect face{faceX - 20, faceY - 10, 40, 20};
    ASSERT_LT(PaperShare(shaded, face), 0.3) << "the block's face is not shaded";

    ASSERT_TRUE(ChooseMenuRow(kViewMenu, kRenderNowRow)) << "View > Render Now is missing or greyed";
    desktop_->Settle(2000);
    const QImage rendered = Still();
    KeepPicture(rendered, "render-view-mode-rendered.png");
    // A block without a colour of its own renders in a light grey near the
    // shaded one: the render shows in that the face's pixels are no longer
    // the shaded picture's.
    EXPECT_GT(DifferingPixels(shaded, rendered, face), face.w * face.h / 2)
        << "the block's face looks as it did shaded";
    EXPECT_LT(PaperShare(rendered, face), 0.3) << "the rendered block shows no face";
    const QRgb around = Mean(rendered, awayX, awayY);
    EXPECT_GT(qRed(around) + qGreen(around) + qBlue(around), 3 * 230) << "the background is not the window's";
}

TEST_F(RenderViewMode, RenderNowWithControlRendersOnlyTheDraggedRectangle) {
    UserRenderSettings({{"NowMode=Gouraud", "NowMode=Auto Full, Sh Off"}});
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    ASSERT_NO_FATAL_FAILURE(DrawBlock(cx, cy));
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const QImage shaded = Still();
    // Two spots of the block's top face: the left one inside the crop, the
    // right one outside it.
    const int insideX = cx + 40, outsideX = cx + 125, faceY = cy - 50;
    ASSERT_LT(PaperShare(shaded, Rect{outsideX - 10, faceY - 10, 20, 20}), 0.3) << "the block is not shaded";

    // View > Render Now clicked with Control held: the render asks for the
    // rectangle to render first.
    const WindowInfo menu = OpenMenu(kViewMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the View menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kRenderNowRow);
    ASSERT_TRUE(rows[kRenderNowRow].enabled) << "View > Render Now is greyed";
    desktop_->KeyDown("ctrl");
    desktop_->Click(rows[kRenderNowRow].rect.x + 40, rows[kRenderNowRow].rect.CentreY());
    desktop_->Settle(1500);
    desktop_->KeyUp("ctrl");
    // The rectangle from above-left of the block to the middle of its face.
    desktop_->Drag(cx - 40, cy - 140, cx + 80, cy + 20);
    desktop_->Settle(3000);
    const QImage cropped = Still();
    KeepPicture(cropped, "render-view-mode-cropped.png");
    EXPECT_GT(DifferingPixels(shaded, cropped, Rect{insideX - 10, faceY - 10, 20, 20}), 200)
        << "inside the rectangle the block's face is not rendered";
    EXPECT_LT(PaperShare(cropped, Rect{insideX - 10, faceY - 10, 20, 20}), 0.3)
        << "inside the rectangle the rendered block shows no face";
    const QRgb outside = Mean(cropped, outsideX, faceY);
    EXPECT_GT(qRed(outside) + qGreen(outside) + qBlue(outside), 3 * 230)
        << "outside the rectangle the picture is not its backdrop";
    const QRgb around = Mean(cropped, frame.rect.CentreX() + 250, frame.rect.CentreY() + 200);
    EXPECT_GT(qRed(around) + qGreen(around) + qBlue(around), 3 * 230) << "the background is not the window's";
}

TEST_F(RenderViewMode, AWindowInAPhotorenderModeRendersTheBlockItDraws) {
    UserRenderSettings({{"StaticMode=Wireframe", "StaticMode=Auto Full, Sh Off"}});
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    ASSERT_NO_FATAL_FAILURE(DrawBlock(cx, cy));
    desktop_->Settle(2000);
    const QImage rendered = Still();
    KeepPicture(rendered, "render-view-mode-static.png");
    const Rect face{cx + 60, cy - 60, 40, 20};
    EXPECT_LT(PaperShare(rendered, face), 0.3) << "the block is not rendered filled";
    const QRgb around = Mean(rendered, frame.rect.CentreX() + 250, frame.rect.CentreY() + 200);
    EXPECT_GT(qRed(around) + qGreen(around) + qBlue(around), 3 * 230) << "the background is not the window's";
}

}  // namespace
}  // namespace torvex::desktop
