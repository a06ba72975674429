// Dash patterns and hatches on the desktop, as a user meets them: a line
// drawn with the Tools palette's Line button is given pattern 3 by Pen >
// Line Pattern (the fourth row of the Line Pattern dialog) and shows its
// dashes; a closed rectangle of four lines, box-selected, is hatched by Pen
// > Crosshatch Selection and shows the hatch lines inside. The Cross Hatch
// window opened by Pen > Crosshatch... on such a selected rectangle: another
// pattern clicked in its list and Apply clicked hatch the rectangle.
#include <gtest/gtest.h>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kPenMenu = 5;
constexpr size_t kPatternRow = 3;

class DesktopPatterns : public DesktopTest {
  protected:
    void ClickCell(const WindowInfo& palette, const Rect& cell) {
        desktop_->Click(palette.rect.x + cell.CentreX(), palette.rect.y + cell.CentreY());
        desktop_->Settle(1000);
    }
    // Pixels of the row that differ from the same row of the empty picture.
    static std::vector<bool> Ink(const QImage& empty, const QImage& picture, int x0, int x1, int y) {
        std::vector<bool> ink;
        for (int x = x0; x <= x1; ++x) {
            bool differs = false;
            for (int dy = -1; dy <= 1; ++dy)
                differs = differs || empty.pixel(x, y + dy) != picture.pixel(x, y + dy);
            ink.push_back(differs);
        }
        return ink;
    }
    // The row near y where the line lies (the clicks snap to the grid): the
    // row that differs most from the empty picture.
    static int LineRow(const QImage& empty, const QImage& picture, int x0, int x1, int y) {
        int best = y, most = -1;
        for (int row = y - 15; row <= y + 15; ++row) {
            int n = 0;
            for (int x = x0; x <= x1; ++x)
                n += empty.pixel(x, row) != picture.pixel(x, row) ? 1 : 0;
            if (n > most) {
                most = n;
                best = row;
            }
        }
        return best;
    }
    // Four lines drawn with the Line button, each from the end of the one
    // before, closing the rectangle; the Select button taken again and a
    // click in empty drawing below. The picture of the drawn rectangle.
    QImage DrawRectangle(int x0, int y0, int x1, int y1, int clearX, int clearY) {
        WindowInfo tools;
        const std::vector<Rect> cells = ToolsButtons(&tools);
        EXPECT_GE(cells.size(), 2u) << "the Tools palette shows no Line button";
        if (cells.size() < 2)
            return {};
        ClickCell(tools, cells[1]);
        const int corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        for (int i = 0; i < 4; ++i) {
            desktop_->Click(corners[i][0], corners[i][1]);
            desktop_->Settle(600);
            desktop_->Click(corners[i + 1][0], corners[i + 1][1]);
            desktop_->Settle(600);
        }
        desktop_->Key("Escape");
        desktop_->Settle(700);
        ClickCell(tools, cells[0]);
        desktop_->Click(clearX, clearY);
        return Still();
    }
    // The program started and a 240 x 160 rectangle of lines drawn right of
    // the frame's middle, then box-selected; its middle, its corners and the
    // picture of it drawn, before the selection.
    struct Rectangle {
        int cx = 0, cy = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        QImage drawn;
    };
    void StartWithSelectedRectangle(Rectangle* r) {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        const WindowInfo frame = Frame();
        r->cx = frame.rect.CentreX() + 150;
        r->cy = frame.rect.CentreY();
        r->x0 = r->cx - 120, r->x1 = r->cx + 120, r->y0 = r->cy - 80, r->y1 = r->cy + 80;
        r->drawn = DrawRectangle(r->x0, r->y0, r->x1, r->y1, r->cx, r->cy + 250);
        ASSERT_FALSE(r->drawn.isNull());
        desktop_->Drag(r->x0 - 40, r->y0 - 40, r->x1 + 40, r->y1 + 40);
        desktop_->Settle(1000);
    }
    static int LongestGap(const std::vector<bool>& ink) {
        int longest = 0, run = 0;
        for (bool on : ink) {
            run = on ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        return longest;
    }
};

TEST_F(DesktopPatterns, ALineGivenPatternThreeByTheLinePatternItemShowsItsDashes) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GE(cells.size(), 2u) << "the Tools palette shows no Line button";
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150;
    const int cy = frame.rect.CentreY();
    const QImage empty = Still();

    ClickCell(tools, cells[1]);
    desktop_->Click(cx - 150, cy);
    desktop_->Settle(700);
    desktop_->Click(cx + 150, cy);
    desktop_->Settle(700);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    ClickCell(tools, cells[0]);
    desktop_->Click(cx, cy + 200);
    const QImage solid = Still();
    const int row = LineRow(empty, solid, cx - 120, cx + 120, cy);
    const std::vector<bool> solidInk = Ink(empty, solid, cx - 120, cx + 120, row);
    ASSERT_EQ(LongestGap(solidInk), 0) << "the drawn line is not whole";

    // The line selected again, then Pen > Line Pattern > Line Pattern...: the
    // Line Pattern dialog lists the patterns.
    desktop_->Drag(cx - 200, cy - 60, cx + 200, cy + 60);
    desktop_->Settle(1000);
    const std::set<xcb_window_t> before = WindowIds();
    const WindowInfo patterns = OpenMenu(kPenMenu, {kPatternRow});
    ASSERT_NE(patterns.id, XCB_WINDOW_NONE) << "the Line Pattern menu did not open";
    const std::vector<MenuRow> rows = RowsOf(patterns);
    ASSERT_GE(rows.size(), 12u);
    desktop_->Click(rows.back().rect.x + 40, rows.back().rect.CentreY());
    WindowInfo prompt;
    const bool prompted = WaitUntil(
        [&] {
            for (const WindowInfo& w : desktop_->Windows())
                if (!before.count(w.id) && IsDialog(w) && w.name.rfind("Line Pattern", 0) == 0) {
                    prompt = w;
                    return true;
                }
            return false;
        },
        15000);
    ASSERT_TRUE(prompted) << "no Line Pattern dialog";
    desktop_->Settle(1500);
    // The list's first row (the solid line, the line's pattern) clicked, three
    // rows down by the keys, then OK at the dialog's right (its 278 x 239
    // units: the list from (10, 17), OK at (197, 17)-(272, 40)).
    const int w = prompt.rect.w, h = prompt.rect.h;
    desktop_->Click(prompt.rect.x + w * 60 / 278, prompt.rect.y + h * 22 / 239);
    desktop_->Settle(500);
    for (int i = 0; i < 3; ++i) {
        desktop_->Key("Down");
        desktop_->Settle(200);
    }
    desktop_->Click(prompt.rect.x + w * 234 / 278, prompt.rect.y + h * 28 / 239);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Line Pattern", true, &prompt); }, 10000))
        << "the dialog stayed";
    desktop_->Settle(1500);
    desktop_->Click(cx, cy + 200);
    const QImage dashed = Still();
    KeepPicture(dashed, "patterns-dashed.png");
    const std::vector<bool> dashedInk = Ink(empty, dashed, cx - 120, cx + 120, row);
    int inked = 0;
    for (bool on : dashedInk)
        inked += on ? 1 : 0;
    EXPECT_GE(LongestGap(dashedInk), 3) << "the line shows no gaps";
    EXPECT_GT(inked, static_cast<int>(dashedInk.size()) / 2) << "the dashes are missing";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(DesktopPatterns, ARectangleHatchedFromThePenMenuShowsTheHatchLinesInside) {
    Rectangle r;
    ASSERT_NO_FATAL_FAILURE(StartWithSelectedRectangle(&r));
    const int cx = r.cx, cy = r.cy, x0 = r.x0, x1 = r.x1, y0 = r.y0, y1 = r.y1;
    const QImage& drawn = r.drawn;
    const WindowInfo pen = OpenMenu(kPenMenu);
    ASSERT_NE(pen.id, XCB_WINDOW_NONE) << "the Pen menu did not open";
    const std::vector<MenuRow> rows = RowsOf(pen);
    ASSERT_FALSE(rows.empty());
    ASSERT_TRUE(rows.back().enabled) << "Crosshatch Selection is greyed";
    desktop_->Click(rows.back().rect.x + 40, rows.back().rect.CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx, cy + 250);
    const QImage hatched = Still();
    KeepPicture(hatched, "patterns-hatched.png");
    // Inside the rectangle, away from its sides, the hatch lines show.
    const Rect inside{x0 + 10, y0 + 10, x1 - x0 - 20, y1 - y0 - 20};
    EXPECT_GT(DifferingPixels(drawn, hatched, inside), 200) << "no hatch lines inside the rectangle";
    // Outside it nothing changed.
    const Rect outside{x1 + 20, y0, 60, y1 - y0};
    EXPECT_EQ(DifferingPixels(drawn, hatched, outside), 0) << "hatch lines outside the rectangle";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The Cross Hatch window's controls, as fractions of its window: a row of the
// pattern list below its first (the current pattern), and Apply.
constexpr double kPatternListX = 0.52, kSecondPatternY = 0.25;
constexpr double kApplyX = 0.87, kApplyY = 0.90;

class CrossHatchWindow : public DesktopPatterns {};

TEST_F(CrossHatchWindow, APatternChosenAndAppliedHatchesTheSelectedRectangle) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 250;
    const int cy = frame.rect.CentreY() + 120;
    const int x0 = cx - 120, x1 = cx + 120, y0 = cy - 80, y1 = cy + 80;
    const QImage drawn = DrawRectangle(x0, y0, x1, y1, cx, cy + 200);
    ASSERT_FALSE(drawn.isNull());
    desktop_->Drag(x0 - 40, y0 - 40, x1 + 40, y1 + 40);
    desktop_->Settle(1000);

    // Pen > Crosshatch..., the row before Crosshatch Selection.
    const WindowInfo pen = OpenMenu(kPenMenu);
    ASSERT_NE(pen.id, XCB_WINDOW_NONE) << "the Pen menu did not open";
    const std::vector<MenuRow> rows = RowsOf(pen);
    ASSERT_GE(rows.size(), 2u);
    const MenuRow& open = rows[rows.size() - 2];
    ASSERT_TRUE(open.enabled) << "Crosshatch... is greyed";
    desktop_->Click(open.rect.x + 40, open.rect.CentreY());
    WindowInfo window;
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Cross Hatch", true, &window); }, 15000))
        << "the row opened no Cross Hatch window";
    desktop_->Settle(1500);
    desktop_->FindWindow("Cross Hatch", true, &window);
    KeepPicture(desktop_->Capture(window.rect), "crosshatch-opened.png");
    EXPECT_NE(window.name, "Cross Hatch - Current Pattern") << "the window does not see the selection";
    const Rect inside{x0 + 10, y0 + 10, x1 - x0 - 20, y1 - y0 - 20};
    ASSERT_TRUE(inside.Intersected(window.rect).Empty()) << "the window covers the rectangle";
    const QImage before = Still();
    EXPECT_LT(DifferingPixels(drawn, before, inside), 20) << "the rectangle is hatched already";

    desktop_->Click(window.rect.x + static_cast<int>(kPatternListX * window.rect.w),
                    window.rect.y + static_cast<int>(kSecondPatternY * window.rect.h));
    desktop_->Settle(1000);
    const QImage chosen = desktop_->Capture(window.rect);
    KeepPicture(chosen, "crosshatch-chosen.png");
    desktop_->Click(window.rect.x + static_cast<int>(kApplyX * window.rect.w),
                    window.rect.y + static_cast<int>(kApplyY * window.rect.h));
    desktop_->Settle(2000);
    const QImage hatched = Still();
    KeepPicture(hatched, "crosshatch-hatched.png");
    EXPECT_GT(DifferingPixels(drawn, hatched, inside), 200) << "no hatch lines inside the rectangle";
    const Rect outside{x1 + 20, y0, 60, y1 - y0};
    if (outside.Intersected(window.rect).Empty())
        EXPECT_EQ(DifferingPixels(drawn, hatched, outside), 0) << "hatch lines outside the rectangle";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

// Information > Mass Properties... with a rectangle of four lines selected:
// the lines are covered by one surface and the Planar Area Properties dialog
// shows its figures; OK with the centroid and axes boxes checked puts a point
// and two axis lines in the drawing.
constexpr size_t kInformationMenu = 8;
constexpr size_t kMassPropertiesRow = 7;

class PlanarArea : public DesktopPatterns {};

TEST_F(PlanarArea, TheMassPropertiesRowOnARectangleOfLinesShowsItsAreaAndMarksItsCentroid) {
    Rectangle r;
    ASSERT_NO_FATAL_FAILURE(StartWithSelectedRectangle(&r));
    const int cx = r.cx, cy = r.cy;
    const QImage& drawn = r.drawn;

    const WindowInfo menu = OpenMenu(kInformationMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Information menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kMassPropertiesRow);
    ASSERT_TRUE(rows[kMassPropertiesRow].enabled) << "the row is greyed with lines selected";
    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(rows[kMassPropertiesRow].rect.x + 40, rows[kMassPropertiesRow].rect.CentreY());
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(before, &dialog)) << "the row opened no window";
    EXPECT_EQ(dialog.name, "Planar Area Properties");
    desktop_->Settle(1000);
    const QImage shown = desktop_->Capture(dialog.rect);
    KeepPicture(shown, "planar-area.png");
    // Dark digits in the perimeter and area fields (left of the middle, the top two rows).
    int ink = 0;
    for (int y = shown.height() * 5 / 100; y < shown.height() * 35 / 100; ++y)
        for (int x = shown.width() * 23 / 100; x < shown.width() * 39 / 100; ++x)
            ink += qGray(shown.pixel(x, y)) < 90 ? 1 : 0;
    EXPECT_GT(ink, 20) << "the perimeter and area fields show no values";
    const auto at = [&](double fx, double fy) {
        desktop_->Click(dialog.rect.x + static_cast<int>(fx * dialog.rect.w),
                        dialog.rect.y + static_cast<int>(fy * dialog.rect.h));
        desktop_->Settle(500);
    };
    at(0.80, 0.66);  // the centroid point box
    at(0.80, 0.88);  // the principal axes box
    KeepPicture(desktop_->Capture(dialog.rect), "planar-area-checked.png");
    at(0.91, 0.11);  // OK
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000))
        << "OK did not end the dialog";
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    desktop_->Click(cx, cy + 250);
    const QImage marked = Still();
    KeepPicture(marked, "planar-area-marked.png");
    // The centroid point and the axis lines start at the rectangle's middle.
    const Rect middle{cx - 30, cy - 30, 60, 60};
    EXPECT_GT(DifferingPixels(drawn, marked, middle), 10) << "no centroid point or axes show";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
