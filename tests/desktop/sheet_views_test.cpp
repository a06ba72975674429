// Drawing views moved on the sheet by real input: a view dragged with the Select tool goes
// with the pointer and the views projected from it stay lined up with it; the arrow keys
// move the picked view by the nudge step; a new section view follows the pointer along
// its line before the click that places it, and a projected view follows its drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/drawing_sheet_desktop.h"

namespace torvex::desktop {
namespace {

class DesktopSheetViews : public DrawingSheetTest {
  protected:
    // The views on the screen now, with the pointer parked: one group per view.
    std::vector<PixelBox> ViewsNow(const std::string& picture) {
        // The pointer's snap mark stays where the pointer last was in the window: on the
        // window's margin left of the sheet's border, not on a view.
        desktop_->Move(drawing_.x + 20, drawing_.y + drawing_.h / 2);
        desktop_->WaitIdle();
        Park();
        const QImage shown = desktop_->Settle(1000);
        KeepPicture(shown, picture);
        return DrawingGroups(shown, drawing_, 12, 30, drawing_.w / 5, 15);
    }

    // How far the drawing of the view `was` moved: the group now of the same size nearest
    // to where the pointer should have taken it.
    static bool FindMoved(const PixelBox& was, const std::vector<PixelBox>& now, Shift want, Shift* got) {
        const PixelBox* best = nullptr;
        int bestDistance = 1 << 30;
        for (const PixelBox& g : now) {
            if (std::abs((g.x1 - g.x0) - (was.x1 - was.x0)) > 6 ||
                std::abs((g.y1 - g.y0) - (was.y1 - was.y0)) > 6)
                continue;
            const int ex = g.x0 - (was.x0 + want.dx), ey = g.y0 - (was.y0 + want.dy);
            if (ex * ex + ey * ey < bestDistance) {
                bestDistance = ex * ex + ey * ey;
                best = &g;
            }
        }
        if (best == nullptr)
            return false;
        *got = Shift{best->x0 - was.x0, best->y0 - was.y0};
        return true;
    }

    // Each view moved by its expected shift, within a few pixels.
    static void ExpectMoved(const std::vector<PixelBox>& before, const std::vector<PixelBox>& now,
                            const std::vector<Shift>& want, const std::vector<std::string>& names) {
        ASSERT_EQ(now.size(), before.size()) << "the sheet does not show its views:" << Describe(now);
        for (size_t i = 0; i < before.size(); ++i) {
            Shift got;
            ASSERT_TRUE(FindMoved(before[i], now, want[i], &got))
                << "the " << names[i] << " view is not on the sheet:" << Describe(now);
            EXPECT_NEAR(got.dx, want[i].dx, 3) << "the " << names[i] << " view moved across by " << got.dx;
            EXPECT_NEAR(got.dy, want[i].dy, 3) << "the " << names[i] << " view moved down by " << got.dy;
        }
    }

    const std::vector<std::string> names_ = {"front", "top", "right", "isometric"};
};

// The front view dragged left and down takes the top view left with it (it stays above
// the front view) and the right view down (it stays beside it); the isometric view stays.
// The top view dragged up and sideways slides up only, still above the front view.
TEST_F(DesktopSheetViews, ADraggedViewGoesWithThePointerAndItsProjectedViewsStayLinedUp) {
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("views-drag", &made, &views));
    const std::vector<PixelBox> start = ViewsNow("views-drag-start.png");
    ASSERT_EQ(start.size(), 4u) << Describe(start);

    const Shift front{-24, 24};
    DragView(views[0], front);
    std::vector<PixelBox> moved = ViewsNow("views-drag-front.png");
    ASSERT_NO_FATAL_FAILURE(ExpectMoved(views, moved, {front, {front.dx, 0}, {0, front.dy}, {0, 0}}, names_));

    // Where the views are now, in the order front, top, right, isometric.
    std::vector<PixelBox> now(4);
    const std::vector<Shift> took = {front, {front.dx, 0}, {0, front.dy}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        Shift got;
        ASSERT_TRUE(FindMoved(views[i], moved, took[i], &got));
        now[i] = views[i];
        now[i].x0 += got.dx, now[i].x1 += got.dx, now[i].y0 += got.dy, now[i].y1 += got.dy;
    }
    DragView(now[1], Shift{50, -16});
    const std::vector<PixelBox> slid = ViewsNow("views-drag-top.png");
    ExpectMoved(now, slid, {{0, 0}, {0, -16}, {0, 0}, {0, 0}}, names_);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

// The isometric view picked by a click moves right by three nudge steps and up by two on
// the arrow keys, by a step that shows; the other views and the sheet stay. Then the
// front view picked moves right by two steps and the top view above it goes along.
TEST_F(DesktopSheetViews, TheArrowKeysMoveThePickedViewByTheNudgeStep) {
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("views-nudge", &made, &views));
    const PixelBox& iso = views[3];
    ClickAfterRest((iso.x0 + iso.x1) / 2, (iso.y0 + iso.y1) / 2, 300, 1500);
    const std::vector<PixelBox> picked = ViewsNow("views-nudge-picked.png");
    ASSERT_EQ(picked.size(), 4u) << "picking the view changed the sheet:" << Describe(picked);
    for (int i = 0; i < 3; ++i) {
        desktop_->Key("Right");
        desktop_->WaitIdle();
    }
    for (int i = 0; i < 2; ++i) {
        desktop_->Key("Up");
        desktop_->WaitIdle();
    }
    const std::vector<PixelBox> nudged = ViewsNow("views-nudge-moved.png");
    ASSERT_EQ(nudged.size(), 4u) << "the sheet does not show its four views after the keys:"
                                 << Describe(nudged);
    const PixelBox* moved = nullptr;
    for (const PixelBox& g : nudged)
        if (std::abs((g.x1 - g.x0) - (iso.x1 - iso.x0)) <= 6 && g.x0 > iso.x0 + 3 && g.y0 < iso.y0 - 1 &&
            std::abs(g.y0 - iso.y0) < iso.y1 - iso.y0)
            moved = &g;
    ASSERT_NE(moved, nullptr) << "the isometric view did not move right and up on the arrow keys:"
                              << Describe(nudged) << "; before:" << Describe(views);
    const int dx = moved->x0 - iso.x0, dy = iso.y0 - moved->y0;
    EXPECT_GE(dx, 9) << "three nudge steps moved the view by " << dx << " pixels only";
    EXPECT_NEAR(dy * 3.0, dx * 2.0, 6.0)
        << "three steps right (" << dx << ") and two up (" << dy << ") differ";
    for (size_t i = 0; i < 3; ++i) {
        Shift stayed;
        ASSERT_TRUE(FindMoved(views[i], nudged, Shift{0, 0}, &stayed));
        EXPECT_EQ(stayed.dx, 0) << "the " << names_[i] << " view moved with the picked one";
        EXPECT_EQ(stayed.dy, 0) << "the " << names_[i] << " view moved with the picked one";
    }

    // The front view: two steps right, the top view along, the right view stays.
    const PixelBox& front = views[0];
    ClickAfterRest((front.x0 + front.x1) / 2, (front.y0 + front.y1) / 2, 300, 1500);
    for (int i = 0; i < 2; ++i) {
        desktop_->Key("Right");
        desktop_->WaitIdle();
    }
    const int step = (dx + 1) / 3;
    const std::vector<PixelBox> after = ViewsNow("views-nudge-front.png");
    std::vector<PixelBox> was = {views[0], views[1], views[2], *moved};
    ExpectMoved(was, after, {{2 * step, 0}, {2 * step, 0}, {0, 0}, {0, 0}}, names_);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

// After the cutting line, the new section shows beside the front view where the pointer
// is, and follows it along the line across the cut: moved right and up, it goes right
// only. The click then leaves it where it was shown.
TEST_F(DesktopSheetViews, ANewSectionFollowsThePointerAlongItsLineBeforeTheClick) {
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("views-section", &made, &views));
    WindowInfo palette;
    std::vector<Rect> cells;
    ASSERT_NO_FATAL_FAILURE(ShowSheetTools(&palette, &cells));
    ClickAfterRest(palette.rect.x + cells[kSectionButton].CentreX(),
                   palette.rect.y + cells[kSectionButton].CentreY(), 400, 1500);
    const PixelBox& front = views[0];
    const int w = front.x1 - front.x0, h = front.y1 - front.y0;
    const int cx = (front.x0 + front.x1) / 2, cy = (front.y0 + front.y1) / 2;
    ClickAfterRest(cx, cy, 300, 1500);
    const int cut = cx + w / 8;
    ClickAfterRest(cut, cy, 300, 1500);
    // The screen before the view shows: the pointer parked below the sheet's drawings.
    const QImage base = desktop_->Settle(1000);

    // The drawing that is new on the screen beside the front view, in the rows around it:
    // the new ink, without its dashed frame lines and its lettering, its largest group.
    const Rect band{front.x1 + 4, std::max(drawing_.y, front.y0 - h),
                    std::min(drawing_.x + drawing_.w, front.x1 + 3 * w) - front.x1 - 4, 3 * h};
    const auto newInk = [&](const QImage& shown) {
        QImage fresh(shown.size(), QImage::Format_RGB32);
        fresh.fill(qRgb(255, 255, 255));
        for (int y = band.y; y < std::min(band.y + band.h, drawing_.y + drawing_.h); ++y)
            for (int x = band.x; x < band.x + band.w; ++x)
                if (!palette.rect.Contains(x, y) && SheetInk(shown.pixel(x, y)) &&
                    !SheetInk(base.pixel(x, y)))
                    fresh.setPixel(x, y, qRgb(0, 0, 0));
        PixelBox largest;
        for (const PixelBox& g : DrawingGroups(fresh, band, 4, 30, band.w, 15, &SheetInk, false))
            if (g.n > largest.n)
                largest = g;
        return largest;
    };
    const int ax = front.x1 + w / 2 + 10, bx = front.x1 + w + 10;
    desktop_->Move(ax - 6, cy + 3);
    desktop_->WaitIdle();
    desktop_->Move(ax, cy);
    const QImage atA = desktop_->Settle(1000);
    KeepPicture(atA, "views-section-a.png");
    desktop_->Move(bx, cy - 30);
    const QImage atB = desktop_->Settle(1000);
    KeepPicture(atB, "views-section-b.png");
    const PixelBox a = newInk(atA), b = newInk(atB);
    ASSERT_GT(a.n, 20) << "nothing follows the pointer beside the front view before the click";
    ASSERT_GT(b.n, 20) << "nothing follows the pointer beside the front view before the click";
    const double acx = (a.x0 + a.x1) / 2.0, bcx = (b.x0 + b.x1) / 2.0;
    const double acy = (a.y0 + a.y1) / 2.0, bcy = (b.y0 + b.y1) / 2.0;
    EXPECT_NEAR(bcx - acx, bx - ax, 8)
        << "the new view did not go across with the pointer: [" << a.x0 << "," << a.y0 << " - " << a.x1 << ","
        << a.y1 << "] then [" << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1 << "]";
    EXPECT_NEAR(bcy, acy, 4) << "the new view left its line with the pointer";
    EXPECT_NEAR(acy, cy, h / 2 + 4) << "the new view is not beside the view it was cut from";

    // The click places it there: a drawing where the last preview stood.
    ClickAfterRest(bx, cy - 30, 800, 2500);
    desktop_->Key("Escape");
    const std::vector<PixelBox> placed = ViewsNow("views-section-placed.png");
    const bool there = std::any_of(placed.begin(), placed.end(), [&](const PixelBox& g) {
        return g.x0 <= bcx && bcx <= g.x1 && g.y0 - 6 <= bcy && bcy <= g.y1 + 6;
    });
    EXPECT_TRUE(there) << "no section where it followed the pointer to (" << bcx << ", " << bcy
                       << "):" << Describe(placed);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

// A projected view: with the front view picked, a Control drag of its frame's lower edge
// downwards shows the new view below it while the button is held, under the front view
// whatever the pointer's small sideways wander, and going down with the pointer.
TEST_F(DesktopSheetViews, AProjectedViewFollowsTheDragOffItsSource) {
    QImage made;
    std::vector<PixelBox> views;
    ASSERT_NO_FATAL_FAILURE(MakeSheet("views-projected", &made, &views));
    const PixelBox& front = views[0];
    const int cx = (front.x0 + front.x1) / 2, cy = (front.y0 + front.y1) / 2;
    ClickAfterRest(cx, cy, 300, 1500);
    desktop_->Move(drawing_.x + 20, drawing_.y + drawing_.h / 2);
    const QImage picked = desktop_->Settle(1000);
    KeepPicture(picked, "views-projected-picked.png");
    // The handle in the middle of the active frame's lower edge: the red square below the
    // drawing in its middle columns, pressed at its centre.
    int edge = -1, hx = cx;
    for (int y = front.y1 + 3; y < drawing_.y + drawing_.h && edge < 0; ++y)
        for (int x = cx - 8; x <= cx + 8 && edge < 0; ++x)
            if (Red(picked.pixel(x, y)) && Red(picked.pixel(x, y + 2)) && Red(picked.pixel(x + 1, y + 1)))
                edge = y, hx = x;
    ASSERT_GT(edge, 0) << "the picked view shows no handle below its drawing";
    int left = hx, right = hx;
    while (Red(picked.pixel(left - 1, edge + 1)))
        --left;
    while (Red(picked.pixel(right + 1, edge + 1)))
        ++right;
    const int px = (left + right) / 2, py = edge + 1;

    const int h = front.y1 - front.y0, w = front.x1 - front.x0;
    const Rect below{front.x0 - w, edge + 4, 3 * w, drawing_.y + drawing_.h - edge - 40};
    const auto newInk = [&](const QImage& shown) {
        QImage fresh(shown.size(), QImage::Format_RGB32);
        fresh.fill(qRgb(255, 255, 255));
        for (int y = below.y; y < below.y + below.h; ++y)
            for (int x = std::max(below.x, drawing_.x); x < below.x + below.w; ++x)
                if (SheetInk(shown.pixel(x, y)) && !SheetInk(picked.pixel(x, y)))
                    fresh.setPixel(x, y, qRgb(0, 0, 0));
        PixelBox largest;
        for (const PixelBox& g : DrawingGroups(fresh, below, 4, 30, below.w, 15, &SheetInk, false))
            if (g.n > largest.n)
                largest = g;
        return largest;
    };
    desktop_->KeyDown("ctrl");
    desktop_->Move(px, py);
    desktop_->WaitIdle();
    desktop_->Press(px, py);
    desktop_->WaitIdle();
    // Far enough that the new view's drawing lies wholly below the source's frame.
    const int down1 = 4 * h, down2 = 5 * h;
    for (int i = 1; i <= 4; ++i) {
        desktop_->Move(px + 2 * i, py + down1 * i / 4);
        desktop_->WaitIdle();
    }
    const QImage first = desktop_->Settle(1000);
    KeepPicture(first, "views-projected-a.png");
    desktop_->Move(px + 12, py + down2);
    const QImage second = desktop_->Settle(1000);
    KeepPicture(second, "views-projected-b.png");
    desktop_->Release(px + 12, py + down2);
    desktop_->KeyUp("ctrl");
    desktop_->Settle(1000);
    const PixelBox a = newInk(first), b = newInk(second);
    ASSERT_GT(a.n, 20) << "nothing follows the pointer below the view while it is dragged";
    ASSERT_GT(b.n, 20) << "nothing follows the pointer below the view while it is dragged";
    EXPECT_NEAR((a.x0 + a.x1) / 2.0, cx, 6) << "the new view is not under the view it is projected from";
    EXPECT_NEAR((b.x0 + b.x1) / 2.0, cx, 6) << "the new view left its line with the pointer";
    EXPECT_NEAR((b.y0 + b.y1) / 2.0 - (a.y0 + a.y1) / 2.0, down2 - down1, 8)
        << "the new view did not go down with the pointer: [" << a.x0 << "," << a.y0 << " - " << a.x1 << ","
        << a.y1 << "] then [" << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1 << "]";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
