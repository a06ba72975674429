// The edit bar's fields on the desktop, as a user meets them: a line drawn
// with the Tools palette's Line button fills the bar at the bottom of the
// frame (X, Y, Z, dX, dY, dZ, Length, Angle). A double click on a field
// selects the word under the pointer, a triple click the field's whole text,
// and Control+A after a click into a field selects its text, as the
// toolkit's text fields do (not Edit > Select All, whose shortcut it also
// is): the selection shows in the field's highlight colour. The number typed
// over the selected Length then makes the line that long.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The line tool's fields: Y, dX and Length.
constexpr size_t kYField = 1, kDxField = 3, kLengthField = 6;

class EditBarFields : public DesktopTest {
  protected:
    // The edit boxes of the bar, left to right: the white boxes 50 to 120
    // pixels wide on the lowest row near the frame's bottom that holds at
    // least six of them.
    std::vector<Rect> Boxes(const QImage& screen) {
        const WindowInfo frame = Frame();
        const int bottom = frame.rect.y + frame.rect.h;
        for (int y = bottom - 15; y > bottom - 90 && y > 0; --y) {
            std::vector<Rect> boxes;
            int start = -1;
            for (int x = 0; x <= screen.width(); ++x) {
                const bool white = x < screen.width() && screen.pixel(x, y) == qRgb(255, 255, 255);
                if (white && start < 0)
                    start = x;
                if (!white && start >= 0) {
                    if (x - start >= 50 && x - start <= 120)
                        boxes.push_back(WhiteAround(screen, start, x - start, y));
                    start = -1;
                }
            }
            if (boxes.size() >= 6)
                return boxes;
        }
        return {};
    }
    // The white inside of a box from a white run of one of its rows: the
    // rows above and below that are white in the run's middle.
    static Rect WhiteAround(const QImage& screen, int x, int w, int y) {
        const int mid = x + w / 2;
        auto white = [&](int row) { return screen.pixel(mid, row) == qRgb(255, 255, 255); };
        int top = y, bottom = y;
        while (top > 0 && white(top - 1))
            --top;
        while (bottom + 1 < screen.height() && white(bottom + 1))
            ++bottom;
        return {x, top, w, bottom - top + 1};
    }
    // The pixels inside a box (its border left out) in a highlight colour:
    // clearly blue, as the toolkit paints selected text.
    static int Highlighted(const QImage& screen, const Rect& box) {
        int n = 0;
        for (int y = box.y + 1; y < box.y + box.h - 1; ++y)
            for (int x = box.x + 1; x < box.x + box.w - 1; ++x) {
                const QRgb p = screen.pixel(x, y);
                n += qBlue(p) > 150 && qBlue(p) > qRed(p) + 60 ? 1 : 0;
            }
        return n;
    }
    // Waits for the screen to settle and counts the box's highlight.
    int HighlightOf(const Rect& box) {
        desktop_->Settle(1500);
        return Highlighted(desktop_->Capture(), box);
    }
};

TEST_F(EditBarFields, ClicksAndControlASelectAFieldsTextAsTheToolkitsFieldsDo) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GE(cells.size(), 2u) << "the Tools palette shows no Line button";
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150, cy = frame.rect.CentreY();
    desktop_->Click(tools.rect.x + cells[1].CentreX(), tools.rect.y + cells[1].CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx - 100, cy);
    desktop_->Settle(700);
    desktop_->Click(cx + 100, cy);
    const QImage drawn = Still();
    const std::vector<Rect> boxes = Boxes(drawn);
    ASSERT_GT(boxes.size(), kLengthField) << "the bar shows no fields for the line";
    for (const Rect& box : boxes)
        EXPECT_EQ(Highlighted(drawn, box), 0) << "a field shows a selection before any click";

    // A double click on the Y field's number selects a word of it; a triple
    // click on dX its whole text.
    const Rect& y = boxes[kYField];
    desktop_->MultiClick(y.x + 14, y.CentreY(), 2);
    EXPECT_GT(HighlightOf(y), 10) << "a double click selected nothing";
    const Rect& dx = boxes[kDxField];
    desktop_->MultiClick(dx.x + 8, dx.CentreY(), 3);
    EXPECT_GT(HighlightOf(dx), 10) << "a triple click selected nothing";
    KeepPicture(desktop_->Capture({0, y.y - 10, frame.rect.w, 40}), "edit-fields-clicks.png");

    // A click behind the Length field's text puts the caret there; Control+A
    // then selects the text, and what is typed replaces it.
    const Rect& length = boxes[kLengthField];
    desktop_->Click(length.x + length.w - 6, length.CentreY());
    EXPECT_EQ(HighlightOf(length), 0) << "a single click selects nothing";
    desktop_->Key("ctrl+a");
    EXPECT_GT(HighlightOf(length), 10) << "Control+A did not select the field's text";
    KeepPicture(desktop_->Capture({0, y.y - 10, frame.rect.w, 40}), "edit-fields-control-a.png");
    desktop_->Type("6");
    desktop_->Key("Return");
    const QImage longer = Still();
    KeepPicture(longer, "edit-fields-length.png");
    // The line runs on to twice its length, from the same start.
    const Rect beyond{cx + 120, cy - 12, 180, 25};
    EXPECT_GT(DifferingPixels(drawn, longer, beyond), 100) << "the typed length did not reach the line";
    desktop_->Key("Escape");
    desktop_->Settle(700);
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
