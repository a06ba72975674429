// Selection handles in OpenGL drawing windows (under xvfb-run): a selected
// line shows its handles at both ends over the rendered frame, whether the
// frames are copied into the window's backing image or the surface shows
// itself over the window, and a redraw after deselection shows none.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/selection/hittest/handles.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_windows_fixture.h"

namespace torvex::test {
namespace {

struct Pixel {
    int x = 0;
    int y = 0;
};

class HandlesOverOpenGL : public ProgramWindowsFixture {
  protected:
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        ASSERT_EQ(shell_Services().GLInitState(), 1);
        window_ = shell_Services().CreateDrawingWindow(1);
        ASSERT_GE(window_, 0);
        ASSERT_NE(gCurView, nullptr);
        if (gSelect == nullptr) {
            selection_Create();
            madeSelection_ = true;
        }
        ASSERT_NE(gSelect, nullptr);
        // One vertical line in a top view: its ends are the handle points.
        const Pt3D a(0, -20, 0), b(0, 20, 0);
        auto* line = new LineClass(&a, &b);
        line->SetColor(Color8(0, 0, 0));
        ASSERT_TRUE(ModelList->Append(line));
        gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        gCurView->SetViewWindow(-50, -50, -100, 50, 50, 100);
        gWindowsReady = 1;
        ends_[0] = ScreenOf(a);
        ends_[1] = ScreenOf(b);
        between_ = ScreenOf(Pt3D(0, 15, 0));  // clear of the work plane's grid
    }
    void TearDown() override {
        if (gSelect != nullptr)
            gSelect->DeselectAll(false);
        if (madeSelection_)
            selection_Delete();
        gWindowsReady = 0;
        ProgramWindowsFixture::TearDown();
    }

    static Pixel ScreenOf(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(p, &x, &y);
        return Pixel{x, y};
    }
    void Render() { view_Host().Redraw(*gCurView, RENDER_GOURAUD); }
    QWidget* Widget() const { return qwin_Widget(win_TableWindow(window_)); }
    QImage WindowPicture() const { return qwin_WindowImage(win_TableWindow(window_))->copy(); }

    // The pixels of a handle square beside a vertical line (off the line
    // itself, which OpenGL may draw a pixel to either side of the mapped column),
    // at a point.
    static std::vector<Pixel> BesideTheLine(const Pixel& p) {
        return {{p.x - 2, p.y - 2}, {p.x + 2, p.y - 2}, {p.x - 2, p.y + 2},
                {p.x + 2, p.y + 2}, {p.x + 2, p.y},     {p.x - 2, p.y}};
    }

    // Renders, selects the line, renders again and deselects, reading the
    // picture through shown at each step.
    void Check(const std::function<QImage()>& shown) {
        Render();
        const QImage before = shown();
        ASSERT_FALSE(before.isNull());
        const QRgb background = before.pixel(ends_[0].x + 2, ends_[0].y + 2);
        for (const Pixel& end : ends_)
            for (const Pixel& p : BesideTheLine(end))
                ASSERT_EQ(before.pixel(p.x, p.y), background) << "no handle before the selection";

        ASSERT_TRUE(gSelect->SelectAll(1, 0));
        ASSERT_EQ(gSelect->SelList().size(), 1u);
        Render();
        const QImage selected = shown();
        for (const Pixel& end : ends_)
            for (const Pixel& p : BesideTheLine(end))
                EXPECT_NE(selected.pixel(p.x, p.y), background)
                    << "a handle pixel at " << p.x << "," << p.y << " of the end " << end.x << "," << end.y;
        // Only the ends carry handles: beside the line between them and just outside a
        // square the picture is as rendered.
        for (const Pixel& p : BesideTheLine(between_))
            EXPECT_EQ(selected.pixel(p.x, p.y), background);
        EXPECT_EQ(selected.pixel(ends_[0].x + 3, ends_[0].y), background);
        EXPECT_EQ(selected.pixel(ends_[1].x - 3, ends_[1].y), background);

        gSelect->DeselectAll(true);
        ASSERT_TRUE(gSelect->SelList().empty());
        Render();
        const QImage after = shown();
        for (const Pixel& end : ends_)
            for (const Pixel& p : BesideTheLine(end))
                EXPECT_EQ(after.pixel(p.x, p.y), background) << "the handles are gone after deselection";
        EXPECT_EQ(after, before);
    }

    int16_t window_ = -1;
    bool madeSelection_ = false;
    Pixel ends_[2];
    Pixel between_;
};

TEST_F(HandlesOverOpenGL, ASelectedLineShowsHandlesInTheWindowsImage) {
    Check([this] { return WindowPicture(); });
}

TEST_F(HandlesOverOpenGL, ASelectedLineShowsHandlesOverAShownSurface) {
    // The window's frames go to a surface that shows itself over the window.
    gl_DeleteContext(Widget());
    ASSERT_TRUE(SYS_3DLibInit(Widget()));
    GLSurface* surface = gl_SurfaceOf(Widget());
    ASSERT_NE(surface, nullptr);
    ASSERT_FALSE(surface->isHidden());
    Check([surface] { return surface->Composite(); });
}

}  // namespace
}  // namespace torvex::test
