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
#include <memory>

#include "bench/program_window.h"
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

std::unique_ptr<bench::ProgramWindow> gProgram;

// The program with one drawing window of the size, its view showing -100..100.
void MakeWindow() {
    gProgram = std::make_unique<bench::ProgramWindow>("snap_feedback", kWidth, kHeight);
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
    const QImage* image = qwin_WindowImage(win_TableWindow(gProgram->window));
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
    return bench::RunWithQt<QApplication>(argc, argv, MakeWindow, [] { gProgram->Close(); });
}
