// What the desktop cases of the dimension tools share: the Tools palette's
// Dimension button torn off into the "Dimen:" palette, its buttons read from
// the screen, clicks with a settle, the Tools palette's buttons, a picture
// taken with the pointer parked away, and the pixels two pictures differ by.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {

class DimenDesktopTest : public DesktopTest {
  protected:
    static constexpr size_t kDimensionButton = 8;
    static constexpr size_t kDimenItems = 14;
    void ClickAt(int x, int y, int settle = 700) {
        desktop_->Click(x, y);
        desktop_->Settle(settle);
    }
    bool TearOffDimenPalette(WindowInfo* palette) {
        const WindowInfo frame = Frame();
        return TearOffToolsButton(kDimensionButton, "Dimension", frame.rect.CentreX() + 150,
                                  frame.rect.y + 140, palette);
    }
    std::vector<Rect> ButtonsOf(WindowInfo* palette, QImage* picture) {
        return ButtonsOfPalette("Dimension", palette, kDimenItems - 1, picture);
    }
    void ClickTool(const WindowInfo& palette, const Rect& cell) {
        ClickAt(palette.rect.x + cell.CentreX(), palette.rect.y + cell.CentreY(), 1000);
    }
    void ClickToolsButton(size_t button) {
        WindowInfo tools;
        const std::vector<Rect> cells = ToolsButtons(&tools);
        ASSERT_GT(cells.size(), button);
        ClickAt(tools.rect.x + cells[button].CentreX(), tools.rect.y + cells[button].CentreY(), 1000);
    }
    QImage Away() {
        const WindowInfo frame = Frame();
        desktop_->Move(frame.rect.x + 160, frame.rect.y + frame.rect.h - 160);
        desktop_->Settle(1200);
        return desktop_->Capture();
    }
    static int Changed(const QImage& a, const QImage& b, int x0, int y0, int x1, int y1) {
        return DifferingPixels(
            a, b, Rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1});
    }
};

}  // namespace torvex::desktop
