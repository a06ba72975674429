// The polygon page's vertex editor on the desktop, as a user meets it: a
// free polygon drawn with the Polygon palette's Arbitrary Points button and
// real clicks (A, B, C and A again to close it; the user's tool options
// make one polygon of it), saved once to learn its
// points, Window > Edit Object opened on it, the second vertex picked in the
// vertex list: the marker moves from A to B (the screen probed). A new X
// typed for it and Apply clicked: the outline is redrawn through the new
// place; the document saved again holds the moved vertex and the others as
// they were. Closing the window leaves no marker on the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kPolygonButton = 5;
constexpr size_t kArbitraryPoints = 4;
constexpr int kSavedPolygon = 7;
// The Apply and Close buttons' centres in the window's client area.
constexpr int kApplyX = 91, kApplyY = 381;
constexpr int kCloseX = 189, kCloseY = 381;
// The vertex list and the X field, relative to the page (the list's top).
constexpr int kListTop = 133, kXFieldMiddle = 75;

int Gray(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y));
}

// The vertex list on the window's page: the tallest run of rows that are
// one plain colour other than the window's across the list's right part
// (its items' texts stay left of it). Its top row and the height of the
// highlighted first item; false when no list shows.
bool FindList(const QImage& screen, const Rect& window, int* top, int* itemHeight) {
    const int background = Gray(screen, window.x + 3, window.y + window.h - 3);
    int best = 0, bestTop = -1, run = 0;
    for (int y = window.y + 30; y < window.y + 360; ++y) {
        int low = 255, high = 0;
        for (int x = window.x + 150; x < window.x + 185; ++x) {
            low = std::min(low, Gray(screen, x, y));
            high = std::max(high, Gray(screen, x, y));
        }
        const bool plain = high - low <= 8 && std::abs(high - background) > 6;
        run = plain ? run + 1 : 0;
        if (run > best) {
            best = run;
            bestTop = y - run + 1;
        }
    }
    if (best < 40)
        return false;
    *top = bestTop;
    // The first item is highlighted: where the colour first changes.
    const int first = Gray(screen, window.x + 170, bestTop);
    *itemHeight = 16;
    for (int y = bestTop; y < bestTop + 40; ++y)
        if (std::abs(Gray(screen, window.x + 170, y) - first) > 20) {
            if (y - bestTop >= 10)
                *itemHeight = y - bestTop;
            break;
        }
    return true;
}

// How many pixels changed within reach of a point between two pictures.
int ChangedNear(const QImage& a, const QImage& b, int x, int y, int reach) {
    return DifferingPixels(a, b, Rect{x - reach, y - reach, 2 * reach + 1, 2 * reach + 1});
}

class DesktopEditObjectPoints : public DesktopTest {
  protected:
    // The user's tool options: the Polygon tools make one polygon, not its
    // edges as lines.
    void OnePolygonPerOutline() {
        for (const char* root : {"/config/torvex/Environ", "/data/torvex/Environ"}) {
            const std::string folder = home_.path().string() + root;
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "/txDialogs.ini") << "[Last Tools Options]\ngPolySmartType=2\n";
        }
    }
    bool TearOffPolygonPalette(WindowInfo* palette) {
        const WindowInfo frame = Frame();
        return TearOffToolsButton(kPolygonButton, "Polygon", frame.rect.CentreX() + 350,
                                  frame.rect.CentreY() - 250, palette);
    }
    std::vector<Rect> ButtonsOf(WindowInfo* palette) { return ButtonsOfPalette("Polygon", palette, 6); }
    // The saved polygon's def points.
    bool SavedPolygon(const std::string& name, std::vector<SavedPoint>* points) {
        const std::string path = Scratch() + "/" + name;
        if (!SaveAs(path)) {
            ADD_FAILURE() << "File > Save As saved nothing";
            return false;
        }
        std::vector<SavedEntity> saved;
        std::string why;
        if (!ReadSavedDocument(path, Scratch(), &saved, &why)) {
            ADD_FAILURE() << why;
            return false;
        }
        for (const SavedEntity& e : saved)
            if (e.type == kSavedPolygon) {
                *points = e.points;
                return true;
            }
        ADD_FAILURE() << Describe(saved);
        return false;
    }
};

TEST_F(DesktopEditObjectPoints, AVertexPickedInTheListIsMarkedAndItsTypedXRedrawsTheOutline) {
    OnePolygonPerOutline();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo palette;
    ASSERT_TRUE(TearOffPolygonPalette(&palette)) << "the Polygon button opened no \"Polygon:\" palette";
    const std::vector<Rect> cells = ButtonsOf(&palette);
    ASSERT_EQ(cells.size(), 6u);
    desktop_->Click(palette.rect.x + cells[kArbitraryPoints].CentreX(),
                    palette.rect.y + cells[kArbitraryPoints].CentreY());
    desktop_->Settle(1000);

    const WindowInfo frame = Frame();
    const int ax = frame.rect.CentreX() - 560, ay = frame.rect.CentreY() + 80;
    const int bx = ax + 200, by = ay;
    const int cx = ax + 100, cy = ay - 150;
    for (auto [x, y] : {std::pair{ax, ay}, std::pair{bx, by}, std::pair{cx, cy}, std::pair{ax, ay}}) {
        desktop_->Move(x, y);
        desktop_->Settle(400);
        desktop_->Click(x, y);
        desktop_->Settle(700);
    }
    desktop_->Settle(1000);
    std::vector<SavedPoint> drawn;
    ASSERT_TRUE(SavedPolygon("drawn.tx", &drawn)) << "no polygon was saved";
    ASSERT_EQ(drawn.size(), 4u) << "A, B, C and the closing A";
    ASSERT_GT(std::fabs(drawn[1].x - drawn[0].x), 0.0);
    // Pixels per document unit along X, from the clicks (which snap to the grid).
    const double scale = (bx - ax) / (drawn[1].x - drawn[0].x);

    // The snap hint stays where the pointer last was in the drawing: it is led
    // away from the polygon first (waiting until the busy program has drawn
    // it there), so no picture compared holds it near the vertices probed.
    const int ex = frame.rect.CentreX() + 250, ey = frame.rect.CentreY() + 250;
    const QImage led = desktop_->Capture();
    desktop_->Move(ex, ey);
    WaitUntil([&] { return ChangedNear(led, desktop_->Capture(), ex, ey, 20) > 6; }, 10000);
    Park();
    desktop_->Settle(1000);
    const QImage before = desktop_->Capture();
    KeepPicture(before, "edit-object-points-before.png");
    // Window > Edit Object: the polygon tab with its vertex list.
    WindowInfo window;
    ASSERT_NO_FATAL_FAILURE(OpenEditObject(&window));
    const QImage open = desktop_->Capture();
    KeepPicture(open, "edit-object-points-open.png");
    int listTop = 0, itemHeight = 0;
    ASSERT_TRUE(FindList(open, window.rect, &listTop, &itemHeight)) << "the polygon tab shows no vertex list";

    // The window stays clear of the vertices it marks.
    const Rect covered{window.rect.x - 8, window.rect.y - 30, window.rect.w + 16, window.rect.h + 38};
    ASSERT_FALSE(covered.Contains(ax, ay) || covered.Contains(bx, by)) << "the window covers the polygon";

    // The second vertex picked: the marker leaves A for B.
    desktop_->Click(window.rect.x + 120, listTop + itemHeight + itemHeight / 2);
    desktop_->Settle(1500);
    const QImage picked = desktop_->Capture();
    KeepPicture(picked, "edit-object-points-picked.png");
    EXPECT_GT(ChangedNear(open, picked, bx, by, 10), 6) << "no marker shows on the second vertex";
    EXPECT_GT(ChangedNear(open, picked, ax, ay, 10), 6) << "the first vertex keeps its marker";

    // A new X 100 pixels to the right, typed over what the field shows, then Apply.
    const double newX = drawn[1].x + 100.0 / scale;
    desktop_->Click(window.rect.x + 120, listTop - (kListTop - kXFieldMiddle));
    desktop_->Settle(500);
    desktop_->Key("End");
    desktop_->Key("shift+Home");
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", std::fabs(newX));
    // A leading minus goes as its key: xdotool would read it as an option.
    if (newX < 0)
        desktop_->Key("minus");
    desktop_->Type(text);
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(window.rect), "edit-object-points-typed.png");
    desktop_->Click(window.rect.x + kApplyX, window.rect.y + kApplyY);
    desktop_->Settle(2000);
    const QImage applied = desktop_->Capture();
    KeepPicture(applied, "edit-object-points-applied.png");
    // The bottom edge now runs on past B (the clicks snap to the grid, so
    // only its first part beyond B is probed).
    int ink = 0;
    for (int x = bx + 25; x <= bx + 65; ++x)
        for (int y = by - 3; y <= by + 3; ++y)
            if (Gray(open, x, y) - Gray(applied, x, y) > 60) {
                ++ink;
                break;
            }
    EXPECT_GT(ink, 30) << "the outline is not redrawn through the moved vertex";

    // Closing the window takes its marker away: the first vertex, marked
    // again by the reload, looks as before the window opened, its selection
    // handle included.
    // The redraw after the close may lag on a loaded machine, so the probe
    // waits for it; a marker left behind never clears.
    desktop_->Click(window.rect.x + kCloseX, window.rect.y + kCloseY);
    desktop_->Settle(1000);
    Park();
    QImage closed;
    WaitUntil(
        [&] {
            closed = desktop_->Capture();
            return ChangedNear(before, closed, ax, ay, 8) <= 2;
        },
        10000);
    KeepPicture(closed, "edit-object-points-closed.png");
    EXPECT_LE(ChangedNear(before, closed, ax, ay, 8), 2) << "a marker stays on the drawing";

    std::vector<SavedPoint> moved;
    ASSERT_TRUE(SavedPolygon("moved.tx", &moved));
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_NEAR(moved[1].x, newX, 1e-5);
    EXPECT_EQ(moved[1].y, drawn[1].y);
    EXPECT_EQ(moved[0].x, drawn[0].x);
    EXPECT_EQ(moved[2].x, drawn[2].x);
    EXPECT_EQ(moved[3].x, drawn[3].x);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
