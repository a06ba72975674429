// The blend and shell pages of the Edit Object window on the desktop, as a
// user meets them: a green block opened with its two top edges along x
// rounded, the round clicked, Window > Edit Object opened on it. The round is
// drawn green with its first row's edge in the selection colour (red); the
// second row clicked in the page's edge list with real input moves that red
// edge to the other side of the block.
// A 5 x 2 x 2 block shelled 0.25 with its top open: one wall given 0.5 of its
// own on the shell page changes that wall alone, in the saved document and
// after it is opened again, where a second wall given 0.5 leaves the first
// as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"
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

// The volume of the 5 x 2 x 2 block shelled 0.25 with its top open when the
// walls given (0, 1 the ends, 2, 3 the long sides, 4 the bottom) are 0.5.
double ShellVolume(const std::set<int>& thick) {
    auto wall = [&](int i) { return thick.count(i) != 0 ? 0.5 : 0.25; };
    return 20.0 - (5.0 - wall(0) - wall(1)) * (2.0 - wall(2) - wall(3)) * (2.0 - wall(4));
}

// Whether the volume is the shell's with some `walls` of its walls at 0.5 and
// the others at 0.25.
bool HasThickWalls(double volume, size_t walls) {
    for (int chosen = 0; chosen < 32; ++chosen) {
        std::set<int> thick;
        for (int i = 0; i < 5; ++i)
            if ((chosen & (1 << i)) != 0)
                thick.insert(i);
        if (thick.size() == walls && std::fabs(ShellVolume(thick) - volume) < 1e-4)
            return true;
    }
    return false;
}

class DesktopEditShell : public DesktopTest {
  protected:
    // The shell clicked, its page opened in Edit Object, the list's last row (a
    // wall at the shell's own thickness: rows with their own come first)
    // double-clicked, which puts the typing into the thickness field, 0.5 typed
    // and Apply clicked; then saved to the path and read back. The shell's saved
    // volume, or -1.
    double OneMoreWallAtHalf(const std::string& path, const std::string& picture) {
        constexpr int kApplyX = 91, kApplyY = 381;
        Desktop& desktop = *desktop_;
        const WindowInfo frame = Frame();
        const Rect drawing{frame.rect.x + 40, frame.rect.y + 70, frame.rect.w - 80, frame.rect.h - 110};
        WindowInfo window;
        if (desktop.FindWindow("Edit Object", false, &window)) {
            ClickCloseBox(window);
            desktop.Settle(1000);
        }
        if (!ClickFirstPixelWhere(Still(), drawing, Green)) {
            ADD_FAILURE() << "the shell is not on the screen";
            return -1;
        }
        OpenEditObject(&window);
        if (HasFatalFailure())
            return -1;
        Park();
        desktop.Settle(1000);
        const QImage open = desktop.Capture();
        KeepPicture(open, picture + "-page.png");
        const int end = ListEnd(open, window.rect);
        if (end <= 0) {
            ADD_FAILURE() << "the shell page shows no face list";
            return -1;
        }
        desktop.MultiClick(window.rect.x + 100, end - 6, 2);
        desktop.Settle(1000);
        desktop.Type("0.5");
        desktop.Settle(500);
        KeepPicture(desktop.Capture(window.rect), picture + "-typed.png");
        desktop.Click(window.rect.x + kApplyX, window.rect.y + kApplyY);
        desktop.Settle(2500);
        KeepPicture(desktop.Capture(), picture + "-applied.png");
        ClickCloseBox(window);
        desktop.Settle(1000);
        if (!SaveAs(path)) {
            ADD_FAILURE() << "File > Save As saved nothing";
            return -1;
        }
        std::vector<SavedEntity> saved;
        std::string why;
        if (!ReadSavedDocument(path, Scratch() + "/reader", &saved, &why)) {
            ADD_FAILURE() << why;
            return -1;
        }
        const std::vector<SavedEntity> shells = SolidsOf(saved, 230);
        if (shells.size() != 1 || !shells[0].HasBody()) {
            ADD_FAILURE() << "no one shell with a body was saved: " << Describe(saved);
            return -1;
        }
        return shells[0].volume;
    }
};

TEST_F(DesktopEditShell, OneWallGivenItsOwnThicknessKeepsItThroughSaveAndReopen) {
    ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene("shelledblock", "shelled.tx"));
    KeepPicture(Still(), "edit-shell-opened.png");

    const std::string once = Scratch() + "/one-wall.tx";
    const double first = OneMoreWallAtHalf(once, "edit-shell-one");
    // Every wall at 0.5 would be 14; one wall alone gives 8.84 to 10.16.
    EXPECT_TRUE(HasThickWalls(first, 1)) << "the saved volume is " << first << ", not one wall's at 0.5";

    // Opened again, the first wall keeps its 0.5 (its row now comes first)
    // while a second wall is given 0.5 too.
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(once));
    const double second = OneMoreWallAtHalf(Scratch() + "/two-walls.tx", "edit-shell-two");
    EXPECT_TRUE(HasThickWalls(second, 2)) << "the saved volume is " << second << ", not two walls' at 0.5";
    EXPECT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
