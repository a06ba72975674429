// The selection set over 10,000, 100,000 and 1,000,000 line entities: Select
// All, Deselect All and removing every other record, with the hash index
// beside the ordered list, against a naive set that scans the list for every
// duplicate test and removal and moves the rest down (the reference). The
// counter "refreshes" is the number of refresh fan-outs per operation (one per
// bulk operation). The naive set runs up to 100,000 entities only: at a
// million its quadratic scans take hours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"

namespace {

// A drawing window is current; nothing is drawn; refreshes are counted.
struct BenchHooks : SelectionHost, SelectionRefresh, EditObjectPort {
    // Signed and writable from outside: the benchmarks subtract the refreshes of their untimed
    // setup from it.
    int64_t refreshes = 0;
    bool DrawingWindowCurrent() const override { return true; }
    void RedrawEntity(EntData&, int) override {}
    void Refresh(int) override { ++refreshes; }
};

class Line : public EntData {
  public:
    Line() {
        SetType(ENT_LINE);
        Flags().shown = 1;
    }
};

// n lines in a model list installed as ModelList.
struct Model {
    // Owns the lines; the list below is handed raw pointers to them.
    std::vector<std::unique_ptr<Line>> lines;
    EntListClass list;
    explicit Model(int64_t n) {
        lines.reserve(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) {
            lines.push_back(std::make_unique<Line>());
            list.Append(lines.back().get());
        }
        ModelList = &list;
    }
    ~Model() {
        ModelList = nullptr;
        // Runs before the members are destroyed, so the list lets go of its elements while the
        // lines still exist.
        list.Reset();
    }
};

// Keeps one model at a time, so repeated runs at one size reuse it. A call with another n destroys
// the old model and invalidates references to it.
Model& ModelOf(int64_t n) {
    static std::unique_ptr<Model> model;
    if (!model || static_cast<int64_t>(model->lines.size()) != n) {
        // The old model must go first: its destructor sets ModelList to null, which after building
        // the new one would wipe out the pointer the new constructor had just installed.
        model.reset();
        model = std::make_unique<Model>(n);
    }
    return *model;
}

// The reference: one list, a linear scan for each duplicate test and removal.
struct NaiveSelection {
    std::vector<PickResult> list;
    // Returns false for a duplicate, which is a record of the same entity whose FirstId() is -1.
    // Adding n distinct lines compares 0 + 1 + ... + (n - 1) records, about 5 billion for 100,000
    // lines.
    bool Add(EntData* entity) {
        for (const PickResult& r : list) {
            if (r.entity == entity && r.FirstId() == -1)
                return false;
        }
        PickResult r;
        r.entity = entity;
        list.push_back(r);
        entity->Flags().SetSelected(1);
        return true;
    }
    void Remove(EntData* entity) {
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const PickResult& r) { return r.entity == entity; });
        if (it != list.end())
            list.erase(it);
        entity->Flags().SetSelected(0);
    }
    void SelectAll() {
        list.clear();
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            Add(e->GetEntity());
    }
};

void SetCounters(benchmark::State& state, const BenchHooks& hooks) {
    // kAvgIterations divides the total by the iterations: 50 refreshes over 50 iterations show as
    // 1.
    state.counters["refreshes"] =
        benchmark::Counter(static_cast<double>(hooks.refreshes), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SelectAll(benchmark::State& state) {
    Model& model = ModelOf(state.range(0));
    BenchHooks hooks;
    selection_SetHost(&hooks);
    selection_SetRefresh(&hooks);
    editobject_SetPort(&hooks);
    Selection sel;
    for (auto _ : state) {
        // Nothing is deselected between iterations, so from the second one on this starts with the
        // previous iteration's selection in place.
        sel.SelectAll(1, 0);
        benchmark::DoNotOptimize(sel.Count());
    }
    if (sel.Count() != static_cast<int32_t>(model.lines.size()))
        state.SkipWithError("not every line was selected");
    SetCounters(state, hooks);
    // Comes after SetCounters, so a refresh made here could not reach the reported count.
    sel.DeselectAll(false);
    // The hooks live on this function's stack, so the three pointers to them are taken back before
    // it returns.
    selection_SetHost(nullptr);
    selection_SetRefresh(nullptr);
    editobject_SetPort(nullptr);
}

void BM_DeselectAll(benchmark::State& state) {
    // Called for its effect: it leaves a model of this size installed as ModelList.
    ModelOf(state.range(0));
    BenchHooks hooks;
    selection_SetHost(&hooks);
    selection_SetRefresh(&hooks);
    editobject_SetPort(&hooks);
    Selection sel;
    for (auto _ : state) {
        state.PauseTiming();
        sel.SelectAll(1, 0);
        // Takes back the one refresh of the untimed SelectAll, leaving only those of the timed
        // part. Should SelectAll ever refresh twice, the reported count would be one too high.
        hooks.refreshes -= 1;
        state.ResumeTiming();
        sel.DeselectAll(true);
    }
    if (sel.Count() != 0)
        state.SkipWithError("the selection was not emptied");
    SetCounters(state, hooks);
    selection_SetHost(nullptr);
    selection_SetRefresh(nullptr);
    editobject_SetPort(nullptr);
}

void BM_RemoveEveryOther(benchmark::State& state) {
    Model& model = ModelOf(state.range(0));
    BenchHooks hooks;
    selection_SetHost(&hooks);
    selection_SetRefresh(&hooks);
    editobject_SetPort(&hooks);
    Selection sel;
    for (auto _ : state) {
        state.PauseTiming();
        sel.SelectAll(1, 0);
        hooks.refreshes -= 1;
        state.ResumeTiming();
        // The removals are bracketed as one update, so that 5,000 of them on 10,000 lines count as
        // one bulk operation.
        sel.BeginEndUpdate(SEL_UPDATE_BEGIN);
        for (size_t i = 0; i < model.lines.size(); i += 2)
            sel.DeselectEntity(model.lines[i].get(), 0, true, false);
        sel.BeginEndUpdate(SEL_UPDATE_END);
        benchmark::DoNotOptimize(sel.SelList().data());
    }
    // Removing indexes 0, 2, 4 and so on leaves size / 2 records, rounded down: of 5 lines, 2
    // remain. Only the state after the last iteration is checked.
    if (sel.Count() != static_cast<int32_t>(model.lines.size() / 2))
        state.SkipWithError("the wrong number of records remained");
    SetCounters(state, hooks);
    sel.DeselectAll(false);
    selection_SetHost(nullptr);
    selection_SetRefresh(nullptr);
    editobject_SetPort(nullptr);
}

void BM_NaiveSelectAll(benchmark::State& state) {
    ModelOf(state.range(0));
    NaiveSelection naive;
    for (auto _ : state) {
        naive.SelectAll();
        benchmark::DoNotOptimize(naive.list.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NaiveRemoveEveryOther(benchmark::State& state) {
    Model& model = ModelOf(state.range(0));
    NaiveSelection naive;
    for (auto _ : state) {
        state.PauseTiming();
        // Refills the list for each iteration outside the timing, though this fill is itself
        // quadratic and adds to the real running time.
        naive.SelectAll();
        state.ResumeTiming();
        for (size_t i = 0; i < model.lines.size(); i += 2)
            naive.Remove(model.lines[i].get());
        benchmark::DoNotOptimize(naive.list.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_SelectAll)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// A fixed single iteration keeps the library from repeating the slow scan to settle on a count.
BENCHMARK(BM_NaiveSelectAll)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeselectAll)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveEveryOther)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveRemoveEveryOther)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
