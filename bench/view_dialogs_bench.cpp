// The Perspective Distance dialog's slider on a large shaded model under Mesa
// (run under xvfb-run): a 1024 x 768 drawing window showing 625 shaded solids
// of 800 triangles each (500,000 facets, Gouraud), seen in perspective.
//
// What it shows:
//   SliderStepsAgainstRedraw  ours: 100 steps of the dialog's slider, each a
//                             slider event sent to the dialog as its window
//                             procedure sends it (the field, the setting and
//                             the view's distance follow, the view is redrawn)
//                             and one pass of the event getter; the reference:
//                             the view given the same 100 distances and redrawn
//                             by a plain view_Redraw each time, in turn in one
//                             loop. "ratio" = ours / reference (target: at most
//                             1.2), "redraws_per_step" the redraws the steps
//                             asked for, over the steps (must be at most 1).
//                             Before timing, both sides must leave the view at
//                             the same eye distance.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/faceted_solid.h"
#include "bench/ours_vs_reference.h"
#include "bench/shaded_window.h"
#include "bench/temp_path.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/PerspectiveDist.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

using bench::FacetedSolid;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSolidsAcross = 25;
constexpr int kSolids = kSolidsAcross * kSolidsAcross;
constexpr double kCell = 40.0;
constexpr int kSteps = 100;

// The views' host redraws shaded through the dispatcher and counts the redraws asked of it.
class CountingHost : public ViewHost {
  public:
    void Redraw(ViewClass& view, int) override {
        ++redraws;
        view_Redraw(&view, RENDER_GOURAUD, 0, 1, nullptr);
    }
    long redraws = 0;
};

struct Scene : bench::ShadedWindow {
    CountingHost host;
    std::unique_ptr<kelPerspectiveDistDlgC> dialog;
};

Scene& TheScene() {
    static Scene scene;
    if (scene.window)
        return scene;
    scene.Open(kWidth, kHeight);
    // The field seen from above and to the front, in perspective.
    const Pt3D centre(kSolidsAcross * kCell / 2, kSolidsAcross * kCell / 2, 0);
    scene.view.SetEyeAndTarget(centre + Pt3D(0, -900, 900), centre, Pt3D(0, 0, 1));
    scene.view.SetScreenExtents(0, 0, kWidth - 1, kHeight - 1);
    scene.view.SetViewWindow(-600, -450, -4000, 600, 450, 4000);
    scene.view.SetPerspective(1);
    view_SetCurrent(&scene.view);
    view_SetHost(&scene.host);
    for (int s = 0; s < kSolids; ++s) {
        FacetedSolid* solid =
            bench::BumpySolid((s % kSolidsAcross) * kCell, (s / kSolidsAcross) * kCell, kCell, 6.0, s);
        solid->Pen().SetColor(
            Color8(static_cast<uint8_t>(40 + s % 200), 120, static_cast<uint8_t>(240 - s % 200)));
        scene.model.Append(solid);
    }
    // The dialog as the Perspective item opens it, started and shown.
    scene.dialog = std::make_unique<kelPerspectiveDistDlgC>(0, DLG_MODAL);
    if (scene.dialog->GetHwnd() == nullptr) {
        scene.ok = false;
        return scene;
    }
    scene.dialog->distance = globals->PerspectiveDistance;
    ShowWindow(scene.dialog->GetHwnd(), SW_SHOW);
    kelEventDlg start(KEL_DLG_INIT);
    kelDialog::SendEvent(scene.dialog.get(), scene.dialog->GetId(), &start);
    return scene;
}

// Ends the scene while the application still exists.
void DropScene() {
    Scene& scene = TheScene();
    scene.dialog.reset();
    QCoreApplication::sendPostedEvents();
    qwin_FlushDeletes();
    scene.Close();
}

// The slider's position of step i: out and back over the first 100 positions.
uint16_t StepPosition(int i) {
    return static_cast<uint16_t>(20 + (i % 50) * 2);
}

double SliderSteps(Scene& scene) {
    auto* slider = dynamic_cast<kelSliderControl*>(scene.dialog->FindControl(PERSPDIST_SLIDER));
    if (slider == nullptr) {
        scene.ok = false;
        return 0.0;
    }
    return bench::TimeOf([&] {
        for (int i = 0; i < kSteps; ++i) {
            slider->SetPos(StepPosition(i));
            kelEventSlider drag(KEL_SLIDER_VALDRAG);
            kelDialog::SendEvent(scene.dialog.get(), PERSPDIST_SLIDER, &drag);
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
        }
    });
}

// The same distances given to the view straight away, each redrawn plainly.
double PlainRedraws(Scene& scene) {
    auto* slider = dynamic_cast<kelSliderControl*>(scene.dialog->FindControl(PERSPDIST_SLIDER));
    std::vector<double> distances;
    for (int i = 0; i < kSteps && slider != nullptr; ++i) {
        double value = 0.0;
        slider->SetPos(StepPosition(i));
        slider->GetValue(&value);
        distances.push_back(perspdist_EyeDistance(scene.view, value));
    }
    return bench::TimeOf([&] {
        for (double d : distances) {
            scene.view.SetPerspectiveDistance(d);
            view_Redraw(&scene.view, RENDER_GOURAUD, 0, 1, nullptr);
        }
    });
}

void BM_SliderStepsAgainstRedraw(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!bench::Agree(state, scene.ok, "no OpenGL context or no dialog"))
        return;
    SliderSteps(scene);
    const double ours = scene.view.GetPerspectiveDistance();
    PlainRedraws(scene);
    const double reference = scene.view.GetPerspectiveDistance();
    if (!bench::Agree(state, std::fabs(ours - reference) <= 1e-9 * std::fabs(reference),
                      "the view's distance: " + std::to_string(ours) + " by the slider, " +
                          std::to_string(reference) + " by the plain redraws"))
        return;
    scene.host.redraws = 0;
    long steps = 0;
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            steps += kSteps;
            return SliderSteps(scene);
        },
        [&] { return PlainRedraws(scene); });
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["redraws_per_step"] = steps > 0 ? static_cast<double>(scene.host.redraws) / steps : 0.0;
}
BENCHMARK(BM_SliderStepsAgainstRedraw)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // The dialog keeps its placement in the settings: they go to a folder of this run.
    const std::string folder = bench::TempPath("view_dialogs_bench");
    std::filesystem::create_directories(folder);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("TORVEX_DATA_DIR", TORVEX_SOURCE_DATA_DIR, 1);
    QApplication app(argc, argv);
    AppSettingsScope state;
    qwin_Init();
    IString_Init();
    // The dialog is owned by the program's frame, as every dialog is.
    win_RegisterWindowClasses();
    const HWND frame = win_CreateFrame();
    win_RegisterDialogClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DropScene();
    if (IsWindow(frame))
        DestroyWindow(frame);
    std::filesystem::remove_all(folder);
    return 0;
}
