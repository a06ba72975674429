// The snap feedback of one cursor move in a 1920 x 1080 drawing window of the
// program (Qt offscreen, the window's backing image): the feedback on screen
// erased and the new one drawn, each being a cross marker with its hint and
// nine alignment lines across the whole view, each with its diamond and hint.
//
// What it shows:
//   CursorMove   one move: erase and draw (target: under 0.2 ms); "width" and
//                "height" are the image's
//   EraseOnly    the erase half alone
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "bench/qt_main.h"
#include "bench/temp_path.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

int16_t gWindow = -1;
HWND gFrame = nullptr;

// The program with one drawing window of the size, its view showing -100..100.
void MakeWindow() {
    const std::string home = bench::TempPath("snap_feedback");
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("TORVEX_DATA_DIR", TORVEX_SOURCE_DATA_DIR, 1);
    qwin_Init();
    IString_Init();
    AppSettings::CreateGlobals();
    globals->Quiet = 1;
    win_RegisterWindowClasses();
    gFrame = win_CreateFrame();
    SetWindowPos(gFrame, nullptr, 0, 0, kWidth + 200, kHeight + 200, SWP_NOZORDER);
    program_InstallServices();
    win_InitWindowTable();
    render_CreateOptions();
    gWindow = shell_Services().CreateDrawingWindow(1);
    // The window's outer size takes its frame: grown until the client (the image) has the size.
    HWND window = win_TableWindow(gWindow);
    int width = kWidth, height = kHeight;
    for (int attempt = 0; attempt < 3; ++attempt) {
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        const QImage* image = qwin_WindowImage(window);
        if (image == nullptr || (image->width() == kWidth && image->height() == kHeight))
            break;
        width += kWidth - image->width();
        height += kHeight - image->height();
    }
    gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    gCurView->SetViewWindow(-100, -100, -100, 100, 100, 100);
    view_Host().Redraw(*gCurView, RENDER_WIREFRAME);
}

// The snap at a point with nine alignment lines through points near it.
void SnapAt(SCData& s, double x) {
    s.snap.point = Pt3D(x, 3, 0);
    s.snap.kind = SNAP_ENDPOINT;
    gCurView->PointToScreen(s.snap.point, &s.snap.screenX, &s.snap.screenY);
    const double angles[9] = {0, 30, 45, 60, 75, 90, 120, 135, 150};
    for (int i = 0; i < 9; ++i) {
        const double a = angles[i] * 3.141592653589793 / 180.0;
        const Pt3D base(x - 40 + 9 * i, -50 + 11 * i, 0);
        s.lineBase[static_cast<std::size_t>(i)] = base;
        s.linePoint[static_cast<std::size_t>(i)] = Pt3D(base.x + std::cos(a), base.y + std::sin(a), 0);
        s.lineKind[static_cast<std::size_t>(i)] = ALIGN_ANGLE;
        s.lineAngle[static_cast<std::size_t>(i)] = angles[i];
    }
    s.lineCount = 9;
}

void CursorMove(benchmark::State& state) {
    SCData& s = *gSCData;
    double x = 0.0;
    SnapAt(s, x);
    s.EraseOrDrawFeedback(1);
    for (auto _ : state) {
        x = x == 0.0 ? 0.5 : 0.0;
        s.EraseOrDrawFeedback(0);
        SnapAt(s, x);
        s.EraseOrDrawFeedback(1);
    }
    s.EraseOrDrawFeedback(0);
    const QImage* image = qwin_WindowImage(win_TableWindow(gWindow));
    state.counters["width"] = image != nullptr ? image->width() : 0;
    state.counters["height"] = image != nullptr ? image->height() : 0;
}
BENCHMARK(CursorMove)->Unit(benchmark::kMicrosecond);

void EraseOnly(benchmark::State& state) {
    SCData& s = *gSCData;
    SnapAt(s, 0.0);
    for (auto _ : state) {
        state.PauseTiming();
        s.EraseOrDrawFeedback(1);
        state.ResumeTiming();
        s.EraseOrDrawFeedback(0);
    }
}
BENCHMARK(EraseOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, MakeWindow, [] {
        win_CloseAllDrawingWindows();
        win_DeleteAllWindows();
        render_DestroyOptions();
        program_RemoveServices();
        if (IsWindow(gFrame))
            DestroyWindow(gFrame);
        std::filesystem::remove_all(bench::TempPath("snap_feedback"));
    });
}
