// The trackball panel and the mouse gestures in the program's wiring (Qt
// offscreen, the real frame): the shell makes, turns with and deletes the
// panel, the window table draws it and passes its double clicks and window
// command, the input layer hands it the presses in its window, and the
// shell's Control+Shift hook takes a stroke in the drawing window as a
// gesture; the 3D mouse asks the panel for its centre.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "modeling/display/window/window_geometry.h"
#include "modeling/display/window/window_services.h"
#include "modeling/input/input_wait.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/windows/wintablewin.h"
#include "modeling/winfiles/spacemouse.h"
#include "platform/win/winpaint.h"
#include "tests/main/program_windows_fixture.h"

namespace torvex::test {
namespace {

class ProgramTrackball : public ProgramWindowsFixture {
  protected:
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        drawing_ = shell_Services().CreateDrawingWindow(1);
        ASSERT_GE(drawing_, 0);
        // The drawing windows serve input once start-up has finished.
        gWindowsReady = 1;
        win_ResetEventState();
    }
    void TearDown() override {
        shell_Services().TreeDelete();
        globals->SetControlShiftKeyHook(nullptr);
        gLeaveTool = 0;
        gWindowsReady = 0;
        ProgramWindowsFixture::TearDown();
    }
    void Drain() {
        for (int guard = 0; guard < 5000; ++guard) {
            globals->EventReady = 0;
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
            if (globals->EventReady && qwin_QueueLength() == 0)
                break;
        }
    }

    int16_t drawing_ = -1;
};

TEST_F(ProgramTrackball, TheShellMakesAndTurnsThePanelAndTheWindowTableServesIt) {
    ShellServices& shell = shell_Services();
    WindowServices& windows = win_WindowServices();
    EXPECT_FALSE(windows.TrackballExists());
    shell.TreeCreate();
    ASSERT_NE(gTrackball, nullptr);
    EXPECT_TRUE(windows.TrackballExists());
    TableWindowRecord* panel = nullptr;
    ASSERT_TRUE(win_FindWindow(gTrackball->window, &panel));
    EXPECT_EQ(panel->kind, WIN_KIND_TRACKBALL);
    EXPECT_FALSE(globals->IsPaletteShown(TBALL_PALETTE_SLOT)) << "the panel starts hidden";

    // The 3D mouse turns about the panel's fixed centre when the panel uses one.
    Pt3D origin;
    EXPECT_FALSE(spacemouse_Services().TrackballOrigin(&origin));
    gTrackball->centreMode = TBALL_CENTRE_FIXED;
    gTrackball->centre = Pt3D(1, 2, 3);
    ASSERT_TRUE(spacemouse_Services().TrackballOrigin(&origin));
    EXPECT_EQ(origin.z, 3.0);

    // The View menu's rotation: about the screen's Y axis on the user view.
    const Pt3D eye = gCurView->Data().eye;
    shell.TreeCommand(3);
    EXPECT_NE(gCurView->Data().eye.x, eye.x);

    // The Window menu's trackball row shows it; the table's repaint draws it.
    app_DoMenuCommand(138, 12);
    EXPECT_TRUE(globals->IsPaletteShown(TBALL_PALETTE_SLOT));
    QImage* image = qwin_WindowImage(win_TableWindow(gTrackball->window));
    ASSERT_NE(image, nullptr);
    image->fill(qRgb(1, 2, 3));
    win_RedrawWindow(panel);
    EXPECT_NE(image->pixel(50, 52), qRgb(1, 2, 3)) << "drawn through the window table";

    // The window command toggles the face; a double click on the face button too.
    win_WindowMenuCommand(panel);
    EXPECT_EQ(gTrackball->face, TBALL_FACE_FULL);
    windows.TrackballClick(90, 8);
    EXPECT_EQ(gTrackball->face, TBALL_FACE_COMPACT);

    shell.TreeDelete();
    EXPECT_EQ(gTrackball, nullptr);
    EXPECT_FALSE(windows.TrackballExists());
}

TEST_F(ProgramTrackball, APressInThePanelReachesItThroughTheInputLayer) {
    shell_Services().TreeCreate();
    ASSERT_NE(gTrackball, nullptr);
    gTrackball->face = TBALL_FACE_FULL;
    globals->SetPaletteShown(TBALL_PALETTE_SLOT, true);
    win_ActivateWindow(gTrackball->window, 2);
    Drain();
    QWidget* panel = qwin_Widget(win_TableWindow(gTrackball->window));
    gLeaveTool = 0;
    // The click, and a move after it that ends the input layer's wait for the release.
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(50, 52));
    QTest::mouseMove(panel, QPoint(52, 54));
    input_GetEvent(nullptr, nullptr, nullptr, nullptr, INPUT_WAIT_PASS, nullptr);
    EXPECT_EQ(gTrackball->spin, 1) << "the centre button switched spinning on";
}

TEST_F(ProgramTrackball, TheControlShiftHookTakesAStrokeAsAGesture) {
    globals->SetControlShiftKeyHook(shell_Services().StrokeHook());
    gLeaveTool = 0;  // as at the start of every pass of the main loop
    const ViewWindow before = gCurView->CurrentWindow();
    QWidget* w = qwin_Widget(win_TableWindow(drawing_));
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::keyPress(w, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(w, Qt::Key_Shift, both);
    QTest::mousePress(w, Qt::LeftButton, both, QPoint(40, 40));
    for (int i = 0; i <= 20; ++i)
        QTest::mouseMove(w, QPoint(40 + 5 * i, 40 + 5 * i));
    QTest::mouseRelease(w, Qt::LeftButton, both, QPoint(140, 140));
    QTest::keyRelease(w, Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyRelease(w, Qt::Key_Control, Qt::NoModifier);
    Drain();
    const ViewWindow after = gCurView->CurrentWindow();
    EXPECT_LT(after.max.x - after.min.x, before.max.x - before.min.x) << "the diagonal zoomed in";
}

}  // namespace
}  // namespace torvex::test
