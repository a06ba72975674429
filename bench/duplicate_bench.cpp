// The duplicate tools: a linear array of 30 x 30 positions of 10 lines and a
// polar pattern of 100 positions on 3 rings of 50 lines, each as one undo
// command, then its undo, against a bare loop of Clone with an append for as
// many copies on the same lines. The targets: within 3 times the bare loop,
// cost linear in the copies (the 15 x 15 and 60 x 60 arrays beside the
// 30 x 30 one show it), the 30 x 30 array under a second and its undo
// ("undo_ms") under half a second.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/duplicate/dup_linear.h"
#include "modeling/tools/duplicate/dup_polar.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_state.h"

namespace {

// n lines in an owning model list, with a history and a selection set; the
// lines are the transform tools' targets.
struct LineModel {
    EntListClass list{EntListOwnership::Owning};
    std::vector<EntData*> lines;
    UndoList history;
    explicit LineModel(int64_t n) {
        ModelList = &list;
        undo_SetCurrent(&history);
        if (gSelect == nullptr)
            selection_Create();
        xform_ResetState();
        for (int64_t i = 0; i < n; ++i) {
            const Pt3D a(static_cast<double>(i) * 0.01, 0, 0), b(static_cast<double>(i) * 0.01, 0.5, 0);
            auto* line = new LineClass(&a, &b);
            list.Append(line);
            lines.push_back(line);
            gXForm.targets.Add(line);
        }
    }
    ~LineModel() {
        gSelect->DeselectAll(false);
        gXForm.targets.RemoveAll();
        undo_SetCurrent(nullptr);
        history.Clear();
        ModelList = nullptr;
    }
    int64_t Count() const {
        int64_t n = 0;
        for (EntListElement* e = EntListClass::GetHead(&list); e != nullptr; e = e->Next())
            if (e->GetEntity()->Flags().deleteState == ENT_LIVE)
                ++n;
        return n;
    }
    void DropExtras() {
        for (EntListElement* tail = list.GetTail(); tail != nullptr && tail->GetEntity() != lines.back();
             tail = list.GetTail()) {
            EntData* extra = tail->GetEntity();
            list.Remove(tail);
            delete extra;
        }
    }
    // The bare loop: copies clones of the lines appended.
    double BareCopies(int64_t copies) {
        Matrix3D there;
        there.Translate(1, 0, 0);
        const double s = bench::TimeOf([&] {
            int64_t made = 0;
            while (made < copies)
                for (EntData* e : lines) {
                    if (made++ == copies)
                        break;
                    ModelList->Append(e->Clone(there));
                }
        });
        DropExtras();
        return s;
    }
};

template <typename Run>
void Pattern(benchmark::State& state, LineModel& model, int64_t copies, Run run) {
    double undo = 0.0;
    int undos = 0;
    bool ok = true;
    const int64_t start = model.Count();
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const double s = bench::TimeOf([&] { ok = run() == 1 && ok; });
            ok = ok && model.Count() == start + copies;
            undo += bench::TimeOf([&] { model.history.PerformUndo(UNDO_DISCARD); });
            ++undos;
            gSelect->DeselectAll(false);
            return s;
        },
        [&] { return model.BareCopies(copies); });
    if (!bench::Agree(state, ok && model.Count() == start, "the pattern or its undo made another count"))
        return;
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["copies"] = static_cast<double>(copies);
    state.counters["undo_ms"] = undos > 0 ? 1000.0 * undo / undos : 0.0;
    state.counters["per_copy_us"] =
        1e6 * t.ours / static_cast<double>(state.iterations()) / static_cast<double>(copies);
}

void BM_LinearArray(benchmark::State& state) {
    const auto side = static_cast<uint32_t>(state.range(0));
    LineModel model(10);
    LinearArray array;
    array.cols = side;
    array.rows = side;
    array.colDelta = {1, 0, 0};
    array.rowDelta = {0, 1, 0};
    Pattern(state, model, (static_cast<int64_t>(side) * side - 1) * 10,
            [&] { return xform_LinearArray(array); });
}

void BM_PolarRings(benchmark::State& state) {
    LineModel model(50);
    PolarPattern p;
    p.numCopies = 100;
    p.angleStep = 3.6;
    p.centre = {-5, 0, 0};
    p.reference = {0, 0, 0};
    p.numRings = 3;
    p.spacing = 2;
    // 299 shown positions, and a hidden twin for each of the 200 on the outer rings.
    Pattern(state, model, (299 + 200) * 50, [&] { return xform_PolarDuplicate(p); });
}

}  // namespace

BENCHMARK(BM_LinearArray)->Arg(15)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolarRings)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
