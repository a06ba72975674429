// The light page of the Edit Object window on the desktop, as a user meets
// it: a spot light placed with the Lights palette's Spot button and two
// clicks (its position, then where it shines), Window > Edit Object opened
// on it and "Flip Direction" clicked on its tab; the light's glyph, the
// cone from its position, is probed on the screen on each side of the
// position: it lay towards the second click and lies the other way after.
#include <gtest/gtest.h>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/screen_reading.h"

namespace torvex::desktop {
namespace {

// Window > Lights (the sixth row) and its Spot button; Window > Edit Object.
constexpr size_t kLightsRow = 5;
constexpr size_t kLightButtons = 7;
constexpr size_t kSpotButton = 1;
// The Flip Direction button's centre in the window's client area: the
// button's place on the page, below the tab strip.
constexpr int kFlipX = 160, kFlipY = 61;
// How far the cone reaches on the screen from the light's position.
constexpr int kShine = 120;

// The pixels that differ from the empty drawing in a band beside the
// light's position (side +1 right of it, -1 left), outside the boxes.
int GlyphPixels(const QImage& empty, const QImage& now, int x, int y, int side,
                const std::vector<Rect>& skip) {
    int n = 0;
    for (int py = y - kShine / 2; py <= y + kShine / 2; ++py)
        for (int d = 12; d <= kShine + 20; ++d) {
            const int px = x + side * d;
            if (px < 0 || py < 0 || px >= now.width() || py >= now.height())
                continue;
            bool covered = false;
            for (const Rect& r : skip)
                covered = covered || r.Contains(px, py);
            if (!covered && std::abs(qGray(empty.pixel(px, py)) - qGray(now.pixel(px, py))) > 40)
                ++n;
        }
    return n;
}

class DesktopEditObjectLight : public DesktopTest {};

TEST_F(DesktopEditObjectLight, FlipDirectionTurnsTheSpotLightsGlyph) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    // Right of the middle, where the window that opens there leaves both sides of the light clear.
    const int cx = frame.rect.CentreX() + 400, cy = frame.rect.CentreY();

    WindowInfo lights;
    std::vector<Rect> buttons;
    ASSERT_NO_FATAL_FAILURE(
        ShowPaletteFromWindowMenu(kLightsRow, "Lights", kLightButtons, &lights, &buttons));
    ASSERT_GT(buttons.size(), kSpotButton) << "the Lights palette shows no Spot button";
    const QImage empty = Still();
    desktop_->Click(lights.rect.x + buttons[kSpotButton].CentreX(),
                    lights.rect.y + buttons[kSpotButton].CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx, cy);
    desktop_->Settle(700);
    desktop_->Move(cx + kShine, cy);
    desktop_->Settle(500);
    desktop_->Click(cx + kShine, cy);
    desktop_->Settle(1000);
    // The Tools palette's Select button leaves the light tool; a click where
    // the cone's lines meet picks the light.
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_FALSE(cells.empty()) << "the Tools palette shows no Select button";
    desktop_->Click(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
    desktop_->Settle(1000);
    desktop_->Click(cx + 6, cy);
    desktop_->Settle(1000);
    const QImage placed = Still();
    KeepPicture(placed, "edit-object-light-placed.png");
    const std::vector<Rect> palettes{lights.rect, tools.rect};
    const int rightBefore = GlyphPixels(empty, placed, cx, cy, 1, palettes);
    const int leftBefore = GlyphPixels(empty, placed, cx, cy, -1, palettes);
    ASSERT_GT(rightBefore, 40) << "no light glyph shows towards the second click";
    ASSERT_GT(rightBefore, 2 * leftBefore) << "the glyph does not point towards the second click";

    WindowInfo window;
    ASSERT_NO_FATAL_FAILURE(OpenEditObject(&window));
    KeepPicture(desktop_->Capture(window.rect), "edit-object-light-tab.png");

    desktop_->Click(window.rect.x + kFlipX, window.rect.y + kFlipY);
    desktop_->Settle(2000);
    const QImage flipped = Still();
    KeepPicture(flipped, "edit-object-light-flipped.png");
    // The window with its frame and caption strip is left out of the probe.
    const std::vector<Rect> covered{
        lights.rect, Rect{window.rect.x - 8, window.rect.y - 30, window.rect.w + 16, window.rect.h + 38}};
    const int rightAfter = GlyphPixels(empty, flipped, cx, cy, 1, covered);
    const int leftAfter = GlyphPixels(empty, flipped, cx, cy, -1, covered);
    EXPECT_GT(leftAfter, 2 * rightAfter) << "the glyph was not redrawn pointing the other way (left "
                                         << leftAfter << ", right " << rightAfter << ")";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
