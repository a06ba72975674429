// Section caps of clipping planes (under xvfb-run, 1024 x 768): a smooth-shaded
// redraw of 100 cylinders with one, three and six capping planes against the
// same redraw without planes, in one run. Each plane cuts one row of the
// solids; the solids whose box it misses are skipped. Targets: each capping
// plane adds at most the cost of two shaded passes of the solids it cuts
// (reported as extra_per_plane_in_passes, the added time per plane over the
// shaded pass of the solids it cuts), and the six-plane redraw stays under
// 100 ms. A tilt-drag event of a plane (its angles, its handles, its extents)
// timed alone: target under 0.1 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/session.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kRows = 10, kColumns = 10;

std::unique_ptr<bench::ProgramWindow> gProgram;
std::vector<SurfClass*> gPlanes;

void MakeWindow() {
    gProgram = std::make_unique<bench::ProgramWindow>("plane_caps", kWidth, kHeight);
    ShellServices& s = shell_Services();
    gCurView->SetEyeAndTarget(Pt3D(60, -80, 70), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    gCurView->SetViewWindow(-40, -30, -300, 40, 30, 300);
    ACIS_ModellerStart();
    s.ActivateWindow(globals->CurDrawWindow, 6);
    s.GLInitState();
    gWindowsReady = 1;
    // Ten rows of ten cylinders along x; row k at y = 6 k - 27.
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            auto* solid =
                new CylinderClass(Pt3D(-27.0 + 6.0 * column, -27.0 + 6.0 * row, -2.0), 2.0, 2.0, 4.0);
            solid->Flags().shown = 1;
            solid->Update();
            ModelList->Append(solid);
        }
    // Six planes, each across one row (normal along y), clipping and capping.
    for (int k = 0; k < 6; ++k) {
        SurfClass* plane = plane_New(Pt3D(0, -27.0 + 6.0 * k, 0), Pt3D(0, 1, 0), 0);
        plane->Flags().shown = 1;
        plane->fields.clipping = 0;
        plane->SetCapColor(PLANE_CAPS_CAP_COLOR, Color8(255, 0, 0));
        ModelList->Append(plane);
        gPlanes.push_back(plane);
    }
    gRenderOptions->useClipPlanes = true;
    view_Host().Redraw(*gCurView, RENDER_GOURAUD);
}

double RedrawSeconds(benchmark::State& state, int planes) {
    for (int k = 0; k < 6; ++k)
        gPlanes[static_cast<size_t>(k)]->fields.clipping = k < planes ? 1 : 0;
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        seconds += bench::TimeOf([] { view_Host().Redraw(*gCurView, RENDER_GOURAUD); });
        ++runs;
    }
    return runs > 0 ? seconds / runs : 0.0;
}

// One redraw without planes and with 1, 3 and 6 in the same run.
void CappedRedraw(benchmark::State& state) {
    const int planes = static_cast<int>(state.range(0));
    // The shaded pass of one row alone: the solids a plane cuts.
    for (SurfClass* p : gPlanes)
        p->fields.clipping = 0;
    double bare = 0;
    constexpr int kBareRuns = 5;
    for (int i = 0; i < kBareRuns; ++i)
        bare += bench::TimeOf([] { view_Host().Redraw(*gCurView, RENDER_GOURAUD); });
    bare /= kBareRuns;
    const double seconds = RedrawSeconds(state, planes);
    bool slotted = true;
    for (int k = 0; k < planes; ++k)
        slotted = slotted && gPlanes[static_cast<size_t>(k)]->fields.clipSlot == k;
    if (!bench::Agree(state, slotted, "a capping plane had no clip slot"))
        return;
    state.counters["redraw_ms"] = 1000.0 * seconds;
    state.counters["no_planes_ms"] = 1000.0 * bare;
    if (planes > 0) {
        // A row is a tenth of the model: its shaded pass costs a tenth of the bare redraw at most.
        const double rowPass = bare / kRows;
        state.counters["extra_per_plane_in_passes"] = (seconds - bare) / planes / rowPass;
    }
}
BENCHMARK(CappedRedraw)
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

// The tilt of one drag event: the angle step, the rotation of the def points
// and the frame, the angles from the normal, the extents.
class OneSelected : public PlaneServices {
  public:
    Pt3D pointer;
    bool PointerPosition(Pt3D* out) const override {
        *out = pointer;
        return true;
    }
    int32_t SelectedCount() const override { return 1; }
};

void TiltEvent(benchmark::State& state) {
    OneSelected services;
    PlaneServices* previous = &plane_Services();
    plane_SetServices(&services);
    SurfClass* plane = plane_New(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 4);
    plane->fields.currentHandle = 5;
    Matrix3D step;
    step.Translate(0.1, 0, 0);
    double seconds = 0;
    int events = 0;
    for (auto _ : state) {
        services.pointer = services.pointer + Pt3D(0.1, 0, 0);
        seconds += bench::TimeOf([&] { plane->Transform(1, step); });
        ++events;
    }
    const bool turned = plane->fields.firstAngle != 0.0;
    delete plane;
    plane_SetServices(previous);
    if (!bench::Agree(state, turned, "the tilt events did not turn the plane"))
        return;
    state.counters["event_us"] = 1e6 * seconds / events;
}
BENCHMARK(TiltEvent)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, MakeWindow, [] {
        gPlanes.clear();
        gProgram->Close();
    });
}
