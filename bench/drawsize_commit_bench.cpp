// A keystroke in the Print Layout dialog against one plain redraw of the same
// view, in one loop (Qt's offscreen platform, a 1000 x 800 image port): a
// drawing of 100,000 lines whose window shows its sheet and pages; each
// keystroke types a new scale into the dialog's field, which commits it to
// the window's sheet, redraws the view at most once and repaints the preview
// (the preview draws the sheet and the drawing's box, not the drawing).
//
// What it shows:
//   KeystrokeVsRedraw  "ratio" = keystroke time / plain redraw time (target:
//                      at most 1.2); "redraws" = view redraws per keystroke
//                      (must be 1)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/image_port.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/dialogs/drafting/drawsize_dialog.h"
#include "modeling/display/draw/draw_port.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/printing/pagelayout/drawsize.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

class FixedPrinter : public PrinterMetricsSource {
  public:
    bool Read(PrinterMetrics* out) override {
        *out = print_VirtualPageMetrics(0);
        return true;
    }
};

// The plain redraw: the window's image cleared and the model drawn through the view.
class ImageHost final : public ViewHost {
  public:
    void Redraw(ViewClass&, int) override {
        ++redraws;
        win2d_SetCurrentDC(dc);
        image->fill(0xFFFFFFFFu);
        entlist_DrawModel(DRAWMODEL_NORMAL);
    }
    Win2dDC* dc = nullptr;
    QImage* image = nullptr;
    int redraws = 0;
};

struct Scene {
    Scene() {
        // The program's frame, which the dialog's window belongs to.
        window = std::make_unique<bench::DrawingWindow>(400, 300);
        win_RegisterDialogClasses();
        win_InstallDialogProcedures();
        image = QImage(1000, 800, QImage::Format_ARGB32);
        dc = std::make_unique<Win2dImageDC>(&image);
        win2d_SetCurrentDC(dc.get());
        view.SetScreenExtents(0, 0, 1000, 800);
        view.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetViewWindow(-10, -10, -1000, 110, 86, 1000);
        view_SetViews(&view, &view);
        drawView.SetView(&view);
        draw_SetViewSource([this]() -> DrawView* { return &drawView; });
        draw_SetPort(&port);
        ent_SetServices(&services);
        host.dc = dc.get();
        host.image = &image;
        view_SetHost(&host);
        drawsize_SetMetricsSource(&printer);
        ModelList = &model;
        // 100,000 lines over 100 x 80 units.
        for (int i = 0; i < 100000; ++i) {
            const Pt3D a(i % 1000 * 0.1, i / 1000 * 0.8, 0);
            const Pt3D b = a + Pt3D(0.08, 0.5, 0);
            model.Append(new LineClass(&a, &b));
        }
        page.SetWidth(-8.0);
        page.SetHeight(-10.5);
        page.layoutFlags[DRAWSIZE_SHOW_PAGES] = 1;
        globals->CurrentPageSetup = &page;
        dialog = std::make_unique<kelDrawSizeDlgC>(&page, 0, DLG_MODAL);
        ShowWindow(dialog->GetHwnd(), SW_SHOW);
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(dialog.get(), dialog->GetId(), &start);
    }
    std::unique_ptr<bench::DrawingWindow> window;
    QImage image;
    std::unique_ptr<Win2dImageDC> dc;
    ViewClass view;
    ViewDrawView drawView;
    bench::Win2dPort port;
    bench::DrawingServices services;
    ImageHost host;
    FixedPrinter printer;
    EntListClass model{EntListOwnership::Owning};
    PageSetup page;
    std::unique_ptr<kelDrawSizeDlgC> dialog;
};

std::unique_ptr<Scene> gScene;

Scene& TheScene() {
    if (!gScene)
        gScene = std::make_unique<Scene>();
    return *gScene;
}

void BM_KeystrokeVsRedraw(benchmark::State& state) {
    Scene& s = TheScene();
    int typed = 0;
    const auto keystroke = [&] {
        return bench::TimeOf([&] {
            const std::string scale = std::to_string(1 + typed++ % 4);
            s.dialog->FindControl(DRAWSIZE_SCALE)->SetText(scale.c_str());
            kelEvent changed(KEL_EDIT_TEXTCHANGE, KEL_GROUP_EDIT);
            kelDialog::SendEvent(s.dialog.get(), DRAWSIZE_SCALE, &changed);
            UpdateWindow(s.dialog->GetHwnd());
        });
    };
    const auto redraw = [&] { return bench::TimeOf([&] { view_Host().Redraw(s.view, 1); }); };
    s.host.redraws = 0;
    keystroke();
    const int perKeystroke = s.host.redraws;
    if (!bench::Agree(state, perKeystroke == 1, std::to_string(perKeystroke) + " redraws for one keystroke"))
        return;
    const bench::Totals totals = bench::Interleaved(state, keystroke, redraw);
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["redraws"] = perKeystroke;
}
BENCHMARK(BM_KeystrokeVsRedraw)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    // The dialog and its windows go before the application.
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { gScene.reset(); });
}
