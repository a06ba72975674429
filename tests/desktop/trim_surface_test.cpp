// A kernel surface trimmed as a user trims it: a document holding a flat B-spline
// sheet and a line lying across it (made by the suite's own writer with the
// program's writer) opened by File > Open and fitted by View > Fit All; a box
// dragged around the line selects it, the Tools palette's Trim button starts the trim tool and a
// click on the sheet's edge on one side of the line takes that piece away: shaded from
// the View Tools palette, the other piece shows alone; Edit > Undo brings the whole sheet back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kEditMenu = 1;
constexpr size_t kTrimButton = 10;  // the Tools palette's Trim button (its current tool: Simple Trim)

// The sheet's blue (0, 90, 255), lit or not: blue well above red and green.
bool SheetBlue(QRgb p) {
    return qBlue(p) > qRed(p) + 90 && qBlue(p) > qGreen(p) + 40;
}

// The line's red (255, 0, 0).
bool LineRed(QRgb p) {
    return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
}

struct Pixel {
    int x, y;
};

class TrimSurface : public DesktopTest {};

TEST_F(TrimSurface, ALineCutsASheetInTwoTheClickedPieceGoesAndUndoBringsItBack) {
    const std::string path = Scratch() + "/trim.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "trim", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    const QImage wire = Still();
    KeepPicture(wire, "trim-opened.png");

    // The line on the screen: its red pixels, from its top end to its bottom end.
    const WindowInfo frame = Frame();
    std::vector<Pixel> red;
    for (int y = frame.rect.y + 40; y < frame.rect.y + frame.rect.h - 40; ++y)
        for (int x = frame.rect.x; x < frame.rect.x + frame.rect.w; ++x)
            if (LineRed(wire.pixel(x, y)))
                red.push_back({x, y});
    ASSERT_GT(red.size(), 50u) << "the line is not drawn";
    const Pixel top = red.front(), bottom = red.back();
    const Pixel middle = red[red.size() / 2];
    // Which side of the line (on the screen) a pixel lies on, and how far from it.
    const double dx = bottom.x - top.x, dy = bottom.y - top.y, length = std::hypot(dx, dy);
    ASSERT_GT(length, 50.0);
    auto side = [&](int x, int y) { return ((x - top.x) * dy - (y - top.y) * dx) / length; };

    // The sheet's wire: its outline in blue, in the drawing right of the Tools palette.
    // The line runs from the sheet's lower edge to its upper one.
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GT(cells.size(), kTrimButton) << "the Tools palette shows no Trim button";
    const int y0 = top.y, y1 = bottom.y;
    int x0 = frame.rect.x + frame.rect.w, x1 = -1;
    for (int y = y0 + 10; y < y1 - 10; ++y)
        for (int x = tools.rect.x + tools.rect.w + 5; x < frame.rect.x + frame.rect.w; ++x)
            if (SheetBlue(wire.pixel(x, y))) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
    ASSERT_GT(x1 - x0, 100) << "the sheet's wire is not drawn";

    // A box dragged from the empty drawing above the sheet to below it, around the line,
    // selects the line (the sheet, wider than the box, is not inside it): the trim's
    // boundary.
    desktop_->Drag(std::min(top.x, bottom.x) - 30, top.y - 15, std::max(top.x, bottom.x) + 30, bottom.y + 15);
    desktop_->Settle(1500);
    const QImage picked = Still();
    KeepPicture(picked, "trim-line-picked.png");
    const Rect aroundLine{std::min(top.x, bottom.x) - 5, top.y, std::abs(bottom.x - top.x) + 10,
                          bottom.y - top.y};
    EXPECT_GT(DifferingPixels(wire, picked, aroundLine), 0) << "the box did not select the line";

    // The Tools palette's Trim button, then a click on the sheet's wire on one side of
    // the line: its left edge halfway up. The trim finds a surface by its wire, as it
    // finds a curve.
    desktop_->Click(tools.rect.x + cells[kTrimButton].CentreX(), tools.rect.y + cells[kTrimButton].CentreY());
    desktop_->Settle(1500);
    const Pixel pick{x0, middle.y};
    const bool pickSide = side(pick.x, pick.y) < 0;
    const std::set<xcb_window_t> beforeTrim = WindowIds();
    desktop_->Click(pick.x, pick.y);
    desktop_->Settle(3000);
    if (WindowIds() != beforeTrim) {
        KeepPicture(desktop_->Capture(), "trim-message.png");
        ADD_FAILURE() << "the trim showed a message instead of cutting the sheet";
    }
    for (const std::string& stuck : AnswerNewWindows(beforeTrim))
        ADD_FAILURE() << stuck;
    desktop_->Key("Escape");
    desktop_->Settle(1500);

    // The View Tools palette's Shaded button fills in what is left of the sheet.
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    desktop_->Settle(1000);
    const QImage trimmed = Still();
    KeepPicture(trimmed, "trim-trimmed.png");

    // The sheet's inside well clear of the line and of its outline, on each side.
    std::vector<Pixel> clicked, other;
    for (int y = y0 + 8; y < y1 - 8; ++y)
        for (int x = x0 + 8; x < x1 - 8; ++x)
            if (std::fabs(side(x, y)) > 12)
                ((side(x, y) < 0) == pickSide ? clicked : other).push_back({x, y});
    ASSERT_GT(clicked.size(), 1000u);
    ASSERT_GT(other.size(), 1000u);
    auto stillBlue = [](const QImage& picture, const std::vector<Pixel>& pixels) {
        size_t n = 0;
        for (const Pixel& p : pixels)
            n += SheetBlue(picture.pixel(p.x, p.y)) ? 1 : 0;
        return static_cast<double>(n) / static_cast<double>(pixels.size());
    };
    EXPECT_LT(stillBlue(trimmed, clicked), 0.2) << "the clicked piece is still there";
    EXPECT_GT(stillBlue(trimmed, other), 0.8) << "the other piece went too";

    // Edit > Undo: the whole sheet again.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_FALSE(editRows.empty());
    desktop_->Click(editRows[0].rect.x + 40, editRows[0].rect.CentreY());
    desktop_->Settle(2000);
    const QImage undone = Still();
    KeepPicture(undone, "trim-undone.png");
    EXPECT_GT(stillBlue(undone, clicked), 0.8) << "Undo did not bring the piece back";
    EXPECT_GT(stillBlue(undone, other), 0.8) << "Undo lost the other piece";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
