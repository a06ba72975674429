// One scene drawn through a real drawing window on an X server (Xvfb) and read
// back from the screen equals the same scene drawn on a bare image, pixel for
// pixel: what the port draws is what the window shows.
#include <QGuiApplication>
#include <QScreen>
#include <QtTest/QTest>

#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "tests/windows/windows_fixture.h"

namespace torvex::test {
namespace {

constexpr int kW = 240;
constexpr int kH = 160;

// The scene: every kind of drawing the port does, on whatever port is current.
void DrawScene() {
    win2d_SetColor(Color8(20, 40, 200));
    win2d_FillRect(2, 5, 5, 60, 40, 0);
    win2d_SetColor(Color8(200, 30, 30));
    win2d_FillRect(4, 65, 5, 120, 40, 9);
    win2d_SetPenStyle(1, 1, 1);
    win2d_DrawLine(5, 50, 230, 70);
    win2d_SetPenStyle(2, 1, 27);
    win2d_FrameRect(10, 80, 110, 150);
    win2d_SetPenStyle(1, 3, 1);
    win2d_SetColor(Color8(0, 150, 0));
    win2d_MoveTo(130, 90);
    win2d_LineTo(220, 150);
    const int16_t xs[5] = {130, 230, 160, 200, 140};
    const int16_t ys[5] = {10, 20, 60, 55, 40};
    win2d_FillPolygon(3, 5, xs, ys, 1);
    win2d_DrawEllipse(2, 150, 100, 200, 140, 0);
    win2d_DrawCrossMark(120, 120);
    win2d_FillRect(9, 20, 90, 60, 120, 0);
    QImage bitmap(16, 12, QImage::Format_RGB32);
    bitmap.fill(0xFFFFCC00u);
    const Win2dImage handle = win2d_MakeImage(bitmap);
    win2d_DrawBitmap(2, 70, 100, 102, 124, &handle, 0);
    win2d_SetFont(2, 14, 1);
    win2d_SetColor(Color8(0, 0, 0));
    win2d_DrawText(12, 75, "Torvex 2D");
    win2d_DrawLabel(140, 78, "Endpoint", 0);
}

class ScreenTest : public WindowsTest {};

TEST_F(ScreenTest, WindowShowsExactlyWhatThePortDrew) {
    font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
    font_LoadFonts();
    win2d_ResetState();
    QWidget* frame = qwin_OuterWidget(frame_);
    ASSERT_NE(frame, nullptr);
    frame->setGeometry(20, 20, 600, 460);
    ShowWindow(frame_, 1);
    HWND window = AddDrawingWindow(2, 10, 10, kW + 40, kH + 60);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    Drain();
    QTest::qWait(50);
    Drain();

    Win2dDC* dc = win2d_WindowDC(window);
    ASSERT_NE(dc, nullptr);
    ASSERT_TRUE(dc->CanDraw());
    ASSERT_GE(dc->Width(), kW);
    ASSERT_GE(dc->Height(), kH);

    // The same scene on a bare image that starts as the window's picture.
    QImage offscreen = win2d_DCImage(*dc)->copy(0, 0, kW, kH).convertToFormat(QImage::Format_ARGB32);
    {
        Win2dImageDC bare(&offscreen);
        win2d_PortGuard guard(&bare);
        DrawScene();
    }
    win2d_ResetState();
    win2d_FreeLabels();
    {
        win2d_PortGuard guard(dc);
        DrawScene();
    }

    QWidget* surface = qwin_Widget(window);
    ASSERT_NE(surface, nullptr);
    QImage onScreen;
    const QPoint origin = surface->mapToGlobal(QPoint(0, 0));
    for (int tries = 0; tries < 50; ++tries) {
        QTest::qWait(40);
        onScreen = QGuiApplication::primaryScreen()->grabWindow(0, origin.x(), origin.y(), kW, kH).toImage();
        onScreen = onScreen.convertToFormat(QImage::Format_ARGB32);
        if (onScreen == offscreen)
            break;
    }
    ASSERT_EQ(onScreen.size(), offscreen.size());
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            differing += onScreen.pixel(x, y) != offscreen.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_NE(offscreen.pixel(30, 20), offscreen.pixel(3, 3));  // the scene is there at all
    font_SetFamilySource(nullptr);
}

}  // namespace
}  // namespace torvex::test
