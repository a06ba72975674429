// The display tools' speed figures.
//
//   ColorFind*      ColorTable::Find with tolerance over a full table (512
//                   entries in use): queries that miss (every entry compared),
//                   queries that hit near the end, and a mix of random colours
//                   and tolerances; against a plain entry-by-entry walk of the
//                   same rule (PlainWalk; checked first to find the same entry
//                   for every query). Target: 10 million lookups/s or more.
//   ShowAll, Invert, HideParents
//                   the "Show:" palette's operations in the real undo history
//                   over models of 10,000 and 100,000 lines linked in chains
//                   ten deep: Show ALL with everything hidden, Invert, and
//                   Hide Parents with the last line of every chain selected.
//                   Target: under 50 ms at 100,000 and linear in the count.
//                   Each run builds its model anew after the previous run's
//                   model was freed, so the heap layout of the model list, and
//                   with it the cost of a pass over the list, differs from run
//                   to run (--benchmark_repetitions shows the spread).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/tools/show/visibility.h"
#include "modeling/undo/undolist.h"

namespace {

struct Query {
    Color8 color;
    uint8_t tolerance;
};

// A full table of random colours; the string table and "RGB.txt" are absent,
// so entries 0..255 start as the built-in colours over the grey ramp.
ColorTable& FullTable() {
    static ColorTable* table = [] {
        auto* t = new ColorTable();
        std::mt19937 random(11);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 9; i < COLORTABLE_ENTRIES; ++i)
            t->SetEntry(i, static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                        static_cast<uint8_t>(byte(random)), "c");
        return t;
    }();
    return *table;
}

std::vector<Query> Queries(int kind) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Query> out(4096);
    Color8 last;
    FullTable().GetRGB(&last, COLORTABLE_ENTRIES - 1, nullptr);
    for (Query& q : out) {
        switch (kind) {
            case 0:  // misses: a colour far from every entry is asked with tolerance 0
                q = {Color8(static_cast<uint8_t>(byte(random)), 3, 251), 0};
                break;
            case 1:  // hits on the last entry
                q = {last, 1};
                break;
            default:
                q = {Color8(static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                            static_cast<uint8_t>(byte(random))),
                     static_cast<uint8_t>(byte(random) % 24)};
                break;
        }
    }
    return out;
}

void ColorFind(benchmark::State& state) {
    ColorTable& table = FullTable();
    const std::vector<Query> queries = Queries(static_cast<int>(state.range(0)));
    std::size_t k = 0;
    for (auto _ : state) {
        const Query& q = queries[k++ & 4095];
        benchmark::DoNotOptimize(table.FindRGB(q.color, -1, q.tolerance));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ColorFind)->Arg(0)->Arg(1)->Arg(2)->ArgName("miss0_last1_mixed2");

// The first entry within the query's tolerance in every channel, walked
// entry by entry over the table's colours; -1 when none is.
int WalkFind(const std::vector<Color8>& colors, const Query& q) {
    for (int i = 0; i < COLORTABLE_ENTRIES; ++i) {
        const Color8& e = colors[static_cast<std::size_t>(i)];
        if (std::abs(e.red - q.color.red) <= q.tolerance &&
            std::abs(e.green - q.color.green) <= q.tolerance &&
            std::abs(e.blue - q.color.blue) <= q.tolerance)
            return i;
    }
    return -1;
}

// The same rule walked entry by entry through the table's accessors. Both
// answer the entry each query finds: before timing, the table's look-up and
// the walk must answer alike for every query.
void PlainWalk(benchmark::State& state) {
    ColorTable& table = FullTable();
    std::vector<Color8> colors(COLORTABLE_ENTRIES);
    for (int i = 0; i < COLORTABLE_ENTRIES; ++i)
        table.GetRGB(&colors[static_cast<std::size_t>(i)], i, nullptr);
    const std::vector<Query> queries = Queries(static_cast<int>(state.range(0)));
    int differing = 0;
    for (const Query& q : queries)
        differing += table.FindRGB(q.color, -1, q.tolerance) != WalkFind(colors, q) ? 1 : 0;
    if (!bench::Agree(state, differing == 0, std::to_string(differing) + " queries find another entry"))
        return;
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(WalkFind(colors, queries[k++ & 4095]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PlainWalk)->Arg(0)->Arg(1)->Arg(2)->ArgName("miss0_last1_mixed2");

// A model of n lines, each the child of the one before it inside chains of ten.
struct ShowModel {
    explicit ShowModel(int n) {
        if (globals == nullptr)
            AppSettings::CreateGlobals();
        ModelList = &model;
        undo_SetCurrent(&history);
        const Pt3D pts[2] = {{0, 0, 0}, {1, 0, 0}};
        EntData* previous = nullptr;
        for (int i = 0; i < n; ++i) {
            auto* line = new LineClass(pts, 2);
            line->Flags().shown = 1;
            model.Append(line);
            if (i % 10 != 0)
                link_Add(previous, line, 1, 0, 1);
            previous = line;
        }
    }
    ~ShowModel() {
        undo_SetCurrent(nullptr);
        history.Clear();
        model.Clear(1);
        ModelList = nullptr;
    }
    // Every line shown (or hidden), the last of each chain selected or not, no history.
    void Reset(uint8_t shown, bool selectChainEnds) {
        history.Clear();
        int i = 0;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next(), ++i) {
            e->GetEntity()->Flags().shown = shown;
            e->GetEntity()->Flags().selected = selectChainEnds && i % 10 == 9 ? 1 : 0;
        }
    }
    EntListClass model{EntListOwnership::Owning};
    UndoList history;
};

template <typename Op>
void RunShow(benchmark::State& state, uint8_t shown, bool select, Op op) {
    ShowModel m(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        m.Reset(shown, select);
        state.ResumeTiming();
        op();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ShowAll(benchmark::State& state) {
    RunShow(state, 0, false, show_ShowAll);
}
void Invert(benchmark::State& state) {
    RunShow(state, 1, false, show_Invert);
}
void HideParents(benchmark::State& state) {
    RunShow(state, 1, true, show_HideParents);
}
BENCHMARK(ShowAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Invert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(HideParents)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
