// The circle page of the Edit Object window on the desktop, as a user meets
// it: a circle drawn with the Tools palette's Circle button and two clicks,
// saved once to learn its size, Window > Edit Object opened on it, a new
// diameter typed into the circle tab's diameter field and Apply clicked; the
// redrawn circle's width on the row of its centre is probed on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

// The Apply button's centre in the window's client area.
constexpr int kApplyX = 91, kApplyY = 381;

// The height of what darkened since the picture before the circle was
// drawn, within reach of the point and outside the box: the circle's
// diameter on the screen (the snap label beside its outline lies within it).
int DarkenedHeight(const QImage& before, const QImage& after, int x, int y, int reach, const Rect& skip) {
    int top = -1, bottom = -1;
    for (int py = std::max(0, y - reach); py < std::min(after.height(), y + reach); ++py)
        for (int px = std::max(0, x - reach); px < std::min(after.width(), x + reach); ++px) {
            if (skip.Contains(px, py) || qGray(before.pixel(px, py)) - qGray(after.pixel(px, py)) <= 60)
                continue;
            if (top < 0)
                top = py;
            bottom = py;
            break;
        }
    return top < 0 ? 0 : bottom - top;
}

// The top row of the first white field on the window's page (the diameter
// field of the circle tab); -1 when none shows.
int FirstFieldRow(const QImage& screen, const Rect& window) {
    for (int y = window.y + 30; y < window.y + 160; ++y) {
        int white = 0;
        for (int x = window.x + 80; x < window.x + 180; ++x)
            white += qGray(screen.pixel(x, y)) > 245 ? 1 : 0;
        if (white > 95)
            return y;
    }
    return -1;
}

class DesktopEditObjectCurves : public DesktopTest {};

TEST_F(DesktopEditObjectCurves, ADiameterTypedOnTheCircleTabRedrawsTheCircle) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150, cy = frame.rect.CentreY();
    constexpr int kRadius = 60;
    const QImage empty = Still();

    WindowInfo tools;
    std::vector<Rect> cells;
    ASSERT_NO_FATAL_FAILURE(DrawCircleFromTools(cx, cy, kRadius, 1000, &tools, &cells));
    const QImage drawn = Still();
    KeepPicture(drawn, "edit-object-circle-drawn.png");
    // The point on the circle snaps to the grid: the circle is about as drawn.
    const int drawnHeight = DarkenedHeight(empty, drawn, cx, cy, 4 * kRadius, Rect{});
    ASSERT_NEAR(drawnHeight, 2 * kRadius, 30) << "the circle does not show as drawn";

    // Its radius in the document's unit, from the document saved once.
    const std::string first = Scratch() + "/drawn.tx";
    ASSERT_TRUE(SaveAs(first)) << "File > Save As saved nothing";
    std::vector<SavedEntity> saved;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(first, Scratch(), &saved, &why)) << why;
    ASSERT_EQ(saved.size(), 1u) << Describe(saved);
    ASSERT_EQ(saved[0].type, kSavedCircle) << Describe(saved);
    ASSERT_GE(saved[0].points.size(), 2u) << Describe(saved);
    const SavedPoint& c = saved[0].points[0];
    const SavedPoint& p = saved[0].points[1];
    const double radius = std::hypot(p.x - c.x, p.y - c.y);
    ASSERT_GT(radius, 0.0);
    // A diameter that makes the circle 100 pixels in radius.
    constexpr int kNewRadius = 100;
    const double diameter = 2.0 * radius * kNewRadius / (drawnHeight / 2.0);

    // Window > Edit Object on the selected circle.
    WindowInfo window;
    ASSERT_NO_FATAL_FAILURE(OpenEditObject(&window));
    const QImage open = desktop_->Capture();
    KeepPicture(open, "edit-object-circle-tab.png");
    const int field = FirstFieldRow(open, window.rect);
    ASSERT_GE(field, 0) << "the circle tab shows no diameter field";

    // The diameter typed over what the field shows, then Apply.
    desktop_->Click(window.rect.x + 130, field + 6);
    desktop_->Settle(500);
    desktop_->Key("End");
    desktop_->Key("shift+Home");
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", diameter);
    desktop_->Type(text);
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(window.rect), "edit-object-circle-typed.png");
    desktop_->Click(window.rect.x + kApplyX, window.rect.y + kApplyY);
    desktop_->Settle(2000);
    const QImage applied = desktop_->Capture();
    KeepPicture(applied, "edit-object-circle-applied.png");
    // The window with its frame and caption strip is left out of the probe.
    const Rect covered{window.rect.x - 8, window.rect.y - 30, window.rect.w + 16, window.rect.h + 38};
    EXPECT_NEAR(DarkenedHeight(empty, applied, cx, cy, 4 * kRadius, covered), 2 * kNewRadius, 4)
        << "the circle was not redrawn at the typed diameter";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
