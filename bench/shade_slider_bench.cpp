// The Shade Options' transparency slider over a shaded view (run under
// xvfb-run): a drag's burst of slider moves against one redraw of the view.
//
//   TwentyMovesVsOneRedraw  twenty moves of the transparency slider sent to
//                           the open dialog, then the event loop run until
//                           the view is drawn again, against one redraw of
//                           the same view; the view is a sphere of 500,000
//                           shaded triangles in a 256 x 256 window, glFinish
//                           after each frame. "ratio" = ours / the redraw
//                           (target: at most 1.2, one redraw per pass, not
//                           one per move); "redraws" counts the frames the
//                           twenty moves drew (must be 1).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "bench/drawing_window.h"
#include "bench/ours_vs_reference.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/dialogs/render/settings/ShadeOptions.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/gl/gl_geometry.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/winmessages.h"
#include "tests/display/fixed_view.h"
#include "tests/display/sphere_mesh.h"

namespace {

constexpr int kSize = 256;

// The current view as the sliders redraw it: one shaded frame of the sphere.
class ShadedView : public RenderServices {
  public:
    void RedrawCurrentView(uint8_t) override {
        ++frames;
        if (window == nullptr || gl_Frame(1, view, 3) == 0)
            return;
        globals->InGLFrame = 1;
        gl_DrawTriangleArrays(static_cast<int>(sphere.vertices.size() / 3), sphere.vertices.data(),
                              sphere.normals.data(), nullptr, 0);
        gl_Frame(2, view, 1);
        globals->InGLFrame = 0;
        glFinish();
    }
    QWidget* window = nullptr;
    DrawView* view = nullptr;
    torvex::test::TriangleArrays sphere =
        torvex::test::SphereTriangles(500, 500, kSize / 2, kSize / 2, 0, 110);
    int frames = 0;
};

struct World {
    World() {
        drawing = std::make_unique<bench::DrawingWindow>(400, 300);
        win_RegisterDialogClasses();
        win_InstallDialogProcedures();
        gl_Startup();
        surface = std::make_unique<QWidget>();
        surface->resize(kSize, kSize);
        ok = SYS_3DLibInit(surface.get());
        shaded.window = surface.get();
        shaded.view = &view;
        current = std::make_unique<DrawViewScope>(&view);
        render_SetServices(&shaded);
        dialog = std::make_unique<kelRenderOptionsDlgC>();
        ShowWindow(dialog->GetHwnd(), SW_SHOW);
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(dialog.get(), dialog->GetId(), &start);
    }
    static World& The() {
        static World* world = new World;
        return *world;
    }
    // Moves the slider as a drag does: the new value with each move.
    void Move(double value) {
        auto* slider = static_cast<kelSliderControl*>(dialog->FindControl(SHADEOPT_TRANSPARENCY));
        slider->SetValue(value);
        kelEventSlider moved(KEL_SLIDER_VALDRAG);
        moved.value = value;
        kelDialog::SendEvent(dialog.get(), SHADEOPT_TRANSPARENCY, &moved);
    }
    // The event loop's passes until the waiting redraw is drawn.
    void RunLoop() {
        MSG msg;
        while (dialog->RedrawPending()) {
            QCoreApplication::processEvents();
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&msg);
        }
    }

    std::unique_ptr<bench::DrawingWindow> drawing;
    std::unique_ptr<QWidget> surface;
    torvex::test::FixedView view = torvex::test::FixedView::Plan(0, 0, kSize, kSize, kSize, kSize);
    std::unique_ptr<DrawViewScope> current;
    ShadedView shaded;
    std::unique_ptr<kelRenderOptionsDlgC> dialog;
    bool ok = false;
};

void TwentyMovesVsOneRedraw(benchmark::State& state) {
    World& w = World::The();
    if (!w.ok) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return;
    }
    w.shaded.frames = 0;
    for (int i = 0; i < 20; ++i)
        w.Move(10.0 + i);
    w.RunLoop();
    if (!bench::Agree(state, w.shaded.frames == 1,
                      std::to_string(w.shaded.frames) + " redraws for twenty moves"))
        return;
    double value = 10.0;
    int oursFrames = 0, oursRuns = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const int before = w.shaded.frames;
            const double seconds = bench::TimeOf([&] {
                for (int i = 0; i < 20; ++i) {
                    value = value >= 90.0 ? 10.0 : value + 0.5;
                    w.Move(value);
                }
                w.RunLoop();
            });
            oursFrames += w.shaded.frames - before;
            ++oursRuns;
            return seconds;
        },
        [&] { return bench::TimeOf([&] { w.shaded.RedrawCurrentView(RENDER_PHONG); }); });
    state.counters["redraws"] = oursRuns > 0 ? static_cast<double>(oursFrames) / oursRuns : 0.0;
    bench::ReportRatio(state, t.ours, t.reference);
}
BENCHMARK(TwentyMovesVsOneRedraw)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    render_SetServices(nullptr);
    return 0;
}
