// The blend page of the Edit Object window on the desktop, as a user meets
// it: a green block opened with its two top edges along x rounded, the
// round clicked, Window > Edit Object opened on it. The round is drawn
// green with its first row's edge in the selection colour (red); the
// second row clicked in the page's edge list with real input moves that red
// edge to the other side of the block.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/screen_reading.h"

namespace torvex::desktop {
namespace {

bool Red(QRgb p) {
    return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
}
bool Green(QRgb p) {
    return qGreen(p) > 120 && qRed(p) < 80 && qBlue(p) < 80;
}

// The pixels of the area outside the window that pass the test, and their centre.
struct Ink {
    int count = 0;
    double x = 0.0, y = 0.0;
};
Ink InkOf(const QImage& picture, const Rect& area, const Rect& window, bool (*test)(QRgb)) {
    Ink ink;
    for (int y = area.y; y < area.y + area.h && y < picture.height(); ++y)
        for (int x = area.x; x < area.x + area.w && x < picture.width(); ++x)
            if (!window.Contains(x, y) && test(picture.pixel(x, y))) {
                ++ink.count;
                ink.x += x;
                ink.y += y;
            }
    if (ink.count > 0) {
        ink.x /= ink.count;
        ink.y /= ink.count;
    }
    return ink;
}

// Where the page's edge list shows no more lines: the first row of the
// tallest run of rows one plain light colour across the list's middle
// (below the last line's text); -1 when none is 40 rows tall.
int ListEnd(const QImage& screen, const Rect& window) {
    int best = 0, bestTop = -1, run = 0;
    for (int y = window.y + 40; y < window.y + window.h - 40; ++y) {
        int low = 255, high = 0;
        for (int x = window.x + 60; x < window.x + 140; ++x) {
            low = std::min(low, qGray(screen.pixel(x, y)));
            high = std::max(high, qGray(screen.pixel(x, y)));
        }
        run = high - low <= 6 && low > 200 ? run + 1 : 0;
        if (run > best) {
            best = run;
            bestTop = y - run + 1;
        }
    }
    return best >= 40 ? bestTop : -1;
}

using DesktopEditBlend = DesktopTest;

TEST_F(DesktopEditBlend, ARowClickedInTheEdgeListIsDrawnInTheSelectionColour) {
    ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene("roundedblock", "rounded.tx"));
    const WindowInfo frame = Frame();
    const Rect drawing{frame.rect.x + 40, frame.rect.y + 70, frame.rect.w - 80, frame.rect.h - 110};
    const QImage opened = Still();
    KeepPicture(opened, "edit-blend-opened.png");
    ASSERT_TRUE(ClickFirstPixelWhere(opened, drawing, Green)) << "the round is not on the screen";

    WindowInfo window;
    ASSERT_NO_FATAL_FAILURE(OpenEditObject(&window));
    Park();
    desktop_->Settle(1000);
    const QImage open = desktop_->Capture();
    KeepPicture(open, "edit-blend-open.png");
    // Around the window: its frame and shadow are not the drawing.
    const Rect covered{window.rect.x - 8, window.rect.y - 30, window.rect.w + 16, window.rect.h + 38};
    const Ink firstRed = InkOf(open, drawing, covered, Red);
    EXPECT_GT(firstRed.count, 20) << "the first row's edge is not drawn in the selection colour";
    EXPECT_GT(InkOf(open, drawing, covered, Green).count, firstRed.count)
        << "the selected round is drawn in its own colour while an edge is marked";

    const int end = ListEnd(open, window.rect);
    ASSERT_GT(end, 0) << "the blend page shows no edge list";
    // The second and last line ends just above the empty part of the list.
    desktop_->Click(window.rect.x + 100, end - 6);
    desktop_->Settle(1500);
    Park();
    desktop_->Settle(1000);
    const QImage picked = desktop_->Capture();
    KeepPicture(picked, "edit-blend-picked.png");
    const Ink secondRed = InkOf(picked, drawing, covered, Red);
    EXPECT_GT(secondRed.count, 20) << "the second row's edge is not drawn in the selection colour";
    EXPECT_GT(std::hypot(secondRed.x - firstRed.x, secondRed.y - firstRed.y), 20.0)
        << "the mark did not move to the other edge";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
