// Selection handles on the desktop: a polygon filled with a pattern and a
// point entity (a document of the suite's own writer, opened by File > Open
// and fitted), each picked by a click of the Select tool, show their handle
// squares where they are, the polygon's at its two corners and the point's
// on the point, drawn once and not drawn and then inverted away by a second
// drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The rectangle's outline, as the writer draws it, and the point's green.
bool Red(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}
bool Green(QRgb p) {
    return qGreen(p) > 150 && qRed(p) < 60 && qBlue(p) < 60;
}

// The box of the pixels of a picture that pass the test; empty when none do.
template <class Test>
Rect BoxWhere(const QImage& image, Test test) {
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The square a handle takes about a screen point, with room for rounding.
Rect AroundPoint(int x, int y) {
    return Rect{x - 7, y - 7, 15, 15};
}

class SelectionHandles : public DesktopTest {
  protected:
    // The screen with the pointer resting in an empty corner of the drawing,
    // so that the snap mark lies there and not over a handle.
    QImage Away() {
        const WindowInfo frame = Frame();
        desktop_->Move(frame.rect.x + 160, frame.rect.y + frame.rect.h - 160);
        desktop_->Settle(1200);
        return desktop_->Capture();
    }
};

TEST_F(SelectionHandles, APickedPolygonAndAPickedPointShowTheirHandles) {
    const std::string path = Scratch() + "/marks.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "marks", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    WindowInfo tools;
    const std::vector<Rect> buttons = ToolsButtons(&tools);
    ASSERT_FALSE(buttons.empty()) << "the Tools palette does not show";
    desktop_->Click(tools.rect.x + buttons[0].CentreX(), tools.rect.y + buttons[0].CentreY());
    desktop_->Settle(1000);
    const QImage shown = Away();
    KeepPicture(shown, "handles-shown.png");
    const Rect outline = BoxWhere(shown, Red);
    ASSERT_GT(outline.w, 40) << "the rectangle does not show";
    const Rect point = BoxWhere(shown, Green);
    ASSERT_FALSE(point.Empty()) << "the point does not show";

    // The rectangle picked on its top side: its handles at the corners of its
    // first and last points, (-20, -10) and (20, 10), lower left and upper right.
    desktop_->Click(outline.CentreX(), outline.y);
    desktop_->Settle(1200);
    const QImage polygon = Away();
    KeepPicture(polygon, "handles-polygon.png");
    EXPECT_TRUE(HasHandleSquare(shown, polygon, AroundPoint(outline.x, outline.y + outline.h - 1), 5))
        << "the picked polygon shows no handle at its first corner";
    EXPECT_TRUE(HasHandleSquare(shown, polygon, AroundPoint(outline.x + outline.w - 1, outline.y), 5))
        << "the picked polygon shows no handle at its second corner";

    // The point picked: its handle on it.
    desktop_->Click(point.CentreX(), point.CentreY());
    desktop_->Settle(1200);
    const QImage picked = Away();
    KeepPicture(picked, "handles-point.png");
    EXPECT_TRUE(HasHandleSquare(polygon, picked, AroundPoint(point.CentreX(), point.CentreY()), 5))
        << "the picked point shows no handle";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
