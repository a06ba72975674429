// The Dimension menu and the dimensions' unit change in a drawing window of
// the program (Qt offscreen, 640 x 480).
//
// What it shows:
//   RefreshWith20000VsEmpty  the menu's marks refreshed (dimtool_UpdateDimMenu)
//                   with 20,000 dimensions in the model and one selected
//                   against the same refresh with an empty model, in turn in
//                   one loop; "ratio" = ours / empty (target: at most 2).
//   ArrowSizeOn5000  a new arrowhead size applied to 5,000 selected
//                   dimensions as one command (dimtool_ApplyArrowSize) and
//                   that command undone; "apply_s" (target: under 0.5) and
//                   "undo_s" (target: under 0.3) per iteration.
//   InchesToMillimetres10000  a document of 10,000 dimensions switched from
//                   inches to millimetres (dimtool_UnitsChanged: every
//                   dimension takes the unit and is regenerated); "switch_s"
//                   (target: under 1).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/display/view/view.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dim_menu.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::unique_ptr<bench::ProgramWindow> gProgram;

void MakeWindow() {
    gProgram = std::make_unique<bench::ProgramWindow>("dimension_menu", kWidth, kHeight, [] {
        ShellServices& s = shell_Services();
        s.MenuBarBuild();
        s.MenuBarAttach();
        s.StatusBarCreateUpper();
        s.StatusBarCreateLower();
        selection_Port().Create();
    });
    gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    gCurView->SetViewWindow(-40, -30, -200, 40, 30, 200);
    shell_Services().ActivateWindow(globals->CurDrawWindow, 6);
    gWindowsReady = 1;
    gStartingUp = 0;
}

// count horizontal dimensions in the model, the first `selected` of them selected.
std::vector<DimenClass*> AddDimensions(int count, int selected) {
    std::vector<DimenClass*> made;
    made.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto* d = new DimenClass(DefaultDimStyle, DIM_KIND_HORIZONTAL);
        d->SetUnits(UNIT_INCH);
        d->LayoutPts[0] = Pt3D(i % 100, i / 100, 0);
        d->LayoutPts[1] = Pt3D(i % 100 + 0.5, i / 100, 0);
        d->Flags().shown = 1;
        ModelList->Append(d);
        if (i < selected)
            selection_Port().SetEntitySelected(*d, true);
        made.push_back(d);
    }
    return made;
}

void ClearModel(const std::vector<DimenClass*>& dimensions) {
    for (DimenClass* d : dimensions)
        selection_Port().SetEntitySelected(*d, false);
    // The history first: its records refer to the dimensions.
    if (UndoList* history = undo_GetCurrent()) {
        history->ClearUndo();
        history->ClearRedo();
    }
    ModelList->Clear(1);
}

void BM_RefreshWith20000VsEmpty(benchmark::State& state) {
    const std::vector<DimenClass*> dimensions = AddDimensions(20000, 1);
    EntListClass empty;
    EntListClass* full = ModelList;
    dimtool_UpdateDimMenu();
    if (bench::Agree(state, dimtool_FirstSelectedDim() == dimensions.front(),
                     "the selected dimension is not found")) {
        const bench::Totals t = bench::Interleaved(
            state, [] { return bench::TimeOf([] { dimtool_UpdateDimMenu(); }); },
            [&] {
                ModelList = &empty;
                const double seconds = bench::TimeOf([] { dimtool_UpdateDimMenu(); });
                ModelList = full;
                return seconds;
            });
        bench::ReportRatio(state, t.ours / static_cast<double>(state.iterations()),
                           t.reference / static_cast<double>(state.iterations()));
    }
    ClearModel(dimensions);
}
BENCHMARK(BM_RefreshWith20000VsEmpty)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

void BM_ArrowSizeOn5000(benchmark::State& state) {
    const std::vector<DimenClass*> dimensions = AddDimensions(5000, 5000);
    LineFont pen;
    const double original = dimensions.back()->Style.ArrowLength;
    double apply = 0.0, undo = 0.0;
    bool agreed = true;
    for (auto _ : state) {
        pen.SetArrowLength(0.3f);
        pen.SetArrowWidth(0.1f);
        apply += bench::TimeOf([&] { dimtool_ApplyArrowSize(pen); });
        agreed = agreed && std::fabs(dimensions.back()->Style.ArrowLength - 0.3) < 1e-6;
        undo += bench::TimeOf([] { undo_GetCurrent()->PerformUndo(0); });
        agreed = agreed && dimensions.back()->Style.ArrowLength == original;
    }
    if (bench::Agree(state, agreed, "the arrow size was not applied and undone")) {
        state.counters["apply_s"] = apply / static_cast<double>(state.iterations());
        state.counters["undo_s"] = undo / static_cast<double>(state.iterations());
    }
    ClearModel(dimensions);
}
BENCHMARK(BM_ArrowSizeOn5000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_InchesToMillimetres10000(benchmark::State& state) {
    const std::vector<DimenClass*> dimensions = AddDimensions(10000, 0);
    const TXT_DisplayPrefsProvider program = TXT_GetDisplayPrefsProvider();
    auto unit = [](int16_t code) {
        TXT_DisplayPrefs prefs = TXT_GetDisplayPrefs();
        prefs.UnitType = code;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    };
    double seconds = 0.0;
    bool agreed = true;
    for (auto _ : state) {
        unit(UNIT_INCH);
        dimtool_UnitsChanged();
        unit(UNIT_MM);
        seconds += bench::TimeOf([] { dimtool_UnitsChanged(); });
        agreed = agreed && dimensions.back()->GetUnits(false) == UNIT_MM;
    }
    TXT_SetDisplayPrefsProvider(program);
    dimtool_UnitsChanged();
    if (bench::Agree(state, agreed, "the dimensions did not take the unit"))
        state.counters["switch_s"] = seconds / static_cast<double>(state.iterations());
    ClearModel(dimensions);
}
BENCHMARK(BM_InchesToMillimetres10000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, MakeWindow, [] { gProgram->Close(); });
}
