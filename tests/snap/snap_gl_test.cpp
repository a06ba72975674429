// The snap feedback over OpenGL drawing windows (under xvfb-run): over the
// program's window, whose frames are copied into its backing image, and over
// a window whose OpenGL surface shows itself, where the feedback goes onto the
// surface's XOR overlay. Either way, erasing gives back the rendered picture
// bit for bit, and a repaint followed by the redraw's reset shows the same
// feedback again.
#include <gtest/gtest.h>

#include <QImage>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_windows_fixture.h"

namespace torvex::test {
namespace {

class SnapOverOpenGL : public ProgramWindowsFixture {
  protected:
    // The program's texts, for the hints.
    void WriteTexts() override { WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR); }
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        ASSERT_EQ(shell_Services().GLInitState(), 1);
        window_ = shell_Services().CreateDrawingWindow(1);
        ASSERT_GE(window_, 0);
        ASSERT_NE(gCurView, nullptr);
        for (double x : {-15.0, 15.0}) {
            const Pt3D a(x, -20, 0), b(x, 20, 0);
            auto* line = new LineClass(&a, &b);
            line->SetColor(Color8(0, 0, 0));
            ASSERT_TRUE(ModelList->Append(line));
        }
        gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        gCurView->SetViewWindow(-50, -50, -100, 50, 50, 100);
        gWindowsReady = 1;
        s_ = gSCData;
        ASSERT_NE(s_, nullptr);
        s_->Reset(2);
    }
    void TearDown() override {
        if (gSCData != nullptr)
            gSCData->Reset(2);
        gWindowsReady = 0;
        ProgramWindowsFixture::TearDown();
    }

    void Render() { view_Host().Redraw(*gCurView, RENDER_GOURAUD); }
    QWidget* Widget() const { return qwin_Widget(win_TableWindow(window_)); }
    QImage Picture() const { return qwin_WindowImage(win_TableWindow(window_))->copy(); }
    // An end point with two alignment lines through the rendered model.
    void Feedback() {
        s_->snap.point = Pt3D(15, 5, 0);
        s_->snap.kind = SNAP_ENDPOINT;
        gCurView->PointToScreen(s_->snap.point, &s_->snap.screenX, &s_->snap.screenY);
        s_->lineBase[0] = Pt3D(-15, 5, 0);
        s_->linePoint[0] = Pt3D(15, 5, 0);
        s_->lineKind[0] = ALIGN_ANGLE;
        s_->lineAngle[0] = 0.0;
        s_->lineBase[1] = Pt3D(15, -20, 0);
        s_->linePoint[1] = Pt3D(15, 20, 0);
        s_->lineKind[1] = ALIGN_NORMAL;
        s_->lineCount = 2;
    }

    int16_t window_ = -1;
    SCData* s_ = nullptr;
};

TEST_F(SnapOverOpenGL, TheWindowsImageIsRestoredBitForBit) {
    Render();
    const QImage rendered = Picture();
    ASSERT_NE(rendered.pixel(rendered.width() / 2, rendered.height() / 2), 0u);
    Feedback();
    s_->EraseOrDrawFeedback(1);
    const QImage shown = Picture();
    EXPECT_NE(shown, rendered);
    s_->EraseOrDrawFeedback(0);
    EXPECT_EQ(Picture(), rendered);

    // A new frame wipes the feedback and the reset after it draws it again.
    s_->EraseOrDrawFeedback(1);
    Render();
    EXPECT_EQ(Picture(), shown);
    s_->EraseOrDrawFeedback(0);
    EXPECT_EQ(Picture(), rendered);
}

TEST_F(SnapOverOpenGL, AShownSurfaceTakesTheFeedbackOnItsOverlay) {
    // The window's frames go to a surface that shows itself over the window.
    gl_DeleteContext(Widget());
    ASSERT_TRUE(SYS_3DLibInit(Widget()));
    GLSurface* surface = gl_SurfaceOf(Widget());
    ASSERT_NE(surface, nullptr);
    ASSERT_FALSE(surface->isHidden());
    Render();
    const QImage rendered = surface->Composite();
    const QImage windowImage = Picture();
    Feedback();
    s_->EraseOrDrawFeedback(1);
    const QImage shown = surface->Composite();
    EXPECT_NE(shown, rendered);
    EXPECT_EQ(Picture(), windowImage) << "the hidden backing image is left alone";
    s_->EraseOrDrawFeedback(0);
    EXPECT_EQ(surface->Composite(), rendered);

    // The overlay outlives a new frame: the reset after it keeps what is shown.
    s_->EraseOrDrawFeedback(1);
    Render();
    EXPECT_EQ(surface->Composite(), shown);
    s_->EraseOrDrawFeedback(0);
    EXPECT_EQ(surface->Composite(), rendered);
}

}  // namespace
}  // namespace torvex::test
