// Where a new linear dimension goes, as a user places it: a line drawn with
// the Tools palette, the "Dimen:" palette's Smart Dimension clicked on it and
// the pointer taken below it, a click there; then the Horizontal tool's two
// clicks and a third above them. Each dimension line runs through the click
// that placed it, its extension lines come from the measured points and its
// text stands at the click (the screen probed); the saved document read
// back holds each text point at the clicked distance from its points. A
// radius clicked at the drawing's edge shows its text inside the window; a
// dimension on the edge of a shaded blue block reads against its face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/dimen_desktop.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kLineButton = 1;
constexpr size_t kCircleButton = 3;
constexpr size_t kRadialIn = 5;
// The ink of a radius's leader and text together (about 280 pixels); its
// leader alone, the text beyond the edge, leaves about 100.
constexpr int kRadiusInk = 180;
constexpr size_t kSmart = 0;
constexpr size_t kHorizontal = 1;
constexpr int kSavedDimension = 33;
// An entity's menu: its Color row, and Blue among the colours it opens.
constexpr size_t kColorRow = 4;
constexpr size_t kBlueRow = 6;

class PlacedDimensions : public DimenDesktopTest {
  protected:
    // The clicks snap to the grid, which moves a point by half a grid step.
    static constexpr int kSnap = 12;
    // The row (or column) between from and to with the most pixels changed
    // over the span [a, b] across it.
    static int Busiest(const QImage& before, const QImage& after, bool row, int from, int to, int a, int b) {
        int best = from, most = -1;
        for (int i = from; i <= to; ++i) {
            const int n = row ? Changed(before, after, a, i, b, i) : Changed(before, after, i, a, i, b);
            if (n > most) {
                most = n;
                best = i;
            }
        }
        return best;
    }
    // The ink a new dimension put on the screen, measured against the
    // picture before it: a dimension line along the row of the placing
    // click (py) from x0 to x1, the text's stretch around px aside;
    // extension lines down (or up) the columns x0 and x1 from the measured
    // points' row; the text at the click; nothing on the other side of the
    // measured points.
    void ExpectPlacedAt(const QImage& before, const QImage& after, int x0, int x1, int from, int px, int py,
                        const char* what) {
        SCOPED_TRACE(what);
        const int line = Busiest(before, after, true, py - kSnap, py + kSnap, x0 + 20, x1 - 20);
        const int left = Busiest(before, after, false, x0 - kSnap, x0 + kSnap, std::min(from, line) + 6,
                                 std::max(from, line) - 6);
        const int right = Busiest(before, after, false, x1 - kSnap, x1 + kSnap, std::min(from, line) + 6,
                                  std::max(from, line) - 6);
        const int textLeft = px - 70, textRight = px + 70;
        const int leftWidth = textLeft - (left + 16), rightWidth = (right - 16) - textRight;
        ASSERT_GT(leftWidth, 20);
        ASSERT_GT(rightWidth, 20);
        EXPECT_GT(Changed(before, after, left + 16, line - 1, textLeft, line + 1), leftWidth * 8 / 10)
            << "no dimension line left of the text on the placing row " << line;
        EXPECT_GT(Changed(before, after, textRight, line - 1, right - 16, line + 1), rightWidth * 8 / 10)
            << "no dimension line right of the text on the placing row " << line;
        const int top = std::min(from, line), bottom = std::max(from, line);
        const int reach = bottom - top - 2 * kSnap;
        ASSERT_GT(reach, 20);
        EXPECT_GT(Changed(before, after, left - 1, top + kSnap, left + 1, bottom - kSnap), reach * 8 / 10)
            << "no extension line from the first measured point";
        EXPECT_GT(Changed(before, after, right - 1, top + kSnap, right + 1, bottom - kSnap), reach * 8 / 10)
            << "no extension line from the second measured point";
        EXPECT_GT(Changed(before, after, px - 40, line - 26, px + 40, line + 26), 60)
            << "no text at the placing click";
        // Nothing on the far side of the measured points.
        const int away = from + (from - py);
        EXPECT_LT(Changed(before, after, left + 16, std::min(from, away) + kSnap, right - 16,
                          std::max(from, away) - kSnap),
                  20)
            << "the dimension shows on the other side of its points";
    }
};

TEST_F(PlacedDimensions, ALinearDimensionIsDrawnThroughThePointWhereItWasPlaced) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo palette;
    ASSERT_TRUE(TearOffDimenPalette(&palette)) << "the Dimension button opened no \"Dimen:\" palette";
    QImage face;
    const std::vector<Rect> cells = ButtonsOf(&palette, &face);
    ASSERT_EQ(cells.size(), kDimenItems);

    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 120;
    const int cy = frame.rect.CentreY() + 40;

    // A line drawn with the Tools palette.
    ClickToolsButton(kLineButton);
    const int lx0 = cx - 200, lx1 = cx + 160, ly = cy - 40;
    ClickAt(lx0, ly);
    ClickAt(lx1, ly, 800);
    desktop_->Key("Escape");
    desktop_->Settle(800);
    const QImage drawing = Away();

    // Smart Dimension: a click on the line away from its key points, the
    // pointer taken 90 pixels below it and a click there.
    ASSERT_TRUE(desktop_->FindWindow("Dimension", false, &palette));
    ClickTool(palette, cells[kSmart]);
    ClickAt(lx0 + (lx1 - lx0) / 3 + 7, ly, 1000);
    const int px = lx0 + (lx1 - lx0) / 2 + 20, py = ly + 90;
    desktop_->Move(px - 30, py - 30);
    desktop_->Settle(400);
    desktop_->Move(px, py);
    desktop_->Settle(600);
    ClickAt(px, py, 1200);
    const QImage smart = Away();
    KeepPicture(smart, "placement-smart.png");
    ExpectPlacedAt(drawing, smart, lx0, lx1, ly, px, py, "smart dimension below the line");

    // The Horizontal tool: two clicks on free points, the third 70 pixels above.
    ClickTool(palette, cells[kHorizontal]);
    const int hx0 = cx - 160, hx1 = cx + 140, hy = cy + 230, hpx = cx - 20, hpy = hy - 70;
    ClickAt(hx0, hy);
    ClickAt(hx1, hy, 1000);
    desktop_->Move(hpx + 20, hpy + 20);
    desktop_->Settle(400);
    desktop_->Move(hpx, hpy);
    desktop_->Settle(600);
    ClickAt(hpx, hpy, 1200);
    desktop_->Key("Escape");
    desktop_->Settle(600);
    const QImage horizontal = Away();
    KeepPicture(horizontal, "placement-horizontal.png");
    ExpectPlacedAt(smart, horizontal, hx0, hx1, hy, hpx, hpy, "horizontal dimension above its points");

    // Read back: each text point stands off its measured points as far, in
    // the measured length, as the click stood off them on the screen.
    const std::string path = Scratch() + "/placed.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
    std::string error;
    std::vector<SavedEntity> saved;
    ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
    std::vector<SavedEntity> dims;
    for (const SavedEntity& e : saved)
        if (e.type == kSavedDimension)
            dims.push_back(e);
    ASSERT_EQ(dims.size(), 2u) << Describe(saved);
    struct Expected {
        double offset;  // screen pixels, up positive, over the measured pixels
        double along;
    };
    const Expected expected[2] = {
        {-static_cast<double>(py - ly) / (lx1 - lx0), static_cast<double>(px - lx0) / (lx1 - lx0)},
        {static_cast<double>(hy - hpy) / (hx1 - hx0), static_cast<double>(hpx - hx0) / (hx1 - hx0)}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dims[i].subType, 'M');
        ASSERT_GE(dims[i].points.size(), 3u);
        const SavedPoint& p0 = dims[i].points[0];
        const SavedPoint& p1 = dims[i].points[1];
        const SavedPoint& p2 = dims[i].points[2];
        const double length = std::fabs(p1.x - p0.x);
        ASSERT_GT(length, 1e-6);
        EXPECT_NEAR((p2.y - p0.y) / length, expected[i].offset, 0.1) << "the text point is not at the click";
        EXPECT_NEAR((p2.x - std::min(p0.x, p1.x)) / length, expected[i].along, 0.1);
    }
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// A circle drawn with the Tools palette next to the drawing's right edge and
// the "Dimen:" palette's Radial in clicked on its rim by that edge: the
// radius's text shows inside the window (the screen probed for its ink
// beside the circle), not beyond the edge.
TEST_F(PlacedDimensions, ARadiusAtTheWindowsEdgeShowsItsTextInTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo palette;
    ASSERT_TRUE(TearOffDimenPalette(&palette)) << "the Dimension button opened no \"Dimen:\" palette";
    QImage face;
    const std::vector<Rect> cells = ButtonsOf(&palette, &face);
    ASSERT_EQ(cells.size(), kDimenItems);
    const WindowInfo frame = Frame();
    const QImage empty = Away();
    // The drawing's right edge on the row of the circle: from the frame's
    // right, past its border and scroll bar and the white beyond the
    // drawing, the drawing's last column.
    const int cy = frame.rect.CentreY() + 120;
    auto paper = [&](int x) { return qRed(empty.pixel(x, cy)) == 255 && qGreen(empty.pixel(x, cy)) == 255; };
    int edge = frame.rect.x + frame.rect.w - 1;
    while (edge > frame.rect.CentreX() && !paper(edge))
        --edge;
    const int lastPaper = edge;
    while (edge > frame.rect.CentreX() && paper(edge))
        --edge;
    // A stretch of white wider than a grid cell is the frame's, not the drawing's.
    if (lastPaper - edge < 40)
        edge = lastPaper;
    ASSERT_GT(edge, frame.rect.CentreX() + 200) << "no drawing right of the middle";
    const int r = 45, ccx = edge - 15 - r;
    ClickToolsButton(kCircleButton);
    ClickAt(ccx, cy);
    ClickAt(ccx + r, cy, 1000);
    desktop_->Key("Escape");
    desktop_->Settle(800);
    const QImage circle = Away();
    // Radial in, clicked on the rim next to the edge, off its key points.
    ASSERT_TRUE(desktop_->FindWindow("Dimension", false, &palette));
    ClickTool(palette, cells[kRadialIn]);
    ClickAt(ccx + static_cast<int>(r * 0.94), cy - static_cast<int>(r * 0.34), 1500);
    const QImage radius = Away();
    KeepPicture(radius, "radius-at-edge.png");
    // Its leader and text inside the drawing: a leader alone leaves little ink.
    const int ink = Changed(circle, radius, ccx - 2 * r, cy - 2 * r, edge, cy + 2 * r);
    EXPECT_GT(ink, kRadiusInk) << "the radius's text does not show inside the window";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// A 10 by 10 by 4 inch block opened with Ctrl+O and fitted, coloured blue
// from its menu's Color rows, the View Tools palette's Shaded button; Smart Dimension on its
// left edge, placed over its face: the dimension line is drawn light, so
// that it reads against the dark blue face (black would not).
TEST_F(PlacedDimensions, ADimensionOnASolidsEdgeInAShadedViewReadsAgainstTheFaces) {
    const std::string part = Scratch() + "/part.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", part))
        << "the suite's writer made no part";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(part));
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX(), cy = frame.rect.CentreY();

    // The block's menu: Color, then Blue (the seventh of its colours).
    const WindowInfo menu = RightClickMenu(cx, cy);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the block";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kColorRow);
    desktop_->Click(rows[kColorRow].rect.x + 30, rows[kColorRow].rect.CentreY());
    WindowInfo colours;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const WindowInfo& w : desktop_->Windows())
                if (IsMenu(w) && w.id != menu.id) {
                    colours = w;
                    return true;
                }
            return false;
        },
        5000))
        << "the Color row opened no colours";
    desktop_->Settle(800);
    const std::vector<MenuRow> colourRows = RowsOf(colours);
    ASSERT_GT(colourRows.size(), kBlueRow);
    desktop_->Click(colourRows[kBlueRow].rect.x + 30, colourRows[kBlueRow].rect.CentreY());
    desktop_->Settle(1500);
    // Shaded from the View Tools palette (the Render menu's rows photorender).
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    desktop_->Settle(1000);
    WindowInfo palette;
    ASSERT_TRUE(TearOffDimenPalette(&palette)) << "the Dimension button opened no \"Dimen:\" palette";
    QImage face;
    const std::vector<Rect> cells = ButtonsOf(&palette, &face);
    ASSERT_EQ(cells.size(), kDimenItems);
    const QImage shaded = Away();
    KeepPicture(shaded, "shaded-block.png");
    // The face as the screen shows it: the run of its colour across the middle row.
    const QRgb faceColour = shaded.pixel(cx, cy);
    ASSERT_GT(qBlue(faceColour), qRed(faceColour) + 60) << "the block is not shaded blue";
    int left = cx, right = cx;
    while (left > frame.rect.x && shaded.pixel(left - 1, cy) == faceColour)
        --left;
    while (right < frame.rect.x + frame.rect.w - 1 && shaded.pixel(right + 1, cy) == faceColour)
        ++right;
    ASSERT_GT(right - left, 200) << "no shaded face in the middle of the window";

    // Smart Dimension: a click on the face's left edge, placed over the face.
    ClickTool(palette, cells[kSmart]);
    ClickAt(left, cy + 37, 1200);
    const int px = left + (right - left) / 3;
    desktop_->Move(px - 20, cy + 17);
    desktop_->Settle(400);
    desktop_->Move(px, cy + 37);
    desktop_->Settle(600);
    ClickAt(px, cy + 37, 1500);
    desktop_->Key("Escape");
    desktop_->Settle(800);
    const QImage dimensioned = Away();
    KeepPicture(dimensioned, "shaded-dimension.png");
    // The dimension line: the column near the click with the most light
    // pixels over the face, light along most of the face's height.
    const int top = cy - (right - left) / 3, bottom = cy + (right - left) / 3;
    int most = 0;
    for (int x = px - kSnap; x <= px + kSnap; ++x) {
        int light = 0;
        for (int y = top; y <= bottom; ++y)
            light += qGray(dimensioned.pixel(x, y)) > 200 ? 1 : 0;
        most = std::max(most, light);
    }
    EXPECT_GT(most, (bottom - top) * 6 / 10) << "the dimension line does not read against the blue face";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
