// The drawing window of the start-up is made before the drawing layer starts
// OpenGL (under xvfb-run): once it starts, that window draws its OpenGL
// frames and answers the View menu's zoom like any window made later. Its
// context is made by its first frame, not when the drawing layer starts.
#include <gtest/gtest.h>

#include <QImage>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_services.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_windows_fixture.h"

namespace torvex::test {
namespace {

constexpr int16_t kViewMenu = 132;
constexpr int16_t kZoomIn = 22;

class ProgramStartupWindow : public ProgramWindowsFixture {
  protected:
    // The darkest column of a pixel row between two columns, or -1.
    static int DarkColumn(const QImage& image, int row, int from, int to) {
        int best = -1, darkest = 3 * 256;
        for (int x = std::max(0, from); x < std::min(to, image.width()); ++x) {
            const QRgb p = image.pixel(x, row);
            const int sum = qRed(p) + qGreen(p) + qBlue(p);
            if (sum < darkest) {
                darkest = sum;
                best = x;
            }
        }
        return darkest < 3 * 128 ? best : -1;
    }
    // The column where the line at x = -15 crosses the row of y = -18.
    static QPoint LineAt() {
        int16_t h = 0, v = 0;
        gCurView->WorldToScreen(-15, -18, 0, &h, &v);
        return QPoint(h, v);
    }
};

TEST_F(ProgramStartupWindow, TheFirstWindowDrawsOpenGLFramesAndZooms) {
    // The start-up makes its first window while OpenGL is still off.
    ASSERT_EQ(globals->OpenGLAvailable, 0);
    const int16_t id = shell_Services().CreateDrawingWindow(1);
    ASSERT_GE(id, 0);
    HWND window = win_TableWindow(id);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(shell_Services().GLInitState(), 1);
    GLSurface* surface = gl_SurfaceOf(qwin_Widget(window));
    ASSERT_NE(surface, nullptr) << "the window has its surface once OpenGL is on";
    EXPECT_FALSE(surface->HasContext()) << "no context before the window's first frame";
    ASSERT_NE(gCurView, nullptr);
    ASSERT_NE(ModelList, nullptr);
    const Pt3D a(-15, -20, 0), b(-15, 20, 0);
    auto* line = new LineClass(&a, &b);
    line->SetColor(Color8(0, 0, 0));
    ASSERT_TRUE(ModelList->Append(line));
    gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    gCurView->SetViewWindow(-50, -50, -100, 50, 50, 100);
    // Shaded: every picture of the window is an OpenGL frame.
    gRenderOptions->staticMode = RENDER_GOURAUD;
    gRenderOptions->dynamicMode = RENDER_GOURAUD;
    view_Host().Redraw(*gCurView, RENDER_GOURAUD);
    EXPECT_TRUE(surface->HasContext()) << "the first frame made the context";

    const QImage* image = qwin_WindowImage(window);
    ASSERT_NE(image, nullptr);
    const QPoint before = LineAt();
    const QImage first = image->copy();
    EXPECT_NEAR(DarkColumn(first, before.y(), before.x() - 5, before.x() + 6), before.x(), 1)
        << "the window shows no OpenGL frame";

    app_DoMenuCommand(kViewMenu, kZoomIn);
    const QPoint after = LineAt();
    ASSERT_LT(after.x(), before.x() - 10) << "the view did not zoom";
    const QImage second = image->copy();
    EXPECT_NE(second, first);
    EXPECT_NEAR(DarkColumn(second, after.y(), after.x() - 5, after.x() + 6), after.x(), 1)
        << "the zoomed picture is not shown";
    EXPECT_EQ(DarkColumn(second, before.y(), before.x() - 2, before.x() + 3), -1)
        << "the picture before the zoom is still shown";
}

}  // namespace
}  // namespace torvex::test
