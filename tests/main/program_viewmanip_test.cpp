// Rotation of the view in a real drawing window through the program's wiring,
// under xvfb-run: started from the view palette's rotation item, a drag played from a journal through the
// real getter turns the camera, the OpenGL picture in the window follows (two vertical lines either side of
// the pivot move towards it by the cosine of the turn), and the release draws the view again in the static
// mode.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <filesystem>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/window_records.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_wait.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/tools/viewmanip/viewmanip.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winpaint.h"
#include "tests/main/program_windows_fixture.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/script_journal.h"

namespace torvex::test {
namespace {

class ProgramViewManip : public ProgramWindowsFixture {
  protected:
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        ASSERT_EQ(shell_Services().GLInitState(), 1);
        gLeaveTool = 0;
    }
    void TearDown() override {
        script_.Stop();
        Journal::SetBackend(nullptr);
        gLeaveTool = 0;
        gWindowsReady = 0;
        ProgramWindowsFixture::TearDown();
    }

    // The darkest column of a pixel row between two columns.
    static int DarkColumn(const QImage& image, int row, int from, int to) {
        int best = -1, darkest = 3 * 256;
        for (int x = from; x < to; ++x) {
            const QRgb p = image.pixel(x, row);
            const int sum = qRed(p) + qGreen(p) + qBlue(p);
            if (sum < darkest) {
                darkest = sum;
                best = x;
            }
        }
        return darkest < 3 * 128 ? best : -1;
    }

    ScriptJournal script_;
};

TEST_F(ProgramViewManip, ADragTurnsTheRenderedModel) {
    const int16_t id = shell_Services().CreateDrawingWindow(1);
    ASSERT_GE(id, 0);
    HWND window = win_TableWindow(id);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(gCurView, nullptr);
    ASSERT_NE(ModelList, nullptr);
    // Two lines along Y at x = -15 and x = 15, seen from above.
    for (double x : {-15.0, 15.0}) {
        const Pt3D a(x, -20, 0), b(x, 20, 0);
        auto* line = new LineClass(&a, &b);
        line->SetColor(Color8(0, 0, 0));
        ASSERT_TRUE(ModelList->Append(line));
    }
    gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    gCurView->SetViewWindow(-50, -50, -100, 50, 50, 100);
    gRenderOptions->staticMode = RENDER_GOURAUD;
    gRenderOptions->dynamicMode = RENDER_WIREFRAME;
    view_Host().Redraw(*gCurView, RENDER_GOURAUD);

    const QImage* image = qwin_WindowImage(window);
    ASSERT_NE(image, nullptr);
    int16_t ch = 0, cv = 0, lh = 0, lv = 0;
    gCurView->WorldToScreen(0, 0, 0, &ch, &cv);
    gCurView->WorldToScreen(-15, 0, 0, &lh, &lv);
    const int offset = ch - lh;
    ASSERT_GT(offset, 20);
    // A row near the lines' lower ends, clear of the work plane's grid drawn about the origin.
    int16_t rh = 0, rv = 0;
    gCurView->WorldToScreen(0, -18, 0, &rh, &rv);
    const int row = rv;
    const QImage before = image->copy();
    EXPECT_NEAR(DarkColumn(before, row, 0, ch), lh, 1);
    EXPECT_NEAR(DarkColumn(before, row, ch + 1, before.width()), ch + offset, 1);

    // Press on the pivot, move 60 pixels right (300 with the five-fold gain), release.
    gWindowsReady = 1;
    Journal::SetBackend(&script_);
    script_.Start(
        JournalBuilder(id).At(1000).Press(ch, cv).Move(ch + 60, cv, 1).Release(ch + 60, cv).Empty().Events());
    // The view palette's rotation item runs the tool through the program's wiring.
    EXPECT_TRUE(viewtool_Services().DynRotate(VIEWTOOL_FROM_COMMAND));
    EXPECT_FALSE(script_.RanOut());

    const ViewData& v = gCurView->Data();
    const double radius = std::trunc(0.45 * (v.viewMax.x - v.viewMin.x) * v.xScale);
    const double turn = std::asin(300.0 / radius);
    EXPECT_LT(v.eye.x, 0.0) << "the camera goes round against the drag";
    // Both lines stay vertical and come closer to the pivot's column by the cosine.
    const int expected = static_cast<int>(std::lround(offset * std::cos(turn)));
    const QImage after = image->copy();
    EXPECT_NE(after, before);
    EXPECT_NEAR(DarkColumn(after, row, 0, ch), ch - expected, 2);
    EXPECT_NEAR(DarkColumn(after, row, ch + 1, after.width()), ch + expected, 2);
    EXPECT_EQ(DarkColumn(after, row, lh - 1, lh + 2), -1) << "the old place is clear";
    // The last picture was drawn in the static mode, and the tool let go of its state.
    EXPECT_EQ(gRenderOptions->passMode, RENDER_GOURAUD);
    EXPECT_EQ(gRenderOptions->dynamicNow, 0);
    EXPECT_EQ(globals->GetMenuCommandHook(), nullptr);
}

// The angle fields are the edit bar's: typed angles committed with Enter turn
// the view, an automatic apply does not, and the tool's end clears the bar.
TEST_F(ProgramViewManip, TheAngleFieldsAreTheEditBars) {
    ShellServices& shell = shell_Services();
    shell.StatusBarCreateLower();
    ASSERT_NE(gEditBarWindow, -1);
    shell.EditBarCreate();
    ASSERT_GE(shell.CreateDrawingWindow(1), 0);
    EditBar* bar = editbar_Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(gCurView, nullptr);
    gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));

    view_ShowAngleBar();
    EXPECT_EQ(std::stod(bar->FieldText(0)), 0.0);
    bar->SetFieldText(0, "90");
    bar->Commit(1);
    EXPECT_NEAR(gCurView->Data().eye.z, 100.0, 1e-9) << "an automatic apply changes nothing";
    bar->Commit(0);
    EXPECT_NEAR(gCurView->Data().eye.y, -100.0, 1e-6);
    EXPECT_NEAR(gCurView->Data().eye.z, 0.0, 1e-6);

    viewmanip_Services().ClearEditBar();
    bar->SetFieldText(0, "90");
    bar->Commit(0);
    EXPECT_NEAR(gCurView->Data().eye.y, -100.0, 1e-6) << "no handler after the bar was cleared";
    shell.EditBarDelete();
}

// Zoom Up's scale field is the edit bar's: a scale committed with Enter sets
// the view's scale, a tiny one is refused, and the tool's end clears the bar.
TEST_F(ProgramViewManip, ZoomUpsScaleFieldIsTheEditBars) {
    ShellServices& shell = shell_Services();
    shell.StatusBarCreateLower();
    ASSERT_NE(gEditBarWindow, -1);
    shell.EditBarCreate();
    ASSERT_GE(shell.CreateDrawingWindow(1), 0);
    EditBar* bar = editbar_Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(gCurView, nullptr);

    const double scale = gCurView->GetZoomPercent() / 100.0;
    viewtool_Services().ShowScaleField("Scale", scale, viewtool_ZoomUpTypedScale);
    EXPECT_NEAR(std::stod(bar->FieldText(0)), scale, 1e-3) << "shown to three places";
    bar->SetFieldText(0, "0.0000001");
    bar->Commit(0);
    EXPECT_NEAR(gCurView->GetZoomPercent() / 100.0, scale, 1e-9) << "a tiny scale is refused";
    bar->SetFieldText(0, "-2.5");
    bar->Commit(0);
    EXPECT_NEAR(gCurView->GetZoomPercent() / 100.0, 2.5, 1e-6);

    viewtool_Services().ClearScaleField();
    bar->SetFieldText(0, "4");
    bar->Commit(0);
    EXPECT_NEAR(gCurView->GetZoomPercent() / 100.0, 2.5, 1e-6) << "no handler after the tool ended";
    shell.EditBarDelete();
}

}  // namespace
}  // namespace torvex::test
