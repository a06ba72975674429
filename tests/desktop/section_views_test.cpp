// Section views on the desktop: on the suite's sheet with a red block and a framed front
// view of it, the Sheet Tools palette's Section button by a real click, the view picked by
// a click inside its frame, the vertical cutting line by a click near its middle and
// the new view dragged out to the right and placed. The screen then shows the section's
// outline with its hatch lines and, across the parent, the mark whose two ends carry the
// label "A" (read with the sheet zoomed in by the wheel); Edit > Undo takes the section
// and its mark away again. A cutting line beside the model is refused in a box that shows
// with the keyboard focus, after which the program takes input again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/drawing_view_sheet.h"

namespace torvex::desktop {
namespace {

struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, n = 0;
    std::set<std::pair<int, int>> pixels;  // (y, x), kept for the glyphs only
    void Add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        ++n;
    }
    // The separate runs of pixels in row y.
    int Runs(int y) const {
        int runs = 0;
        for (int x = x0; x <= x1; ++x)
            runs += pixels.count({y, x}) != 0 && pixels.count({y, x - 1}) == 0 ? 1 : 0;
        return runs;
    }
};

bool Dark(QRgb p) {
    return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110;
}

// The glyphs drawn next to a vertical line at x between rows y0 and y1: dark pixels
// joined to each other but not to the line (its legs and arrowheads touch it), as the
// boxes of those groups.
std::vector<Box> Glyphs(const QImage& picture, int x, int y0, int y1) {
    const int left = x + 2, right = x + 16, w = right - left + 1, h = y1 - y0 + 1;
    std::vector<int> seen(static_cast<size_t>(w * h), 0);
    auto dark = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < picture.width() && py < picture.height() &&
               Dark(picture.pixel(px, py));
    };
    std::vector<Box> found;
    for (int sy = y0; sy <= y1; ++sy)
        for (int sx = left; sx <= right; ++sx) {
            if (!dark(sx, sy) || seen[static_cast<size_t>((sy - y0) * w + sx - left)] != 0)
                continue;
            Box box;
            bool touchesLine = false;
            std::vector<std::pair<int, int>> stack{{sx, sy}};
            seen[static_cast<size_t>((sy - y0) * w + sx - left)] = 1;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                box.Add(px, py);
                box.pixels.insert({py, px});
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int qx = px + dx, qy = py + dy;
                        if (!dark(qx, qy))
                            continue;
                        if (qx < left) {
                            touchesLine = true;
                            continue;
                        }
                        if (qx > right || qy < y0 || qy > y1)
                            continue;
                        int& mark = seen[static_cast<size_t>((qy - y0) * w + qx - left)];
                        if (mark == 0) {
                            mark = 1;
                            stack.emplace_back(qx, qy);
                        }
                    }
            }
            if (!touchesLine)
                found.push_back(box);
        }
    return found;
}

// A glyph at least as tall as a capital of the sheet's dimension text and wider than a stroke.
bool HasLetter(const std::vector<Box>& glyphs) {
    return std::any_of(glyphs.begin(), glyphs.end(),
                       [](const Box& b) { return b.y1 - b.y0 >= 4 && b.x1 - b.x0 >= 2 && b.n >= 6; });
}

// Such a glyph shaped as an "A": a narrow apex on top, two legs apart in its lower half
// (a "B" or an "E" has a bar on top, an "F" one leg).
bool HasLetterA(const std::vector<Box>& glyphs) {
    return std::any_of(glyphs.begin(), glyphs.end(), [](const Box& b) {
        if (b.y1 - b.y0 < 4 || b.x1 - b.x0 < 2 || b.n < 6)
            return false;
        int apex = 0;
        for (int x = b.x0; x <= b.x1; ++x)
            apex += b.pixels.count({b.y0, x}) != 0 ? 1 : 0;
        bool legs = false;
        for (int y = (b.y0 + b.y1 + 1) / 2; y <= b.y1; ++y)
            legs = legs || b.Runs(y) >= 2;
        return apex <= 2 && b.Runs(b.y0) == 1 && legs;
    });
}

// Pixels in the box that differ between two pictures.
int Changed(const QImage& a, const QImage& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(a.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(a.width() - 1, x1); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

constexpr size_t kEditMenu = 1;

class DesktopSectionViews : public DrawingViewSheetTest {};

TEST_F(DesktopSectionViews, TheSectionButtonCutsAViewAndUndoTakesTheSectionAndItsMarkAway) {
    DrawingViewSheet sheet;
    ASSERT_NO_FATAL_FAILURE(OpenSheetWithTools("sectionview-before.png", &sheet));
    const WindowInfo frame = sheet.frame;
    WindowInfo palette = sheet.palette;
    const std::vector<Rect> cells = sheet.cells;
    const QImage before = sheet.before;
    const PixelBox view = sheet.view;
    const auto park = [&] { return ParkInFrame(frame); };
    const int cx = (view.x0 + view.x1) / 2, cy = (view.y0 + view.y1) / 2;

    // Section: the view picked by a click, the vertical cutting line by a click through
    // its middle, the new view dragged out to the right and placed.
    // The cut a little right of the picking click: on its pixel it would be a double click.
    const int cut = cx + (view.x1 - view.x0) / 8;
    const int w = view.x1 - view.x0;
    const int px = std::min(frame.rect.x + frame.rect.w - w - 20, view.x1 + w / 2 + 60);
    ASSERT_NO_FATAL_FAILURE(CutVerticalSection(frame, palette, cells, before, cx, cut, px, cy));
    const QImage made = park();
    KeepPicture(made, "sectionview-made.png");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;

    // The section's curves and hatches where it was placed, clear of the parent view.
    const int x0 = view.x1 + 6, x1 = frame.rect.x + frame.rect.w - 5;
    const int sectionInk = Changed(before, made, x0, view.y0 - 20, x1, view.y1 + 20);
    EXPECT_GT(sectionInk, 80) << "no section view where it was placed";
    // The hatches: rows across the middle of the section change in several separate runs
    // (the slanted hatch lines), not only at the outline's two sides.
    int runs = 0;
    for (int y = cy - (view.y1 - view.y0) / 4; y <= cy + (view.y1 - view.y0) / 4; y += 2) {
        int n = 0;
        bool in = false;
        for (int x = x0; x <= x1; ++x) {
            const bool c = made.pixel(x, y) != before.pixel(x, y);
            n += c && !in ? 1 : 0;
            in = c;
        }
        runs = std::max(runs, n);
    }
    EXPECT_GE(runs, 4) << "no hatch lines across the section";
    // The mark: its line across the parent, beyond the parent's curves at both ends.
    const int above = Changed(before, made, cut - 30, view.y0 - 60, cut + 30, view.y0 - 2);
    const int below = Changed(before, made, cut - 30, view.y1 + 2, cut + 30, view.y1 + 60);
    EXPECT_GT(above, 3) << "no mark above the parent view";
    EXPECT_GT(below, 3) << "no mark below the parent view";

    // Its labels, drawn at the size of the sheet's dimension texts, read with the sheet
    // zoomed in by two turns of the wheel.
    for (int i = 0; i < 2; ++i) {
        desktop_->Click(cut, view.y0, 5);
        desktop_->Settle(600);
    }
    const QImage zoomed = park();
    KeepPicture(zoomed, "sectionview-zoomed.png");
    // The parent's curves zoomed: the red in the drawing's right half (the block is left).
    Box outline;
    for (int y = frame.rect.y + 100; y < frame.rect.y + frame.rect.h - 40; ++y)
        for (int x = frame.rect.x + frame.rect.w / 2; x < frame.rect.x + frame.rect.w - 20; ++x)
            if (Red(zoomed.pixel(x, y)))
                outline.Add(x, y);
    ASSERT_GT(outline.n, 100) << "the zoomed sheet shows no parent view";
    // The mark's line: the column across the outline with the longest dark run through it.
    int lineX = -1, top = 0, bottom = 0;
    for (int x = outline.x0 + 2; x < outline.x1 - 1; ++x) {
        int y = (outline.y0 + outline.y1) / 2;
        if (!Dark(zoomed.pixel(x, y)))
            continue;
        int y0 = y, y1 = y;
        while (y0 > 0 && Dark(zoomed.pixel(x, y0 - 1)))
            --y0;
        while (y1 < zoomed.height() - 1 && Dark(zoomed.pixel(x, y1 + 1)))
            ++y1;
        if (y1 - y0 > bottom - top)
            lineX = x, top = y0, bottom = y1;
    }
    ASSERT_GE(lineX, 0) << "no mark line across the zoomed parent";
    EXPECT_LT(top, outline.y0) << "the mark does not reach beyond the parent's top";
    EXPECT_GT(bottom, outline.y1) << "the mark does not reach beyond the parent's bottom";
    // Each label sits beside the line near its end (the leg and its arrowhead touch the line).
    EXPECT_TRUE(HasLetterA(Glyphs(zoomed, lineX, top - 14, top + 14))) << "no label A at the mark's top end";
    EXPECT_TRUE(HasLetterA(Glyphs(zoomed, lineX, bottom - 20, bottom + 10)))
        << "no label A at the mark's bottom end";

    // Edit > Undo: the section view and its mark go.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_FALSE(editRows.empty());
    desktop_->Click(editRows[0].rect.x + 40, editRows[0].rect.CentreY());
    desktop_->Settle(1500);
    // Still zoomed in: the parent shows, its mark and labels are gone.
    const QImage zoomedUndone = park();
    KeepPicture(zoomedUndone, "sectionview-zoomed-undone.png");
    EXPECT_LT(Changed(zoomed, zoomedUndone, outline.x0, outline.y0, outline.x1, outline.y1), outline.n / 4)
        << "Undo took the parent view's curves";
    EXPECT_FALSE(Dark(zoomedUndone.pixel(lineX, (outline.y0 + outline.y1) / 2)))
        << "Undo left the mark's line";
    EXPECT_FALSE(HasLetter(Glyphs(zoomedUndone, lineX, top - 14, top + 14))) << "Undo left the mark's label";
    // Fitted again, the sheet is as it was before the section.
    desktop_->Key("ctrl+f");
    desktop_->Settle(1500);
    const QImage undone = park();
    KeepPicture(undone, "sectionview-undone.png");
    EXPECT_LT(Changed(before, undone, x0, view.y0 - 20, x1, view.y1 + 20), sectionInk / 4)
        << "Undo left the section view";
    EXPECT_LT(Changed(before, undone, cut - 30, view.y0 - 60, cut + 30, view.y0 - 2), above / 2 + 1)
        << "Undo left the mark";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    ASSERT_TRUE(program_->Running()) << "the program ended";
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

// A cutting line beside the model is refused with a message box the user sees: it shows
// on top with the keyboard focus, and once it is answered the program takes input again
// (the Edit menu opens).
TEST_F(DesktopSectionViews, ACutBesideTheModelIsRefusedInABoxThatShowsWithTheFocus) {
    DrawingViewSheet sheet;
    ASSERT_NO_FATAL_FAILURE(OpenSheetWithTools("sectionview-refused-before.png", &sheet));
    const WindowInfo frame = sheet.frame;
    const PixelBox view = sheet.view;
    const int cx = (view.x0 + view.x1) / 2, cy = (view.y0 + view.y1) / 2;
    const Rect bar = ToolBarArea(frame, sheet.palette);
    desktop_->Click(sheet.palette.rect.x + sheet.cells[kSectionButton].CentreX(),
                    sheet.palette.rect.y + sheet.cells[kSectionButton].CentreY());
    EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(sheet.before, desktop_->Capture(), bar) > 0; }, 8000))
        << "the Section button showed no bar";
    desktop_->Settle(1500);
    ClickAfterRest(cx, cy, 300, 1500);
    const std::set<xcb_window_t> ids = WindowIds();
    // The cutting line well right of the view's curves: it meets nothing of the model.
    const int cutX = view.x1 + (view.x1 - view.x0) / 4 + 10;
    desktop_->Move(cutX, cy);
    desktop_->Settle(300);
    // Pressed as a user presses, held a moment before it is let go.
    desktop_->Press(cutX, cy);
    desktop_->Settle(1200);
    desktop_->Release(cutX, cy);
    desktop_->Settle(1500);
    WindowInfo box;
    const bool shown = WaitUntil(
        [&] {
            for (const WindowInfo& w : desktop_->Windows())
                if (!ids.count(w.id) && IsDialog(w)) {
                    box = w;
                    return true;
                }
            return false;
        },
        5000);
    KeepPicture(desktop_->Capture(), "sectionview-refused.png");
    ASSERT_TRUE(shown) << "no refusal box shows";
    EXPECT_TRUE(WaitUntil([&] { return desktop_->HasFocus(box.id); }, 3000))
        << "the refusal box has no focus";
    desktop_->Key("Return");
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (const WindowInfo& w : desktop_->Windows())
                if (w.id == box.id)
                    return false;
            return true;
        },
        3000))
        << "Return did not answer the box";
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    const WindowInfo edit = OpenMenu(kEditMenu);
    EXPECT_NE(edit.id, XCB_WINDOW_NONE) << "the program takes no input after the refusal";
    CloseMenus();
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
