// The suite's drawing-view sheet (a red block and a framed front view of it, made
// by the suite's document writer) opened in the program, fitted, with the Sheet
// Tools palette shown from the Window menu: the starting point of the cases
// that derive views from that front view by real clicks.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {

// The sheet's model curves are drawn in red.
inline bool Red(QRgb p) {
    return qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90;
}

// The bounds and count of a set of pixels.
struct PixelBox {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, n = 0;
    void Add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        ++n;
    }
};

struct DrawingViewSheet {
    WindowInfo frame;
    WindowInfo palette;
    std::vector<Rect> cells;  // the palette's six buttons, in its own coordinates
    QImage before;            // the screen with the pointer parked, before any tool ran
    PixelBox view;            // the front view's red curves (right of the block)
    std::set<xcb_window_t> ids;
};

// The desktop is a virtual base: a case may join these steps with another
// fixture's (the sketch's) on the one program and screen.
class DrawingViewSheetTest : public virtual DesktopTest {
  protected:
    // Writes and opens the sheet, shows the palette and finds the view; the
    // screen before any tool is kept as `picture`. Failures are fatal.
    void OpenSheetWithTools(const std::string& picture, DrawingViewSheet* sheet) {
        ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene("drawingview", "drawingview.tx", &sheet->ids));
        sheet->frame = Frame();
        const WindowInfo& frame = sheet->frame;
        ParkInFrame(frame);
        for (const std::string& stuck : AnswerNewWindows(sheet->ids))
            ADD_FAILURE() << stuck;

        ASSERT_NO_FATAL_FAILURE(
            ShowPaletteFromWindowMenu(kSheetToolsRow, "Sheet Tools", 6, &sheet->palette, &sheet->cells));
        ASSERT_EQ(sheet->cells.size(), 6u) << "the palette shows no six buttons";
        const WindowInfo& palette = sheet->palette;

        // The view's curves: the right half of the red on the sheet (the block is the left).
        sheet->before = ParkInFrame(frame);
        KeepPicture(sheet->before, picture);
        PixelBox red;
        for (int y = frame.rect.y + 60; y < frame.rect.y + frame.rect.h - 30; ++y)
            for (int x = frame.rect.x + 5; x < frame.rect.x + frame.rect.w - 5; ++x)
                if (!palette.rect.Contains(x, y) && Red(sheet->before.pixel(x, y)))
                    red.Add(x, y);
        ASSERT_GT(red.n, 200) << "neither the block nor the view's curves show";
        const int split = (red.x0 + red.x1) / 2;
        for (int y = red.y0; y <= red.y1; ++y)
            for (int x = split; x <= red.x1; ++x)
                if (Red(sheet->before.pixel(x, y)))
                    sheet->view.Add(x, y);
        ASSERT_GT(sheet->view.n, 40) << "the view shows no curves right of the block";
    }
};

}  // namespace torvex::desktop
