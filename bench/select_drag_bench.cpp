// The Select tool's drag over a model of 1,000,000 lines: a quiet step of
// entlist_MoveList (a step of a running drag: nothing opened, no feedback)
// over 10,000 and 100,000 selected lines against a bare loop of
// EntData::Transform on the same lines (target: within 1.5 times); and
// entlist_CollectMovable over models of 100,000 to 1,000,000 lines with a
// hundredth selected, and over a chain of 10,000 linked solids, each the
// parent of the next with only the first selected (target: linear in both).
//
// BM_FeedbackDragStep: one step of a running drag with its feedback, in a
// 1920 x 1080 drawing window of the program (Qt offscreen, the window's
// backing image, the real redraw pipeline): entlist_MoveList moves the
// 10,000 lines of the model with their feedback (each line's area
// invalidated before and after the move) and the window paints what was
// invalidated, against drawing the same 10,000 lines once (a full redraw of
// the view). Target: under 16 ms a step, within 2 times of the one drawing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/select/select_drag.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int64_t kModelLines = 1000000;

Matrix3D Translation(double x, double y, double z) {
    Matrix3D m;
    m.Translate(x, y, z);
    m.SetOriginPoint(Pt3D(x, y, z));
    m.SetType(MATRIX3D_TRANSLATION);
    return m;
}

// A solid without a body: what the chain's walk needs is its type and links.
class ChainSolid : public EntData {
  public:
    ChainSolid() {
        SetType(ENT_SOLID);
        FlagData::Init(&Flags());
        Flags().typeCode = ENT_SOLID;
    }
    EntData* Clone(const Matrix3D&) const override { return new ChainSolid(); }
};

// n lines in an owning model list, with a history and a selection set; the
// first `selected` of them spread evenly through the model are selected.
struct LineModel {
    EntListClass list{EntListOwnership::Owning};
    std::vector<EntData*> lines;
    std::vector<EntData*> chosen;
    UndoList history;
    LineModel(int64_t n, int64_t selected) {
        ModelList = &list;
        undo_SetCurrent(&history);
        if (gSelect == nullptr)
            selection_Create();
        const int64_t every = selected > 0 ? n / selected : n + 1;
        for (int64_t i = 0; i < n; ++i) {
            const Pt3D a(static_cast<double>(i), 0, 0), b(static_cast<double>(i), 1, 0);
            auto* line = new LineClass(&a, &b);
            list.Append(line);
            lines.push_back(line);
            if (selected > 0 && i % every == 0 && static_cast<int64_t>(chosen.size()) < selected) {
                line->Flags().SetSelected(1);
                chosen.push_back(line);
            }
        }
    }
    ~LineModel() {
        undo_SetCurrent(nullptr);
        history.Clear();
        ModelList = nullptr;
    }
};

void BM_QuietMoveStep(benchmark::State& state) {
    const int64_t selected = state.range(0);
    LineModel model(kModelLines, selected);
    kelList list;
    for (EntData* e : model.chosen)
        list.Add(e);
    const Matrix3D there = Translation(0.5, 0.25, 0);
    const Pt3D from(0, 0, 0), to(0.5, 0.25, 0);
    const double x0 = model.chosen.front()->RefPts(0).x;
    // Both sides move the lines once: the ours side forward, the reference back.
    int64_t oursSteps = 0, referenceSteps = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            ++oursSteps;
            return bench::TimeOf([&] {
                int16_t undo = SELECT_UNDO_NONE;
                entlist_MoveList(list, &undo, true, to, from);
            });
        },
        [&] {
            ++referenceSteps;
            return bench::TimeOf([&] {
                for (EntData* e : model.chosen)
                    e->Transform(1, there);
            });
        });
    const double expected = x0 + 0.5 * static_cast<double>(oursSteps + referenceSteps);
    if (!bench::Agree(state,
                      model.chosen.front()->RefPts(0).x == expected &&
                          model.chosen.back()->Flags().IsSelected() != 0 && list.GetCount() == selected,
                      "the lines were not moved by every step, or lost their selection"))
        return;
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["per_line_ns"] =
        1e9 * t.ours / static_cast<double>(state.iterations()) / static_cast<double>(selected);
}

void BM_CollectMovable(benchmark::State& state) {
    const int64_t n = state.range(0);
    LineModel model(n, n / 100);
    int64_t found = 0;
    for (auto _ : state) {
        kelList list;
        entlist_CollectMovable(list);
        found = list.GetCount();
        benchmark::DoNotOptimize(found);
    }
    if (found != n / 100)
        state.SkipWithError("the collected list is not the selection");
    state.SetComplexityN(n);
}

// A chain of n solids, each the parent of the next, with the first and the
// last selected: the last one's walk climbs the whole chain to the first and
// finds it selected, so only the first is moved.
void BM_CollectMovableSolidChain(benchmark::State& state) {
    const int64_t n = state.range(0);
    EntListClass list{EntListOwnership::Owning};
    ModelList = &list;
    if (gSelect == nullptr)
        selection_Create();
    std::vector<EntData*> chain;
    for (int64_t i = 0; i < n; ++i) {
        auto* solid = new ChainSolid();
        list.Append(solid);
        if (!chain.empty())
            link_Add(chain.back(), solid, LINK_DATA, 0, 1);
        chain.push_back(solid);
    }
    chain.back()->Flags().SetSelected(1);
    chain.front()->Flags().SetSelected(1);
    int64_t found = 0;
    for (auto _ : state) {
        kelList movable;
        entlist_CollectMovable(movable);
        found = movable.GetCount();
        benchmark::DoNotOptimize(found);
    }
    ModelList = nullptr;
    if (found != 1)
        state.SkipWithError("the chain's last solid was moved although it follows the first");
    state.SetComplexityN(n);
}

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int64_t kFeedbackLines = 10000;

void BM_FeedbackDragStep(benchmark::State& state) {
    bench::ProgramWindow program("select_drag", kWidth, kHeight);
    HWND window = win_TableWindow(program.window);
    gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    gCurView->SetViewWindow(-100, -100, -100, 100, 100, 100);
    if (gSelect == nullptr)
        selection_Create();
    if (ModelList == nullptr || gSelect == nullptr) {
        program.Close();
        state.SkipWithError("the program's drawing window has no document");
        return;
    }
    // 10,000 short lines spread over the view, all selected.
    kelList list;
    std::vector<EntData*> lines;
    for (int64_t i = 0; i < kFeedbackLines; ++i) {
        const double x = -90.0 + 180.0 * static_cast<double>(i % 100) / 100.0;
        const double y = -90.0 + 180.0 * static_cast<double>(i / 100) / 100.0;
        const Pt3D a(x, y, 0), b(x + 1.2, y + 0.8, 0);
        auto* line = new LineClass(&a, &b);
        ModelList->Append(line);
        gSelect->Select(line, false, 1, false);
        lines.push_back(line);
        list.Add(line);
    }
    view_Host().Redraw(*gCurView, RENDER_WIREFRAME);
    UpdateWindow(window);
    const Pt3D origin(0, 0, 0), step(0.05, 0.03, 0);
    const double x0 = lines.front()->RefPts(0).x;
    int64_t steps = 0;
    bool forward = true;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            ++steps;
            const double seconds = bench::TimeOf([&] {
                int16_t undo = SELECT_UNDO_NONE;
                // Back and forth, so the lines stay in the view.
                if (forward)
                    entlist_MoveList(list, &undo, false, step, origin);
                else
                    entlist_MoveList(list, &undo, false, origin, step);
                UpdateWindow(window);
            });
            forward = !forward;
            return seconds;
        },
        [&] { return bench::TimeOf([&] { view_Host().Redraw(*gCurView, RENDER_WIREFRAME); }); });
    const double expected = x0 + (steps % 2 == 1 ? 0.05 : 0.0);
    if (!bench::Agree(
            state,
            std::abs(lines.front()->RefPts(0).x - expected) < 1e-9 && lines.back()->Flags().IsSelected() != 0,
            "the lines were not moved by every step, or lost their selection")) {
        program.Close();
        return;
    }
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["step_ms"] = 1000.0 * t.ours / static_cast<double>(state.iterations());
    gSelect->DeselectAll(false);
    program.Close();
}

}  // namespace

BENCHMARK(BM_QuietMoveStep)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CollectMovable)
    ->RangeMultiplier(10)
    ->Range(100000, 1000000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_CollectMovableSolidChain)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_FeedbackDragStep)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv);
}
