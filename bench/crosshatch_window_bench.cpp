// What Select All costs at its end while the Cross Hatch window is shown.
// A model of 100,000 entities: 24,900 squares of four lines, 100 of them
// hatched (so the window compares the hatches' patterns), and 300 circles.
// Select All selects every one; at the end of its update the Pen menu's
// Hatch item and the window follow the selection (title, button, pattern
// fields and preview). The figure is the time of that part of the end.
//
// Target: window_ms (the Hatch item and the window following a Select All
// of the 100,000 entities) under 10; select_all_ms is the whole command,
// for scale.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "bench/timed_refresh.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/dialogs/drafting/crosshatch_dialog.h"
#include "modeling/drafting/hatching/hatch_commands.h"
#include "modeling/drafting/hatching/hatch_library.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"

namespace {

constexpr int kSquares = 24900;
constexpr int kHatched = 100;
constexpr int kCircles = 300;
constexpr int kEntities = 4 * kSquares + kHatched + kCircles;

std::unique_ptr<bench::ProgramWindow> gProgram;

LineClass* Line(const Pt3D& a, const Pt3D& b) {
    auto* line = new LineClass(&a, &b);
    line->Flags().shown = 1;
    ModelList->Append(line);
    return line;
}

// The model; the entities made (hatches included).
int BuildModel() {
    int made = 0;
    for (int i = 0; i < kSquares; ++i) {
        const double x = 3.0 * (i % 200);
        const double y = 3.0 * (i / 200);
        std::vector<EntData*> sides = {Line({x, y, 0}, {x + 2, y, 0}), Line({x + 2, y, 0}, {x + 2, y + 2, 0}),
                                       Line({x + 2, y + 2, 0}, {x, y + 2, 0}),
                                       Line({x, y + 2, 0}, {x, y, 0})};
        made += 4;
        if (i < kHatched) {
            HatchClass* hatch = Hatch_CreateForCurves(sides, HATCH_CURVES, 1.0 + i % 3);
            if (hatch == nullptr)
                return made;
            hatch->Flags().shown = 1;
            ++made;
        }
    }
    for (int i = 0; i < kCircles; ++i) {
        const Pt3D centre(3.0 * i, -10.0, 0.0);
        auto* circle = new CircleClass(centre, 1.0);
        circle->Flags().shown = 1;
        ModelList->Append(circle);
        ++made;
    }
    return made;
}

void BM_SelectAllWithTheCrossHatchWindowShown(benchmark::State& state) {
    const int made = BuildModel();
    CrossHatch_Command(CROSSHATCH_OPEN_WINDOW, 0);
    kelCrossHatchDlgC* window = CrossHatch_Window();
    if (!bench::Agree(state,
                      made == kEntities && window != nullptr && window->IsOpen() && gHatchLibrary.Count() > 0,
                      "the model or the window with its library was not made"))
        return;
    SelectionRefresh& program = selection_Refresh();
    bench::TimedRefresh refresh(program, bench::TimedRefresh::Step::CrossHatch);
    selection_SetRefresh(&refresh);
    double total = 0.0;
    double windowSeconds = 0.0;
    int32_t selected = 0;
    for (auto _ : state) {
        const double before = refresh.seconds;
        total += bench::TimeOf([&] { gSelect->SelectAll(1, 0); });
        windowSeconds += refresh.seconds - before;
        state.PauseTiming();
        selected = gSelect->CountSelected(true);
        gSelect->DeselectAll(true);
        state.ResumeTiming();
    }
    selection_SetRefresh(&program);
    if (!bench::Agree(state, selected == kEntities, "Select All did not select every entity"))
        return;
    // The deselections' ends run the window too: only Select All's are counted.
    const double runs = static_cast<double>(state.iterations());
    state.counters["select_all_ms"] = 1000.0 * total / runs;
    state.counters["window_ms"] = 1000.0 * windowSeconds / runs;
    CrossHatch_Delete();
    ModelList->Clear(1);
}
BENCHMARK(BM_SelectAllWithTheCrossHatchWindowShown)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("crosshatch_window_bench", 320, 240,
                                                              [] { win_RegisterDialogClasses(); });
            selection_Create();
        },
        [] {
            CrossHatch_Delete();
            selection_Delete();
            gProgram->Close();
            gProgram.reset();
        });
}
